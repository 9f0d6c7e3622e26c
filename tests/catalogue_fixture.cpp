/*
 * Gives each test its own temporary program directory with GB18030 catalogue files using CR LF
 * line ends, and reads them back strictly. makeUnwritable records that it ran before changing
 * anything, so the destructor restores write access even after a partial change. As root on Linux
 * it sets the immutable flag rather than clearing permission bits.
 */
#include "catalogue_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Root writes through every permission bit; only the immutable flag stops it.
bool setImmutable(const QString &path, bool immutable)
{
    // A read-only descriptor is enough for the flag ioctls, and it can also be opened on the
    // directory itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; the other attribute flags are written back as they were
        // read.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
#endif

QStringList entryPaths(const QString &directory)
{
    QStringList paths;
    const QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        paths << directory + name;
    // The directory itself is listed too, after its files, so callers lock or unlock it along with
    // every file, hidden ones included.
    paths << directory;
    return paths;
}

} // namespace

QByteArray gb18030Lines(const QStringList &lines)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encoder.encode(line + QStringLiteral("\r\n"));
    return bytes;
}

CatalogueFixture::CatalogueFixture()
{
    QVERIFY(m_dir.isValid());
    m_paths.FillProgramPaths(m_dir.path());
}

CatalogueFixture::~CatalogueFixture()
{
    makeWritable();
}

void CatalogueFixture::writeFile(const QString &fileName, const QStringList &lines) const
{
    QFile file(filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(gb18030Lines(lines));
}

QByteArray CatalogueFixture::bytes(const QString &fileName) const
{
    QFile file(filePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList CatalogueFixture::lines(const QString &fileName) const
{
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(bytes(fileName));
    if (decoder.hasError())
        qWarning("%s is not GB18030 text", qPrintable(fileName));
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    // The final CR LF leaves one empty piece, which is dropped; empty bytes give the single empty
    // piece, so the result is no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return decoder.hasError() ? QStringList() : lines;
}

QStringList CatalogueFixture::fileNames() const
{
    return QDir(m_paths.programDirectory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool CatalogueFixture::makeUnwritable()
{
    m_unwritable = true;
    const QStringList paths = entryPaths(m_paths.programDirectory);
#ifdef Q_OS_LINUX
    // If any entry refuses the flag, the call stops and returns false.
    if (::geteuid() == 0) {
        for (const QString &path : paths) {
            if (!setImmutable(path, true))
                return false;
        }
        return true;
    }
#endif
    for (const QString &path : paths) {
        if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

void CatalogueFixture::makeWritable()
{
    if (!m_unwritable)
        return;
    const QStringList paths = entryPaths(m_paths.programDirectory);
    for (const QString &path : paths) {
#ifdef Q_OS_LINUX
        // The flag is cleared first, because an immutable file also refuses the permission change
        // below.
        if (::geteuid() == 0)
            setImmutable(path, false);
#endif
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}
