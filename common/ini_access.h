#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

// INI files as the catalogue keeps them: text in GBK as Windows writes it (code page 936: read through
// GB18030, with the single byte 0x80 as "€"), or in UTF-8 where the file starts with a UTF-8 byte-order
// mark; one "[name]" line per section, "key=value" lines below it. Every call sees the file as it is on
// disk at that moment; a read parses a file only when it changed since it was last parsed
// (ini_file_cache.h).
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
// - A missing or unreadable file reads as empty: no sections, every key at its default. Only a regular
//   file (through symlinks) is read, and only up to MaxIniFileSize: anything else at the path (a
//   directory, FIFO, device, a link that leads nowhere or in a loop, a larger file) is never read and
//   reads as empty; IniFileProblem tells why.
// - The line ends are "\n" and "\r\n", and a "\r" that ends the file; any other "\r" is text. Bytes that
//   do not decode read as U+FFFD, also where the file ends inside a character.
// - Writes keep every other line of the file byte for byte (comments, spacing, line ends, even bytes
//   that do not decode) and keep the spacing before the value of a changed key line. A new key goes
//   after the last key line of its section, a new section at the end of the file; new lines take the
//   file's line end, CRLF in a new file (as the original Windows program writes them).
// - Writes are atomic (WriteFileAtomically): the file is replaced whole or not at all, and through a
//   symlink the file it leads to is replaced. A failed write (read-only file or directory, full disk,
//   anything at the path that a read refuses, a result beyond MaxIniFileSize) returns false with the
//   reason and leaves the old file byte for byte.
// - Each write holds a lock file beside the file ("<file>.lock") from its read to its replacement, so
//   that writers in two programs never lose each other's change. A lock that another living program
//   holds for longer than two seconds fails the write; the lock of a program that died is taken over at
//   once, with whatever else it left of its locking. Anything at the lock's path that no writer makes (a
//   directory, a link, a FIFO) fails the write at once, with the reason naming it.
//   A write that would leave the file as it is does not touch it and succeeds; so does the removal of a
//   section that is not there, or from a file that does not exist.
// - A write that a read could not give back is refused (false, nothing written): a section, key or
//   value holding a line break, a key with surrounding blanks, holding "=" or starting with ";", "#"
//   or "[", and any text the file's encoding cannot hold exactly: in a GBK file a character outside GBK
//   (GB18030 would write it in four bytes, garbage to the shop's GBK tools; the reason names it), and a
//   lone surrogate anywhere. A UTF-8 file keeps its mark and stays UTF-8; a new file is GBK.
//
// The text is always parsed after decoding, never as raw bytes: a GBK trail byte can equal "[", "]"
// or "\".

// No shop's catalogue file comes near this size; a larger file is refused without being read.
constexpr qint64 MaxIniFileSize = 16 * 1024 * 1024;

QStringList ListIniSections(const QString &filePath);
QString ReadIniKey(const QString &filePath, const QString &section, const QString &key,
                   const QString &defaultValue = {});
// The sections as ListIniSections gives them, each with what ReadIniKey gives for the key, from one read.
QList<std::pair<QString, QString>> ReadIniKeyOfSections(const QString &filePath, const QString &key,
                                                        const QString &defaultValue = {});
bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value,
                 QString *reason = nullptr);
bool RemoveIniSection(const QString &filePath, const QString &section, QString *reason = nullptr);

// Why a read treats the file as empty although something stands at the path; empty for a readable
// file and for a missing one.
QString IniFileProblem(const QString &filePath);

// Why the file could not keep the text exactly (a character its encoding does not hold, as a write
// would refuse it), in the clerk's words, naming the text as `field` ("硬件名称"); empty when it can.
// A missing or unreadable file counts as GBK, as a write would create it.
QString IniTextFault(const QString &filePath, const QString &text, const QString &field);

// Removes the temporary files that catalogue writes killed at the wrong moment left in the directory:
// those that bear the writer's mark (UnfinishedWriteTarget, file_access.h) for a file "<name>.ini" and are
// older than a minute, and nothing else, however like them a name looks. Returns how many were removed.
int RemoveLeftoverIniFiles(const QString &directory);
