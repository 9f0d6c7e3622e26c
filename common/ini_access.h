#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

// INI files as the catalogue keeps them: text in GB18030 (a superset of GBK), one "[name]" line per
// section, "key=value" lines below it. Every call sees the file as it is on disk at that moment; a read
// parses a file only when it changed since it was last parsed (ini_file_cache.h).
//
// - A section line starts, after leading blanks (spaces and tabs), with "["; its name is everything up
//   to the last "]" of the line, kept exactly: blanks inside the brackets belong to the name, and a name
//   may hold "]", "=", ";" or "#". Sections come back in file order; a name that stands more than once
//   counts once, at its first place. The empty name "[]" is listed like any other.
// - A key line is "key=value" (split at the first "="); the key is trimmed of surrounding blanks, the
//   value is everything after the "=" exactly as it stands, blanks included (a value compared byte for
//   byte, such as "真", must not match "真 ").
//   Lines whose first non-blank character is ";" or "#" are comments; key lines above the first section
//   belong to no section. Section names and keys are matched exactly, letter case included.
// - Where a section or key stands more than once, a read takes the first value in file order and a
//   write changes that one (a new key goes into the first section of the name); a removal removes every
//   section of the name.
// - A missing or unreadable file reads as empty: no sections, every key at its default.
// - Writes keep every other line of the file byte for byte (comments, spacing, line ends, even bytes
//   that do not decode) and keep the spacing before the value of a changed key line. A new key goes
//   after the last key line of its section, a new section at the end of the file; new lines take the
//   file's line end, CRLF in a new file (as the original Windows program writes them).
// - Writes are atomic: the file is replaced whole or not at all. A failed write (read-only file or
//   directory, full disk, a file that exists but cannot be read) returns false and leaves the old file.
//   A write that would leave the file as it is does not touch it and succeeds; so does the removal of a
//   section that is not there, or from a file that does not exist.
// - A write that a read could not give back is refused (false, nothing written): a section, key or
//   value holding a line break, a key with surrounding blanks, holding "=" or starting with ";", "#"
//   or "[", and any text GB18030 cannot hold exactly (a lone surrogate).
//
// The text is always parsed after decoding, never as raw bytes: a GBK trail byte can equal "[", "]"
// or "\".
QStringList ListIniSections(const QString &filePath);
QString ReadIniKey(const QString &filePath, const QString &section, const QString &key,
                   const QString &defaultValue = {});
// The sections as ListIniSections gives them, each with what ReadIniKey gives for the key, from one read.
QList<std::pair<QString, QString>> ReadIniKeyOfSections(const QString &filePath, const QString &key,
                                                        const QString &defaultValue = {});
bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value);
bool RemoveIniSection(const QString &filePath, const QString &section);
