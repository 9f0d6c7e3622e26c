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
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include "file_access.h"

namespace {

constexpr const char *fileEncoding = "GB18030";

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

// Bytes that end inside a character (a file cut short) decode as they would before a line end, so that
// appending a line after them changes nothing that they read as.
QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(fileEncoding, QStringConverter::Flag::Stateless);
    if (bytes.isEmpty() || bytes.back() == '\n')
        return decoder(bytes);
    QString text = decoder(bytes.toByteArray() + '\n');
    text.chop(1);
    return text;
}

// The lines of a file, decoded a block at a time, so that a read that finds its key early decodes no
// further. A block ends just after a "\n" byte, which is never part of a GB18030 character: decoding
// block by block gives the same text as decoding the whole file at once.
class LineReader final
{
public:
    explicit LineReader(QByteArrayView bytes) : m_rest(bytes) { }

    // The next line without its line end; false after the last line.
    bool next(QStringView &line)
    {
        while (m_pending.isEmpty()) {
            if (!decodeNextBlock())
                return false;
        }
        line = takeLine(m_pending);
        return true;
    }

private:
    bool decodeNextBlock()
    {
        if (m_rest.isEmpty())
            return false;
        qsizetype size = m_rest.size();
        if (size > blockSize) {
            const qsizetype newline = m_rest.indexOf('\n', blockSize);
            size = newline < 0 ? m_rest.size() : newline + 1;
        }
        QByteArrayView block = m_rest.first(size);
        m_rest = m_rest.sliced(size);
        // the last line decodes as if it had a line end, as decode() does
        if (m_rest.isEmpty() && block.back() != '\n') {
            m_lastBlock = block.toByteArray() + '\n';
            block = m_lastBlock;
        }
        m_block.resize(m_decoder.requiredSpace(block.size()));
        const QChar *end = m_decoder.appendToBuffer(m_block.data(), block);
        m_pending = QStringView(m_block.constData(), end);
        return true;
    }

    static constexpr qsizetype blockSize = 4096;
    QStringDecoder m_decoder { fileEncoding, QStringConverter::Flag::Stateless };
    QByteArrayView m_rest;
    QByteArray m_lastBlock;
    QString m_block;
    QStringView m_pending;
};

// Null when some character has no exact GB18030 form (a lone surrogate), so the file could not give the
// text back.
std::optional<QByteArray> encodeExactly(QStringView text)
{
    QStringEncoder encoder(fileEncoding, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(text);
    if (encoder.hasError() || decode(bytes) != text)
        return std::nullopt;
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
        m_text = decode(m_bytes);
        return splitLines() || fail(reason, QStringLiteral("the file's lines cannot be told apart"));
    }

    const std::vector<Line> &lines() const { return m_lines; }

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
            return save(filePath, lines + m_bytes, reason);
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
        for (qsizetype begin = 0; begin < m_bytes.size();) {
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
            return fail(reason, QStringLiteral("the file would grow beyond %1 bytes").arg(MaxIniFileSize));
        return WriteFileAtomically(filePath, bytes, reason);
    }

    QByteArray m_bytes;
    QString m_text;
    std::vector<Line> m_lines;
};

// Held for one read-modify-write of a file: a lock file beside it, so that two programs writing the same
// catalogue never lose each other's change. The lock of a writer that died (its process is gone) is
// taken over at once.
class EditLock final
{
public:
    explicit EditLock(const QString &filePath) : m_lockPath(filePath + QStringLiteral(".lock")), m_lock(m_lockPath) { }

    bool acquire(QString *reason)
    {
        // Asked often: QLockFile's own waiting doubles its pauses from 100 ms on, and would miss the
        // short moments between the writes of a busy program.
        const QDeadlineTimer deadline(lockTimeoutMs);
        while (!m_lock.tryLock(0)) {
            // Where no lock file can be made, no file can be written by us either: a change fails when
            // it is saved; a write that changes nothing still succeeds.
            if (m_lock.error() != QLockFile::LockFailedError)
                return true;
            removeOwnerlessLock();
            if (deadline.hasExpired())
                return fail(reason, QStringLiteral("another program is writing the file"));
            QThread::msleep(retryPauseMs);
        }
        return true;
    }

private:
    // QLockFile takes over the lock of a dead owner, but a writer killed between making the lock file and
    // writing its owner into it leaves a lock that would count as held until it is stale (30 s). A
    // living writer fills it in at once, and holds a native lock on it that removeStaleLockFile()
    // respects: one still empty after a moment is removed when no process holds it.
    void removeOwnerlessLock()
    {
        qint64 pid = 0;
        QString host;
        QString application;
        const QFileInfo file(m_lockPath);
        if (!m_lock.getLockInfo(&pid, &host, &application) && file.exists()
            && file.lastModified().msecsTo(QDateTime::currentDateTime()) >= ownerlessGraceMs)
            m_lock.removeStaleLockFile();
    }

    static constexpr int ownerlessGraceMs = 200;

    static constexpr int lockTimeoutMs = 2000;
    static constexpr int retryPauseMs = 2;
    QString m_lockPath;
    QLockFile m_lock;
};

// The temporary file of a QSaveFile: the file's name, "." and six letters or digits.
const QRegularExpression &leftoverPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.ini\\.[A-Za-z0-9]{6}$"));
    return pattern;
}

} // namespace

QString IniFileProblem(const QString &filePath)
{
    QByteArray bytes;
    QString reason;
    return readBytes(filePath, bytes, &reason) == FileRead::Refused ? reason : QString();
}

int RemoveLeftoverIniFiles(const QString &directory)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    int removed = 0;
    const QFileInfoList files = QDir(directory).entryInfoList({ QStringLiteral("*.ini.??????") },
                                                              QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        if (file.isFile() && !file.isSymLink() && leftoverPattern().match(file.fileName()).hasMatch()
            && file.lastModified() < before && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

QStringList ListIniSections(const QString &filePath)
{
    QStringList names;
    QByteArray bytes;
    if (readBytes(filePath, bytes) != FileRead::Read)
        return names;
    QSet<QString> seen;
    LineReader lines(bytes);
    QStringView line;
    while (lines.next(line)) {
        if (const auto name = sectionName(line)) {
            const QString text = name->toString();
            const qsizetype known = seen.size();
            seen.insert(text);
            if (seen.size() > known)
                names.append(text);
        }
    }
    return names;
}

QString ReadIniKey(const QString &filePath, const QString &section, const QString &key, const QString &defaultValue)
{
    QByteArray bytes;
    if (readBytes(filePath, bytes) != FileRead::Read)
        return defaultValue;
    LineReader lines(bytes);
    QStringView line;
    bool inSection = false;
    while (lines.next(line)) {
        if (const auto name = sectionName(line)) {
            inSection = *name == section;
        } else if (inSection) {
            if (const auto entry = keyLine(line); entry && entry->key == key)
                return entry->value.toString();
        }
    }
    return defaultValue;
}

bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value,
                 QString *reason)
{
    // Refuse what a read would not give back; the new lines are parsed as any read would parse them.
    const QString newKeyLine = key + u'=' + value;
    const auto parsedKey = keyLine(newKeyLine);
    if (holdsLineBreak(section) || holdsLineBreak(newKeyLine))
        return fail(reason, QStringLiteral("a line break cannot be stored"));
    if (!parsedKey || parsedKey->key != key)
        return fail(reason, QStringLiteral("\"%1\" cannot be read back as a key").arg(key));
    const std::optional<QByteArray> sectionBytes = encodeExactly(u'[' + section + u']');
    const std::optional<QByteArray> keyBytes = encodeExactly(newKeyLine);
    if (!sectionBytes || !keyBytes)
        return fail(reason, QStringLiteral("the text holds a character the file cannot hold"));

    EditLock lock(filePath);
    IniEdit file;
    if (!lock.acquire(reason) || !file.load(filePath, reason))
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
            const auto text = encodeExactly(line.text.first(entry->valueStart).toString() + value);
            if (!text)
                return fail(reason, QStringLiteral("the key's line cannot be written back exactly"));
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
