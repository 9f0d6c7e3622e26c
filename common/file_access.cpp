#include "file_access.h"

#include <algorithm>
#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "reason_texts.h"

namespace {

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

FileRead refuse(QString *reason, const QString &text)
{
    fail(reason, text);
    return FileRead::Refused;
}

// Why the file failed, in the clerk's words. Qt keeps only its text of the cause, not the error number:
// errorNumber is errno taken right after the failing call, trusted only where Qt's text is the one for
// it (calls inside Qt may have set errno since); else the text is matched against the texts of the
// causes the clerk can be told; else the clerk reads `otherwise`. The system's own text is in the
// system's language (English on most shops' machines), so it is never shown.
QString systemReason(const QFileDevice &file, int errorNumber, const QString &otherwise)
{
    const QString said = file.errorString();
    if (errorNumber != 0 && said.contains(qt_error_string(errorNumber)))
        return ReasonText::SystemError(errorNumber);
    for (const int known : ReasonText::TellableSystemErrors()) {
        if (said.contains(qt_error_string(known)))
            return ReasonText::SystemError(known);
    }
    return otherwise;
}

QString tooLarge(qint64 maxSize)
{
    return ReasonText::FileTooLarge(maxSize);
}

// Reads the file that had `size` bytes when it was opened: a buffer of the limit's size would be
// allocated (and cleared) for every small file. Reads on while the file grows, up to one byte beyond
// the limit, which tells that it grew too large.
FileRead readOpenFile(QFile &file, qint64 size, qint64 maxSize, QByteArray &bytes, QString *reason)
{
    QByteArray read = file.read(std::min(size, maxSize) + 1);
    char more[4096];
    while (read.size() <= maxSize) {
        const qint64 got = file.read(more, std::min<qint64>(sizeof more, maxSize + 1 - read.size()));
        if (got <= 0)
            break;
        read.append(more, got);
    }
    if (file.error() != QFileDevice::NoError)
        return refuse(reason, systemReason(file, errno, ReasonText::SystemError(EIO)));
    if (read.size() > maxSize)
        return refuse(reason, tooLarge(maxSize));
    bytes = std::move(read);
    return FileRead::Read;
}

// "<name>" + temporaryMark + three letters or digits: the name of a write's temporary file.
constexpr QLatin1String temporaryMark(".~vz");
constexpr qsizetype temporarySuffixLength = 3;
static_assert(temporaryMark.size() + temporarySuffixLength == WriteTemporaryNameExtraBytes);
#ifdef Q_OS_UNIX
// The access time of a write's temporary file, one second into 1970: a time no file is read at.
constexpr time_t temporaryAccessTime = 1;
#endif

QString randomSuffix()
{
    static constexpr char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(temporarySuffixLength, Qt::Uninitialized);
    for (QChar &letter : suffix)
        letter = letters[QRandomGenerator::global()->bounded(int(std::size(letters) - 1))];
    return suffix;
}

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

#ifdef Q_OS_UNIX
// The permissions a new file gets: those the process asks for, less its umask. Read, not set and set back:
// another thread creating a file in between would create it with no umask at all.
mode_t newFileMode()
{
    mode_t mask = 022;
    bool known = false;
#ifdef Q_OS_LINUX
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[4096];
        const ssize_t size = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (size > 0) {
            text[size] = '\0';
            if (const char *line = std::strstr(text, "\nUmask:")) {
                mask = mode_t(std::strtoul(line + 7, nullptr, 8));
                known = true;
            }
        }
    }
#endif
    if (!known) {
        mask = ::umask(022);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

bool writeAll(int fd, QByteArrayView bytes, int &error)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t now = ::write(fd, bytes.data() + written, size_t(std::min<qsizetype>(bytes.size() - written, SSIZE_MAX)));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0) {
            error = now < 0 ? errno : EIO;
            return false;
        }
        written += now;
    }
    return true;
}
#endif

} // namespace

FileRead ReadRegularFile(const QString &filePath, qint64 maxSize, QByteArray &bytes, QString *reason)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. The type and the
    // size are asked of the opened file itself, so nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if ((error == ENOENT || error == ENOTDIR) && !QFileInfo(filePath).isSymLink())
            return FileRead::Missing;
        if (error == ENOENT || error == ELOOP)
            return refuse(reason, ReasonText::LinkLeadsNowhere());
        if (error == EACCES)
            return refuse(reason, ReasonText::NoReadPermission());
        return refuse(reason, ReasonText::SystemError(error));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(reason, ReasonText::NotARegularFile());
    }
    if (status.st_size > maxSize) {
        ::close(fd);
        return refuse(reason, tooLarge(maxSize));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(fd);
        return refuse(reason, systemReason(file, error, ReasonText::SystemError(EIO)));
    }
    return readOpenFile(file, status.st_size, maxSize, bytes, reason);
#else
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink())
        return FileRead::Missing;
    if (!info.isFile())
        return refuse(reason, ReasonText::NotARegularFile());
    if (info.size() > maxSize)
        return refuse(reason, tooLarge(maxSize));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return refuse(reason, systemReason(file, errno, ReasonText::NoReadPermission()));
    return readOpenFile(file, info.size(), maxSize, bytes, reason);
#endif
}

bool WriteFileAtomically(const QString &filePath, QByteArrayView bytes, QString *reason)
{
    // QSaveFile follows a link to its file, but puts a new file in place of a looping link and creates
    // the missing file of a dangling one.
    const QFileInfo info(filePath);
    if (info.isSymLink() && !info.exists())
        return fail(reason, ReasonText::LinkLeadsNowhere());
    // refused before anything is made: the replacement would take the place of a folder, or of a file the
    // clerk made read-only although its folder would let it be replaced
    if (info.isDir())
        return fail(reason, ReasonText::NotARegularFile());
    if (info.exists() && !info.isWritable())
        return fail(reason, ReasonText::FileIsReadOnly());

#ifdef Q_OS_UNIX
    // Written here rather than through QSaveFile, whose temporary file is named like any other and
    // carries no mark: the clean-up at start could not tell a killed write's leftover from a file of
    // the shop's.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : filePath;
    // the file keeps its permissions; a new one gets those any new file of the program gets
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? old.st_mode & 0777 : newFileMode();
    const auto [temporaryPath, file] = CreateWriteTemporaryFile(target, reason);
    if (!file)
        return false;
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    const int fd = int(file->handle());
    const auto discard = [&](int error) {
        file->close();
        ::unlink(temporary.constData());
        return fail(reason, ReasonText::SystemError(error));
    };
    int error = 0;
    if (!writeAll(fd, bytes, error))
        return discard(error);
    if (::fsync(fd) != 0)
        return discard(errno);
    // A file system without permissions (FAT) cannot give the file its mode, and never gave it mode 0
    // either; the access-time mark stays on through this.
    if (::fchmod(fd, mode) != 0) {
        error = errno;
        struct stat written {};
        if (::fstat(fd, &written) != 0 || ((written.st_mode & 07777) == 0 && mode != 0))
            return discard(error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return discard(errno);
    // In place, the file needs no mark: its access time becomes a true one again.
    const timespec accessedNow[2] = { { 0, UTIME_NOW }, { 0, UTIME_OMIT } };
    ::futimens(fd, accessedNow);
    return true;
#else
    // Unbuffered: a buffered QSaveFile flushes only while committing and commits even when that flush
    // fails (a full disk), putting a cut-off file in place of the old one.
    QSaveFile file(filePath);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(reason, systemReason(file, errno, ReasonText::FileCannotBeWritten()));
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString error = systemReason(file, errno, ReasonText::WriteNotCompleted());
        file.cancelWriting();
        return fail(reason, error);
    }
    errno = 0;
    if (!file.commit())
        return fail(reason, systemReason(file, errno, ReasonText::WriteNotCompleted()));
    return true;
#endif
}

WriteTemporaryFile CreateWriteTemporaryFile(const QString &filePath, QString *reason)
{
#ifdef Q_OS_UNIX
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QString path = filePath + temporaryMark + randomSuffix();
        // mode 0 from the start: there is no moment in which the file stands there unmarked
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // the mark that outlasts mode 0, which goes when the file is given its permissions
        const timespec marked[2] = { { temporaryAccessTime, 0 }, { 0, UTIME_OMIT } };
        ::futimens(fd, marked);
        auto file = std::make_unique<QFile>();
        if (file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            return { path, std::move(file) };
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        error = EIO;
    }
    fail(reason, ReasonText::SystemError(error));
    return {};
#else
    const QString path = filePath + temporaryMark + randomSuffix();
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return { path, std::move(file) };
    fail(reason, file->errorString());
    return {};
#endif
}

QString UnfinishedWriteTarget(const QString &path)
{
    const qsizetype markAt = path.size() - temporarySuffixLength - temporaryMark.size();
    if (markAt <= 0 || QStringView(path).sliced(markAt, temporaryMark.size()) != temporaryMark
        || !std::all_of(path.end() - temporarySuffixLength, path.end(), isLetterOrDigit))
        return {};
    const QString target = path.first(markAt);
    if (target.endsWith(u'/'))
        return {};
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || ((status.st_mode & 07777) != 0 && status.st_atim.tv_sec != temporaryAccessTime))
        return {};
    return target;
#else
    // no mark to tell it by
    return {};
#endif
}
