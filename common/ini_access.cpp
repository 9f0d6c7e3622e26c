#include "ini_access.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "file_access.h"
#include "ini_file_cache.h"
#include "reason_texts.h"

namespace {

// Catalogue files are GBK as Windows writes it (code page 936), read through GB18030, which holds all of
// it but the single byte 0x80 ("€"). A file that starts with a UTF-8 byte-order mark is UTF-8.
enum class Encoding { Gbk, Utf8 };

constexpr QByteArrayView utf8Mark("\xEF\xBB\xBF");

Encoding encodingOf(QByteArrayView bytes)
{
    return bytes.startsWith(utf8Mark) ? Encoding::Utf8 : Encoding::Gbk;
}

// The bytes before the first line: the UTF-8 mark.
qsizetype markSize(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? utf8Mark.size() : 0;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

qsizetype firstNonBlank(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i;
}

bool holdsLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Splits the first line off text. A line ends at "\n"; a "\r" before it (or at the very end) belongs
// to the line end. Lines are short: a plain loop beats the vectorised searches here.
QStringView takeLine(QStringView &text)
{
    const char16_t *begin = text.utf16();
    const char16_t *end = begin + text.size();
    const char16_t *newline = std::find(begin, end, u'\n');
    text = QStringView(newline == end ? end : newline + 1, end);
    if (newline != begin && newline[-1] == u'\r')
        --newline;
    return QStringView(begin, newline);
}

// "[name]" after leading blanks: the name runs to the last "]" of the line, so it may hold "]" itself.
std::optional<QStringView> sectionName(QStringView line)
{
    const qsizetype open = firstNonBlank(line);
    if (open == line.size() || line[open] != u'[')
        return std::nullopt;
    qsizetype close = line.size() - 1;
    while (close > open && line[close] != u']')
        --close;
    if (close == open)
        return std::nullopt;
    return line.sliced(open + 1, close - open - 1);
}

struct KeyLine
{
    QStringView key;
    QStringView value;
    qsizetype valueStart; // where the value's text begins in the line
};

// "key=value", the key trimmed of surrounding blanks; comments (";" or "#" first) and lines that begin like a section are no key lines.
std::optional<KeyLine> keyLine(QStringView line)
{
    const qsizetype start = firstNonBlank(line);
    if (start == line.size() || line[start] == u';' || line[start] == u'#' || line[start] == u'[')
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=', start);
    if (equals < 0)
        return std::nullopt;
    // the value is kept exactly: "真 " is not "真"
    const qsizetype valueStart = equals + 1;
    return KeyLine { trimBlanks(line.sliced(start, equals - start)), line.sliced(valueStart), valueStart };
}

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

FileRead readBytes(const QString &filePath, QByteArray &bytes, QString *reason = nullptr)
{
    return ReadRegularFile(filePath, MaxIniFileSize, bytes, reason);
}

bool inRange(uchar byte, uchar first, uchar last)
{
    return byte >= first && byte <= last;
}

// Bytes that end inside a character (a file cut short, or cut before a "€") decode as they would
// before a line end, so that appending a line after them changes nothing that they read as.
QString decodeWhole(QStringDecoder &decoder, QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.back() == '\n')
        return decoder(bytes);
    QString text = decoder(bytes.toByteArray() + '\n');
    text.chop(1);
    return text;
}

// GBK: GB18030 but for a 0x80 that stands where a character begins, which is "€".
QString decodeGbk(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!bytes.contains('\x80'))
        return decodeWhole(decoder, bytes);
    QString text;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar byte = uchar(bytes[i]);
        if (byte == 0x80) {
            text += decodeWhole(decoder, bytes.sliced(start, i - start));
            text += u'€';
            start = ++i;
        } else if (byte < 0x81 || byte == 0xFF || i + 1 == size) {
            ++i;
        } else if (const uchar next = uchar(bytes[i + 1]); inRange(next, 0x40, 0x7E) || inRange(next, 0x80, 0xFE)) {
            i += 2;
        } else if (inRange(next, 0x30, 0x39) && i + 3 < size && inRange(uchar(bytes[i + 2]), 0x81, 0xFE)
                   && inRange(uchar(bytes[i + 3]), 0x30, 0x39)) {
            i += 4;
        } else {
            ++i; // a lead byte without its trail byte
        }
    }
    return text + decodeWhole(decoder, bytes.sliced(start));
}

// Text of bytes that begin where a character begins (after the mark, after a "\n").
QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Gbk)
        return decodeGbk(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decodeWhole(decoder, bytes);
}

// The first lone surrogate of the text, which no encoding holds; empty when there is none.
QString loneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return text.sliced(i, 1).toString();
    }
    return {};
}

// The text in the file's encoding, or nothing, with the character that the file could not give back
// in `unstorable` (empty where no one character is to blame): a character that GBK does not hold
// (GB18030 would write it in four bytes, which the shop's GBK tools show as garbage), or a lone
// surrogate.
std::optional<QByteArray> encodeExactly(QStringView text, Encoding encoding, QString &unstorable)
{
    unstorable = loneSurrogate(text);
    if (!unstorable.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    if (encoding == Encoding::Utf8) {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        bytes = encoder(text);
    } else {
        QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
        const QByteArray gb18030 = encoder(text);
        if (encoder.hasError())
            return std::nullopt;
        bytes.reserve(gb18030.size());
        // walk characters and their bytes side by side: 1, 2 or 4 bytes each
        qsizetype at = 0;
        for (qsizetype i = 0; i < text.size() && at < gb18030.size(); ++i) {
            const char32_t character = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                ? QChar::surrogateToUcs4(text[i], text[i + 1])
                : text[i].unicode();
            const uchar lead = uchar(gb18030[at]);
            const qsizetype length = lead < 0x80 ? 1 : at + 1 < gb18030.size() && inRange(uchar(gb18030[at + 1]), 0x30, 0x39) ? 4 : 2;
            if (character == U'€') {
                bytes += '\x80';
            } else if (length == 4) {
                unstorable = character > 0xFFFF ? text.sliced(i, 2).toString() : text.sliced(i, 1).toString();
                return std::nullopt;
            } else {
                bytes += QByteArrayView(gb18030).sliced(at, length);
            }
            at += length;
            if (character > 0xFFFF)
                ++i;
        }
    }
    if (decode(bytes, encoding) != text)
        return std::nullopt;
    return bytes;
}

// As encodeExactly, with the reason the clerk reads.
std::optional<QByteArray> encodeExactly(QStringView text, Encoding encoding, QString *reason)
{
    QString unstorable;
    std::optional<QByteArray> bytes = encodeExactly(text, encoding, unstorable);
    if (!bytes)
        fail(reason, ReasonText::CharacterCatalogueCannotStore(QStringLiteral("文字"), unstorable));
    return bytes;
}

// A file opened for an edit. Each line is known both as decoded text, for parsing, and as its own
// bytes, so that every line the edit leaves alone goes back byte for byte, even bytes that do not
// decode. A "\n" byte never occurs inside a GB18030 character, so text lines and byte lines pair up.
class IniEdit final
{
public:
    struct Line
    {
        QStringView text;     // without its line end
        qsizetype begin;      // first byte
        qsizetype textEnd;    // first byte of the line end
        qsizetype end;        // after the line end
        bool terminated;      // ends in "\n"
    };

    // False when something stands at the path that cannot be read: writing would lose what it holds.
    bool load(const QString &filePath, QString *reason)
    {
        if (readBytes(filePath, m_bytes, reason) == FileRead::Refused)
            return false;
        m_encoding = encodingOf(m_bytes);
        m_text = decode(QByteArrayView(m_bytes).sliced(markSize(m_encoding)), m_encoding);
        return splitLines() || fail(reason, ReasonText::CatalogueLinesUnclear());
    }

    const std::vector<Line> &lines() const { return m_lines; }

    // Text as this file holds it: new files and files without a mark are GBK.
    std::optional<QByteArray> encode(QStringView text, QString *reason) const
    {
        return encodeExactly(text, m_encoding, reason);
    }

    // The line end for new lines: the file's own; CRLF for a file without one, as on Windows.
    QByteArray lineEnd() const
    {
        const qsizetype newline = m_bytes.indexOf('\n');
        if (newline < 0)
            return QByteArrayLiteral("\r\n");
        return newline > 0 && m_bytes[newline - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    }

    // Writes the file with the text of line `index` (not its line end) replaced.
    bool saveReplacingLine(const QString &filePath, qsizetype index, const QByteArray &text, QString *reason) const
    {
        const Line &line = m_lines[index];
        return save(filePath, QByteArray(m_bytes).replace(line.begin, line.textEnd - line.begin, text), reason);
    }

    // Writes the file with whole lines inserted after line `index`, or at the start for -1. A last line
    // without line end gets one first; one that ends in a bare CR (which read as its line end there) gets
    // the LF that makes it a CRLF, so that the CR never becomes part of its text.
    bool saveInsertingAfter(const QString &filePath, qsizetype index, const QByteArray &lines, QString *reason) const
    {
        if (index < 0)
            return save(filePath, QByteArray(m_bytes).insert(markSize(m_encoding), lines), reason);
        const Line &line = m_lines[index];
        QByteArray inserted = lines;
        if (!line.terminated)
            inserted.prepend(line.textEnd < line.end ? QByteArrayLiteral("\n") : lineEnd());
        return save(filePath, QByteArray(m_bytes).insert(line.end, inserted), reason);
    }

    // Writes the file without the lines whose indexes are given in ascending order.
    bool saveWithout(const QString &filePath, const std::vector<qsizetype> &indexes, QString *reason) const
    {
        QByteArray result;
        result.reserve(m_bytes.size());
        qsizetype kept = 0;
        for (const qsizetype index : indexes) {
            result.append(QByteArrayView(m_bytes).sliced(kept, m_lines[index].begin - kept));
            kept = m_lines[index].end;
        }
        result.append(QByteArrayView(m_bytes).sliced(kept));
        return save(filePath, result, reason);
    }

private:
    bool splitLines()
    {
        if (m_bytes.count('\n') != m_text.count(u'\n'))
            return false;
        QStringView rest = m_text;
        for (qsizetype begin = markSize(m_encoding); begin < m_bytes.size();) {
            const qsizetype newline = m_bytes.indexOf('\n', begin);
            const qsizetype end = newline < 0 ? m_bytes.size() : newline + 1;
            qsizetype textEnd = newline < 0 ? end : newline;
            if (textEnd > begin && m_bytes[textEnd - 1] == '\r')
                --textEnd;
            m_lines.push_back({ takeLine(rest), begin, textEnd, end, newline >= 0 });
            begin = end;
        }
        return true;
    }

    // A result equal to the file is not written: nothing changes, and a read-only file holding the
    // wanted text is no failure.
    bool save(const QString &filePath, const QByteArray &bytes, QString *reason) const
    {
        if (bytes == m_bytes)
            return true;
        if (bytes.size() > MaxIniFileSize)
            return fail(reason, ReasonText::CatalogueWouldGrowTooLarge(MaxIniFileSize));
        return WriteFileAtomically(filePath, bytes, reason);
    }

    QByteArray m_bytes;
    Encoding m_encoding = Encoding::Gbk;
    QString m_text;
    std::vector<Line> m_lines;
};

// Held for one read-modify-write of a file: a lock file beside it, so that two programs writing the same
// catalogue never lose each other's change. The lock of a writer that died (its process is gone) is
// taken over at once, whatever that writer left.
class EditLock final
{
public:
    explicit EditLock(const QString &filePath) : m_lockPath(filePath + QStringLiteral(".lock")), m_lock(m_lockPath) { }

    bool acquire(QString *reason)
    {
        // Asked often: QLockFile's own waiting doubles its pauses from 100 ms on, and would miss the
        // short moments between the writes of a busy program.
        const QDeadlineTimer deadline(lockTimeoutMs);
        for (;;) {
            // Judged before QLockFile sees it: QLockFile reads whatever stands at the path (and waits
            // for ever on a FIFO), and takes over a dead writer's lock only with its removal lock.
            const Holder holder = removeIfOwnerDied(m_lockPath);
            if (holder == Holder::NotALock)
                return fail(reason, ReasonText::LockPathIsNotAFile(m_lockPath));
            if (holder == Holder::Died) {
                // the removal lock of a writer killed while it took over a lock, counted as held for 30 s
                removeIfOwnerDied(m_lockPath + QStringLiteral(".rmlock"));
            }
            if (m_lock.tryLock(0))
                return true;
            // Where no lock file can be made, no file can be written by us either: a change fails when
            // it is saved; a write that changes nothing still succeeds.
            if (m_lock.error() != QLockFile::LockFailedError)
                return true;
            if (deadline.hasExpired())
                return fail(reason, ReasonText::AnotherProgramIsWriting());
            QThread::msleep(retryPauseMs);
        }
    }

private:
    enum class Holder {
        None,     // nothing stands at the path
        Died,     // the lock of a writer that died stood there, and is removed
        Alive,    // a living program holds the lock, or it cannot be told that none does
        NotALock, // something stands there that no writer makes: a directory, a link, a FIFO, ...
    };

    // Removes the lock file at path when its owner died. QLockFile itself takes over such a lock only
    // while it also gets the removal lock beside it ("<lock>.rmlock"), which a writer killed in the middle
    // of a takeover leaves behind, empty and counted as held for 30 s. A living owner holds a native lock
    // on its lock file (QLockFile sets it before it writes its owner into the file): with that lock held
    // here, no other program removes the file, and it can be judged and removed safely.
    static Holder removeIfOwnerDied(const QString &path)
    {
#ifdef Q_OS_UNIX
        const QByteArray name = QFile::encodeName(path);
        struct stat atPath {};
        if (::lstat(name.constData(), &atPath) != 0)
            return errno == ENOENT ? Holder::None : Holder::Alive;
        if (!S_ISREG(atPath.st_mode))
            return Holder::NotALock;
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Holder::Alive;
        struct stat locked {};
        const bool judged = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0
            && ::lstat(name.constData(), &atPath) == 0 && atPath.st_dev == locked.st_dev && atPath.st_ino == locked.st_ino
            && ownerDied(fd, locked) && ::unlink(name.constData()) == 0;
        ::close(fd);
        return judged ? Holder::Died : Holder::Alive;
#else
        return QFileInfo::exists(path) ? Holder::Alive : Holder::None;
#endif
    }

#ifdef Q_OS_UNIX
    // Whether the program named in the open lock file (as QLockFile writes it: its process number,
    // name, host name, host id and boot id, a line each) is gone. A writer killed between making the
    // file and writing its owner into it leaves it empty; a living writer fills it in at once, so one
    // still empty after a moment has no owner.
    static bool ownerDied(int fd, const struct stat &file)
    {
        char text[4096];
        const ssize_t size = ::pread(fd, text, sizeof text, 0);
        const QList<QByteArray> lines = QByteArray(text, std::max<ssize_t>(size, 0)).split('\n');
        bool isNumber = false;
        const qint64 pid = lines.value(0).toLongLong(&isNumber);
        if (!isNumber || pid <= 0) {
            const qint64 modified = qint64(file.st_mtim.tv_sec) * 1000 + file.st_mtim.tv_nsec / 1000000;
            const qint64 age = QDateTime::currentMSecsSinceEpoch() - modified;
            return std::abs(age) >= ownerlessGraceMs;
        }
        const QByteArray host = lines.value(2);
        const QByteArray hostId = lines.value(3);
        const QByteArray bootId = lines.value(4);
        const QByteArray ourHostId = QSysInfo::machineUniqueId();
        const bool sameHost = !hostId.isEmpty() && !ourHostId.isEmpty()
            ? hostId == ourHostId
            : host.isEmpty() || QString::fromUtf8(host) == QSysInfo::machineHostName();
        if (!sameHost)
            return false; // its process cannot be asked from here
        if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId())
            return true;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            return true;
        // the number may have gone to another program since
        QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (running.endsWith(QStringLiteral(" (deleted)")))
            running.chop(10);
        const QString application = QString::fromUtf8(lines.value(1));
        return !running.isEmpty() && !application.isEmpty() && QFileInfo(running).fileName() != application;
    }
#endif

    static constexpr int ownerlessGraceMs = 200;

    static constexpr int lockTimeoutMs = 2000;
    static constexpr int retryPauseMs = 2;
    QString m_lockPath;
    QLockFile m_lock;
};

// Every section name once, at its first place, and each key's first value in the sections of a name.
IniContents parseContents(const QByteArray &bytes)
{
    IniContents contents;
    const Encoding encoding = encodingOf(bytes);
    contents.text = decode(QByteArrayView(bytes).sliced(markSize(encoding)), encoding);
    QStringView rest = contents.text;
    qsizetype section = -1;
    while (!rest.isEmpty()) {
        const QStringView line = takeLine(rest);
        if (const auto name = sectionName(line)) {
            section = contents.sectionIndex.value(*name, contents.sections.size());
            if (section == contents.sections.size()) {
                contents.sectionIndex.insert(*name, section);
                contents.sections.append(name->toString());
            }
        } else if (section >= 0) {
            if (const auto entry = keyLine(line)) {
                const std::pair key(section, entry->key);
                if (!contents.values.contains(key))
                    contents.values.insert(key, entry->value);
            }
        }
    }
    return contents;
}

} // namespace

QString IniFileProblem(const QString &filePath)
{
    QByteArray bytes;
    QString reason;
    return readBytes(filePath, bytes, &reason) == FileRead::Refused ? reason : QString();
}

QString IniTextFault(const QString &filePath, const QString &text, const QString &field)
{
    QByteArray bytes;
    if (readBytes(filePath, bytes) != FileRead::Read)
        bytes.clear();
    QString unstorable;
    if (encodeExactly(text, encodingOf(bytes), unstorable))
        return {};
    return ReasonText::CharacterCatalogueCannotStore(field, unstorable);
}

int RemoveLeftoverIniFiles(const QString &directory)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    int removed = 0;
    // names alone: a catalogue of thousands of item files is not looked at file by file at every start
    const QDir folder(directory);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        // by the writer's mark, never by the look of a name: "fenlei.ini.backup" is the shop's
        const QString path = folder.filePath(name);
        if (UnfinishedWriteTarget(path).endsWith(QStringLiteral(".ini")) && QFileInfo(path).lastModified() < before
            && QFile::remove(path))
            ++removed;
    }
    return removed;
}

QStringList ListIniSections(const QString &filePath)
{
    const auto contents = ReadIniContents(filePath, MaxIniFileSize, parseContents);
    return contents ? contents->sections : QStringList();
}

QString ReadIniKey(const QString &filePath, const QString &section, const QString &key, const QString &defaultValue)
{
    const auto contents = ReadIniContents(filePath, MaxIniFileSize, parseContents);
    if (!contents)
        return defaultValue;
    const qsizetype index = contents->sectionIndex.value(section, -1);
    const auto value = contents->values.constFind(std::pair(index, QStringView(key)));
    return value == contents->values.cend() ? defaultValue : value->toString();
}

QList<std::pair<QString, QString>> ReadIniKeyOfSections(const QString &filePath, const QString &key,
                                                        const QString &defaultValue)
{
    QList<std::pair<QString, QString>> sections;
    const auto contents = ReadIniContents(filePath, MaxIniFileSize, parseContents);
    if (!contents)
        return sections;
    sections.reserve(contents->sections.size());
    for (qsizetype index = 0; index < contents->sections.size(); ++index) {
        const auto value = contents->values.constFind(std::pair(index, QStringView(key)));
        sections.append({ contents->sections.at(index),
                          value == contents->values.cend() ? defaultValue : value->toString() });
    }
    return sections;
}

bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value,
                 QString *reason)
{
    // Refuse what a read would not give back; the new lines are parsed as any read would parse them.
    const QString newKeyLine = key + u'=' + value;
    const auto parsedKey = keyLine(newKeyLine);
    if (holdsLineBreak(section) || holdsLineBreak(newKeyLine))
        return fail(reason, ReasonText::LineBreakCannotBeStored());
    if (!parsedKey || parsedKey->key != key)
        return fail(reason, ReasonText::KeyCannotBeStored(key));

    EditLock lock(filePath);
    IniEdit file;
    if (!lock.acquire(reason) || !file.load(filePath, reason))
        return false;
    const std::optional<QByteArray> sectionBytes = file.encode(u'[' + section + u']', reason);
    const std::optional<QByteArray> keyBytes = sectionBytes ? file.encode(newKeyLine, reason) : std::nullopt;
    if (!sectionBytes || !keyBytes)
        return false;

    // Find the key's first line in a section of this name, else the last key line of the first section
    // of this name (or its header line).
    const std::vector<IniEdit::Line> &lines = file.lines();
    qsizetype insertAfter = -1;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const IniEdit::Line &line = lines[i];
        if (const auto name = sectionName(line.text)) {
            inSection = *name == section;
            inFirstSection = inSection && insertAfter < 0;
            if (inFirstSection)
                insertAfter = i;
            continue;
        }
        if (!inSection)
            continue;
        const auto entry = keyLine(line.text);
        if (!entry)
            continue;
        if (entry->key == key) {
            // the line keeps its own spacing up to the value
            const auto text = file.encode(line.text.first(entry->valueStart).toString() + value, reason);
            if (!text)
                return false;
            return file.saveReplacingLine(filePath, i, *text, reason);
        }
        if (inFirstSection)
            insertAfter = i;
    }

    // A new key goes after that line; a new section after the last line of the file.
    const QByteArray lineEnd = file.lineEnd();
    QByteArray added = *keyBytes + lineEnd;
    if (insertAfter < 0) {
        added.prepend(*sectionBytes + lineEnd);
        insertAfter = qsizetype(lines.size()) - 1; // -1 for an empty or missing file
    }
    return file.saveInsertingAfter(filePath, insertAfter, added, reason);
}

bool RemoveIniSection(const QString &filePath, const QString &section, QString *reason)
{
    EditLock lock(filePath);
    IniEdit file;
    if (!lock.acquire(reason) || !file.load(filePath, reason))
        return false;

    std::vector<qsizetype> doomed;
    bool inSection = false;
    const std::vector<IniEdit::Line> &lines = file.lines();
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (const auto name = sectionName(lines[i].text))
            inSection = *name == section;
        if (inSection)
            doomed.push_back(i);
    }
    return file.saveWithout(filePath, doomed, reason);
}
