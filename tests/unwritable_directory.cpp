/*
 * Makes each file in a directory, then the directory itself, unwritable, and makes them writable
 * again in the destructor. On Linux as root it sets or clears the immutable flag through ioctl,
 * since permission bits do not stop root. Elsewhere it sets the owner's permissions to read and
 * execute, and adds owner write back on restore.
 */
#include "unwritable_directory.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

bool setUnwritable(const QString &path, bool unwritable)
{
#ifdef Q_OS_LINUX
    if (::geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // The current flags are read first, so that only the immutable bit changes and the
            // file's other flags are written back as they were.
            flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
#endif
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner;
    return QFile::setPermissions(path, unwritable ? readable : readable | QFile::WriteOwner);
}

} // namespace

UnwritableDirectory::UnwritableDirectory(const QString &directory)
{
    const QDir dir(directory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        m_paths << dir.filePath(name);
    m_paths << directory;
    // The call comes before `&& m_unwritable`, so every path is still tried after one fails, and a
    // single failure leaves isUnwritable false.
    for (const QString &path : std::as_const(m_paths))
        m_unwritable = setUnwritable(path, true) && m_unwritable;
}

UnwritableDirectory::~UnwritableDirectory()
{
    for (const QString &path : std::as_const(m_paths))
        setUnwritable(path, false);
}
