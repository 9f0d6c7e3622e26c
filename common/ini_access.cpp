#include "ini_access.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include "ini_file_cache.h"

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

enum class FileState { Read, Missing, Unreadable };

FileState readBytes(const QString &filePath, QByteArray &bytes)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QFile::exists(filePath) ? FileState::Unreadable : FileState::Missing;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? FileState::Read : FileState::Unreadable;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder(fileEncoding, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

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

    // False when the file exists but cannot be read: writing would lose what it holds.
    bool load(const QString &filePath)
    {
        if (readBytes(filePath, m_bytes) == FileState::Unreadable)
            return false;
        m_text = decode(m_bytes);
        return splitLines();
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
    bool saveReplacingLine(const QString &filePath, qsizetype index, const QByteArray &text) const
    {
        const Line &line = m_lines[index];
        return save(filePath, QByteArray(m_bytes).replace(line.begin, line.textEnd - line.begin, text));
    }

    // Writes the file with whole lines inserted after line `index`, or at the start for -1. A last line
    // without line end gets one first.
    bool saveInsertingAfter(const QString &filePath, qsizetype index, const QByteArray &lines) const
    {
        if (index < 0)
            return save(filePath, lines + m_bytes);
        const Line &line = m_lines[index];
        const QByteArray inserted = line.terminated ? lines : lineEnd() + lines;
        return save(filePath, QByteArray(m_bytes).insert(line.end, inserted));
    }

    // Writes the file without the lines whose indexes are given in ascending order.
    bool saveWithout(const QString &filePath, const std::vector<qsizetype> &indexes) const
    {
        QByteArray result;
        result.reserve(m_bytes.size());
        qsizetype kept = 0;
        for (const qsizetype index : indexes) {
            result.append(QByteArrayView(m_bytes).sliced(kept, m_lines[index].begin - kept));
            kept = m_lines[index].end;
        }
        result.append(QByteArrayView(m_bytes).sliced(kept));
        return save(filePath, result);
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
    bool save(const QString &filePath, const QByteArray &bytes) const
    {
        if (bytes == m_bytes)
            return true;
        // Unbuffered: a buffered QSaveFile flushes only while committing and commits even when that
        // flush fails (a full disk), putting a cut-off file in place of the old one.
        QSaveFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    QByteArray m_bytes;
    QString m_text;
    std::vector<Line> m_lines;
};

// Every section name once, at its first place, and each key's first value in the sections of a name.
IniContents parseContents(const QByteArray &bytes)
{
    IniContents contents;
    contents.text = decode(bytes);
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

QStringList ListIniSections(const QString &filePath)
{
    const auto contents = ReadIniContents(filePath, parseContents);
    return contents ? contents->sections : QStringList();
}

QString ReadIniKey(const QString &filePath, const QString &section, const QString &key, const QString &defaultValue)
{
    const auto contents = ReadIniContents(filePath, parseContents);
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
    const auto contents = ReadIniContents(filePath, parseContents);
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

bool WriteIniKey(const QString &filePath, const QString &section, const QString &key, const QString &value)
{
    // Refuse what a read would not give back; the new lines are parsed as any read would parse them.
    const QString newKeyLine = key + u'=' + value;
    const auto parsedKey = keyLine(newKeyLine);
    if (holdsLineBreak(section) || holdsLineBreak(newKeyLine) || !parsedKey || parsedKey->key != key)
        return false;
    const std::optional<QByteArray> sectionBytes = encodeExactly(u'[' + section + u']');
    const std::optional<QByteArray> keyBytes = encodeExactly(newKeyLine);
    if (!sectionBytes || !keyBytes)
        return false;

    IniEdit file;
    if (!file.load(filePath))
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
            return text && file.saveReplacingLine(filePath, i, *text);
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
    return file.saveInsertingAfter(filePath, insertAfter, added);
}

bool RemoveIniSection(const QString &filePath, const QString &section)
{
    IniEdit file;
    if (!file.load(filePath))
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
    return file.saveWithout(filePath, doomed);
}
