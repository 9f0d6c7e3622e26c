#include "file_access.h"

#include <algorithm>
#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "reason_texts.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The system's causes that the clerk can be told in his words. The system's own text of them is in
// the system's language (English on most shops' machines), so it is never shown.
constexpr int knownErrors[] = { ENOSPC, EDQUOT, EFBIG,  EROFS,  EACCES, EPERM, ENOENT,  ENOTDIR, EISDIR,
                                ELOOP,  EMFILE, ENFILE, ENOMEM, EBUSY,  EIO,   ETXTBSY, ENAMETOOLONG };

// Why the file failed, in the clerk's words. Qt keeps only its text of the cause, not the error number:
// errorNumber is errno taken right after the failing call, trusted only where Qt's text is the one for
// it (calls inside Qt may have set errno since); else the text is matched against the texts of the
// causes the clerk can be told; else the clerk reads `otherwise`.
QString systemReason(const QFileDevice &file, int errorNumber, const QString &otherwise)
{
    const QString said = file.errorString();
    if (errorNumber != 0 && said.contains(qt_error_string(errorNumber)))
        return ReasonText::SystemError(errorNumber);
    for (const int known : knownErrors) {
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
    // QSaveFile refuses these two with texts of its own, which name no system cause the clerk could be
    // told in his words
    if (info.isDir())
        return fail(reason, ReasonText::NotARegularFile());
    if (info.exists() && !info.isWritable())
        return fail(reason, ReasonText::FileIsReadOnly());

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
}
