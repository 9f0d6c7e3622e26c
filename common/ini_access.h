#pragma once

#include <QString>
#include <QStringList>

// INI files as the catalogue keeps them: text in GB18030 (a superset of GBK), one "[name]" line per
// section, "key=value" lines below it.
//
// - Sections come back in file order; a name is kept exactly as it stands between "[" and the last "]"
//   of its line, blanks included. A name that stands more than once counts once, at its first place.
// - Keys and values are trimmed of surrounding blanks; lines starting with ";" or "#" are comments.
// - A missing or unreadable file reads as empty.
// - Writes keep every other line of the file as it was (comments, spacing, line ends) and are atomic:
//   the file is replaced whole or not at all. A failed write returns false and leaves the old file.
//
// The text is always parsed after decoding, never as raw bytes: a GBK trail byte can equal "[", "]"
// or "\".
QStringList ListIniSections(const QString &filePath);
QString ReadIniKey(const QString &filePath, const QString &section, const QString &key,
                   const QString &defaultValue = {});
bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value);
bool RemoveIniSection(const QString &filePath, const QString &section);
