#include "ini_file_cache.h"

#include <optional>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include "file_access.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <time.h>
#endif

namespace {

#ifdef Q_OS_UNIX

// Everything a change of the file changes: a replaced file has another inode, a file written in place
// a new size or new times.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec statusChanged {};

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec
            && a.statusChanged.tv_sec == b.statusChanged.tv_sec
            && a.statusChanged.tv_nsec == b.statusChanged.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat &status)
{
    return { status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim };
}

std::optional<FileIdentity> identityOfPath(const QString &filePath)
{
    struct stat status;
    if (::stat(QFile::encodeName(filePath).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

// A file system keeps times in ticks of its own, as coarse as two seconds: a change within the tick of
// a read can leave the times as the read saw them.
constexpr qint64 timeTickNanoseconds = 2'000'000'000;

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool changedWithinTickOf(const FileIdentity &identity, const timespec &readTime)
{
    const qint64 read = nanoseconds(readTime);
    return nanoseconds(identity.modified) > read - timeTickNanoseconds
        || nanoseconds(identity.statusChanged) > read - timeTickNanoseconds;
}

struct CacheEntry
{
    FileIdentity identity;
    std::shared_ptr<const IniContents> contents;
    // false while the file's times could not show a later change; its bytes are compared then
    bool proven = false;
    QByteArray bytes;
};

// A catalogue is a category file and one item file per category; the drop-down reads them one by one.
constexpr qsizetype maximumEntries = 64;

QMutex cacheMutex;
QHash<QString, CacheEntry> cache;

#endif

} // namespace

std::shared_ptr<const IniContents> ReadIniContents(const QString &filePath, qint64 maxSize, IniParser parse)
{
#ifdef Q_OS_UNIX
    QMutexLocker locker(&cacheMutex);
    const auto cached = cache.constFind(filePath);
    if (cached != cache.cend() && cached->proven && identityOfPath(filePath) == cached->identity)
        return cached->contents;
#endif

#ifdef Q_OS_UNIX
    const std::optional<FileIdentity> before = identityOfPath(filePath);
#endif
    // only a regular file within the size limit is read; anything else reads as missing
    QByteArray bytes;
    if (ReadRegularFile(filePath, maxSize, bytes) != FileRead::Read) {
#ifdef Q_OS_UNIX
        cache.remove(filePath);
#endif
        return nullptr;
    }
#ifndef Q_OS_UNIX
    return std::make_shared<const IniContents>(parse(bytes));
#else
    timespec readTime;
    clock_gettime(CLOCK_REALTIME, &readTime);
    const std::optional<FileIdentity> after = identityOfPath(filePath);
    if (!before || before != after) { // written while it was read: nothing to keep
        cache.remove(filePath);
        return std::make_shared<const IniContents>(parse(bytes));
    }

    if (!cache.contains(filePath) && cache.size() >= maximumEntries)
        cache.clear();
    CacheEntry &entry = cache[filePath];
    if (!entry.contents || entry.identity != *before || entry.proven || entry.bytes != bytes)
        entry.contents = std::make_shared<const IniContents>(parse(bytes));
    entry.identity = *before;
    entry.proven = !changedWithinTickOf(*before, readTime);
    entry.bytes = entry.proven ? QByteArray() : bytes;
    return entry.contents;
#endif
}
