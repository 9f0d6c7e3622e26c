#pragma once

// Whole files read and replaced the way the catalogue and the sheet files need it: nothing but a regular
// file is ever opened for reading, nothing larger than the caller's limit is read, and a file is replaced
// whole or not at all. Both the INI writer and the sheet-file writer go through WriteFileAtomically, so
// the two can never drift apart.

#include <QByteArray>
#include <QByteArrayView>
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
