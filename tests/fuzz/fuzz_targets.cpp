/*
 * Implements the three fuzz targets on the INI access functions and on the sheet file's JSON
 * reader and writer. Each target feeds its input in, then tests invariants through check(), which
 * prints the broken one and aborts so that libFuzzer or the replay program treats the input as
 * failing. The INI targets share one scratch file, made once per process by scratchFile() and
 * overwritten by putFile() for each input, so nothing but its path carries over between inputs.
 * The writer target reads a bounded grid of section and key places before its change and compares
 * the same places after it.
 */
#include "fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "ini_access.h"
#include "sheet_file.h"

namespace {

// Aborting rather than returning is what marks the input as a failure; the message on stderr names
// the invariant that broke.
[[noreturn]] void violated(const char *what)
{
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

void check(bool holds, const char *what)
{
    if (!holds)
        violated(what);
}

// One file for the whole run, in memory where the system has it: a write syncs its file to disk.
const QString &scratchFile()
{
    // Static, so the directory is made on the first call only and removed with the process;
    // /dev/shm is taken only where it exists, otherwise the system's temporary directory.
    static const QTemporaryDir directory(QDir(QStringLiteral("/dev/shm")).exists()
                                             ? QStringLiteral("/dev/shm/voruze-fuzz-XXXXXX")
                                             : QDir::tempPath() + QStringLiteral("/voruze-fuzz-XXXXXX"));
    // The same path comes back on every call, so every input of the run reuses one file.
    static const QString file = directory.filePath(QStringLiteral("fuzz.ini"));
    return file;
}

void putFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    // Truncate drops the previous input's bytes. A scratch file that cannot be opened or fully
    // written aborts the run like any broken invariant.
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered), "scratch file opens");
    check(file.write(bytes.data(), bytes.size()) == bytes.size(), "scratch file written");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key name a line of the file could hold: the text before a "=", trimmed of blanks.
QSet<QString> candidateKeys(const QByteArray &bytes)
{
    // Input starting with the UTF-8 byte order mark decodes as UTF-8, any other as GB18030;
    // Stateless makes each call decode the whole array on its own. Example: "[CPU]\r\n 必选 =真\r\n"
    // splits into "[CPU]\r", " 必选 =真\r" and "", and only the second has a "=", giving the key
    // "必选".
    QStringDecoder decoder = bytes.startsWith("\xEF\xBB\xBF")
        ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
        : QStringDecoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    QSet<QString> keys;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0) {
            // Only spaces and tabs are trimmed, so a CR or other blank stays part of the key; a
            // key made only of blanks becomes the empty string and is still kept.
            QString key = line.first(equals).toString();
            while (!key.isEmpty() && (key.front() == u' ' || key.front() == u'\t'))
                key.remove(0, 1);
            while (!key.isEmpty() && (key.back() == u' ' || key.back() == u'\t'))
                key.chop(1);
            keys.insert(key);
        }
    }
    return keys;
}

using Reading = std::map<std::pair<QString, QString>, QString>;

using Places = QList<std::pair<QString, QString>>;

// The section and key pairs a check reads: the first few sections and keys, and the written ones. The
// inputs that find faults are small, and every pair of a large file would slow the run down.
Places placesToCheck(const QStringList &sections, const QSet<QString> &keys, const QString &section,
                     const QString &key)
{
    // At most six listed sections and six keys, plus the written section and key if they are not
    // among them: at most 7 × 7 = 49 reads per check.
    constexpr qsizetype checked = 6;
    QStringList someSections = sections.first(std::min(sections.size(), checked));
    if (!someSections.contains(section))
        someSections.append(section);
    // Sorted before cutting, because a QSet has no fixed order and the same input must pick the
    // same six keys on every run.
    QStringList someKeys(keys.begin(), keys.end());
    someKeys.sort();
    someKeys = someKeys.first(std::min(someKeys.size(), checked));
    if (!someKeys.contains(key))
        someKeys.append(key);
    Places places;
    for (const QString &s : std::as_const(someSections)) {
        for (const QString &k : std::as_const(someKeys))
            places.append({ s, k });
    }
    return places;
}

// What each place reads as; a key that is missing reads as a text no file can hold.
Reading readPlaces(const QString &path, const Places &places)
{
    // A lone surrogate, so a missing key and a key with an empty value read differently.
    const QString missing(QChar(0xD800));
    Reading reading;
    for (const auto &[section, key] : places)
        reading[{ section, key }] = ReadIniKey(path, section, key, missing);
    return reading;
}

} // namespace

void FuzzIniReader(const uint8_t *data, size_t size)
{
    const QString &path = scratchFile();
    putFile(path, QByteArrayView(data, qsizetype(size)));
    const QStringList sections = ListIniSections(path);
    // A name listed twice makes the set smaller than the list.
    check(QSet<QString>(sections.begin(), sections.end()).size() == sections.size(), "sections listed once");
    // The candidate keys come from the raw input, the same bytes that putFile wrote.
    const QSet<QString> keys = candidateKeys(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // a few reads find what a read can do wrong; every pair would slow the run down
    const QStringList some = sections.first(std::min<qsizetype>(sections.size(), 2));
    // Counts keys, not reads: at most two keys in at most two sections, four reads in all, whose
    // results are dropped; only a crash or hang counts here.
    int reads = 0;
    for (const QString &key : keys) {
        if (++reads > 2)
            break;
        for (const QString &section : some)
            ReadIniKey(path, section, key);
    }
}

void FuzzIniWriter(const uint8_t *data, size_t size)
{
    // the check reads many keys: keep the files small
    if (size == 0 || size > 1024)
        return;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // split < 1 covers both no NUL at all and a NUL in first place, where no op byte stands before
    // it. Example: "0s\x01k\x01v\0[s]\r\n" has split 6, op byte '0' (even, so a write), names "s",
    // "k", "v", and file bytes "[s]\r\n".
    const qsizetype split = input.indexOf('\0');
    if (split < 1)
        return;
    // Only the low bit of the op byte counts: odd removes the section, even writes the key.
    const bool remove = input[0] & 1;
    const QList<QByteArray> names = input.sliced(1, split - 1).split('\x01');
    // Exactly three parts; an empty section, key or value still counts as a part.
    if (names.size() != 3)
        return;
    const QString section = QString::fromUtf8(names[0]);
    const QString key = QString::fromUtf8(names[1]);
    const QString value = QString::fromUtf8(names[2]);
    // Everything after the first NUL, further NULs included, is the file.
    const QByteArray before = input.sliced(split + 1);

    const QString &path = scratchFile();
    putFile(path, before);
    const QStringList sectionsBefore = ListIniSections(path);
    // The written key joins the candidates so its place is in the grid even when the file does not
    // hold it yet.
    QSet<QString> keys = candidateKeys(before);
    keys.insert(key);
    Places places = placesToCheck(sectionsBefore, keys, section, key);
    // The baseline, read before any change, that every check after the change is measured against.
    Reading reading = readPlaces(path, places);

    if (remove) {
        if (!RemoveIniSection(path, section)) {
            check(fileBytes(path) == before, "a refused removal leaves the file");
            return;
        }
        QStringList sectionsAfter = sectionsBefore;
        sectionsAfter.removeAll(section);
        check(ListIniSections(path) == sectionsAfter, "a removal removes that section only");
        // Both the places and the baseline lose the removed section, so every place that remains
        // must read exactly as before.
        places.removeIf([&section](const auto &place) { return place.first == section; });
        std::erase_if(reading, [&section](const auto &entry) { return entry.first.first == section; });
        check(readPlaces(path, places) == reading, "a removal leaves every other key");
        return;
    }

    if (!WriteIniKey(path, section, key, value)) {
        check(fileBytes(path) == before, "a refused write leaves the file");
        return;
    }
    // Read without a default: a missing key would not equal the value.
    check(ReadIniKey(path, section, key) == value, "the written key reads back");
    QStringList sectionsAfter = sectionsBefore;
    // A write to a new section adds it at the end; an existing section keeps its position.
    if (!sectionsAfter.contains(section))
        sectionsAfter.append(section);
    check(ListIniSections(path) == sectionsAfter, "a write keeps the sections and their order");
    // Only the written place changes in the baseline; the other up to 48 places must read as
    // before.
    reading[{ section, key }] = value;
    check(readPlaces(path, places) == reading, "a write leaves every other key");
}

void FuzzSheetReader(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<SheetContent> sheet =
        SheetFile::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), error);
    if (!sheet) {
        // A refusal with an empty reason breaks the invariant as much as a crash.
        check(!error.isEmpty(), "a refusal has a reason");
        return;
    }
    // The round trip writes what was accepted and reads it again; error is reused and only matters
    // if this second read refuses.
    const std::optional<SheetContent> again = SheetFile::fromJson(SheetFile::toJson(*sheet), error);
    check(again.has_value(), "what the reader accepts, the writer writes readably");
    check(*again == *sheet, "what the reader accepts comes back the same");
}
