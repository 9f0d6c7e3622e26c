#pragma once

#include <memory>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// What a read of an INI file needs from it: its section names, each once, in file order, and the first
// value of every key in the sections of a name. The views point into `text`, the file's decoded text.
struct IniContents
{
    QString text;
    QStringList sections;
    QHash<QStringView, qsizetype> sectionIndex; // into sections
    QHash<std::pair<qsizetype, QStringView>, QStringView> values; // by section index and key
};

using IniParser = IniContents (*)(const QByteArray &bytes);

// The contents of the file as it is on disk at this moment; null when it is missing, cannot be read, is no
// regular file or is larger than maxSize.
//
// A file is parsed once and its contents are handed out again only while the file is provably the one
// that was parsed: the same file (device and inode), the same size and the same modification and
// status-change times to the nanosecond. A file changed so shortly before it was read that a later
// change could leave all of these as they were (times are kept in clock ticks) is trusted only after
// its bytes have been compared again.
std::shared_ptr<const IniContents> ReadIniContents(const QString &filePath, qint64 maxSize, IniParser parse);
