#pragma once

// Whole files read and replaced the way the catalogue and the sheet files need it: nothing but a regular
// file is ever opened for reading, nothing larger than the caller's limit is read, and a file is replaced
// whole or not at all. Both the INI writer and the sheet-file writer go through WriteFileAtomically, so
// the two can never drift apart.

#include <memory>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

enum class FileRead {
    Read,    // the bytes are the whole file
    Missing, // nothing stands at the path, not even a link
    Refused, // something stands there that is not read: see the reason
};

// Reads the regular file at filePath (through symlinks) whole. Refused, with the reason, for a
// directory, FIFO, device or socket (never opened in a way that could block), a link that leads nowhere
// or in a loop, a file larger than maxSize (refused before anything is read), and a read error.
FileRead ReadRegularFile(const QString &filePath, qint64 maxSize, QByteArray &bytes, QString *reason = nullptr);

// Replaces the file with bytes, or leaves it byte for byte as it was and gives the reason: every byte is
// written to a temporary file beside it and checked to have gone out before that file takes the old
// one's place. A symlink to a file is written through and stays a link; a link that leads nowhere or in
// a loop is refused.
bool WriteFileAtomically(const QString &filePath, QByteArrayView bytes, QString *reason = nullptr);

// The temporary file that WriteFileAtomically fills before it takes a file's place, created beside
// filePath as "<name>.~vzXXX" (three random letters or digits) and open for writing. Only this
// writer marks a file so: it is created readable and writable by no one (mode 0), and at once given an
// access time one second into 1970, which it keeps when the writer gives it the file's permissions just
// before it takes the file's place. A file of the shop bears neither mark with that name, so that a
// leftover of a killed write is told apart from every other file however the write was cut short.
// Without a file (and path), with the reason, when it cannot be made.
constexpr int WriteTemporaryNameExtraBytes = 7; // the bytes its name has beyond the file's
struct WriteTemporaryFile
{
    QString path;
    std::unique_ptr<QFile> file; // open for writing (a QFile opened on a descriptor knows no name)
};
WriteTemporaryFile CreateWriteTemporaryFile(const QString &filePath, QString *reason = nullptr);

// The file that the unfinished write's temporary file at path was to replace; empty when path is not
// such a temporary file (a regular file, not a link, with the name and a mark above). Its writer may
// still be at work: only its age tells that it was killed.
QString UnfinishedWriteTarget(const QString &path);
