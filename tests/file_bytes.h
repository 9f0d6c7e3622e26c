#pragma once

#include <map>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringEncoder>

// Files as bytes on disk, for tests that check what the catalogue files hold byte for byte.
namespace FileBytes {

// Text as the catalogue files hold it: GB18030.
inline QByteArray gb(QStringView text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

// Stands for "no file at all" in a table of file contents.
inline const QByteArray noFile;

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes, or noFile when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : noFile;
}

// Every file under a directory with its bytes.
inline std::map<QString, QByteArray> snapshot(const QString &directory)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readBytes(path);
    }
    return files;
}

} // namespace FileBytes
