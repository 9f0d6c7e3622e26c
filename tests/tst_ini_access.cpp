/*
 * Checks the INI functions byte for byte: listing sections, reading, writing and removing keys and
 * sections, reading one key of every section, and clearing leftovers. Before each test, init()
 * gives a fresh temporary directory, putFile() writes the starting bytes there as test.ini, and
 * the test then compares exact file bytes, read values and the directory listing. Comparing the
 * listing also catches any lock or temporary file left beside test.ini. Each slot ending in _data
 * fills the rows its namesake runs once per row. initTestCase() prepares aged files once, for
 * readSeesChangeSinceLastRead, in a directory that lives for the whole run.
 */
#include <memory>

#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <pwd.h>
#endif

#include "file_access.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "ini_access.h"
#include "reason_texts.h"

using namespace FileBytes;

namespace {

// Sorted by name, so comparisons do not depend on the file system's order. Hidden entries are
// included, so a hidden leftover beside the file also fails a comparison.
QStringList fileNames(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The four kinds of write that apply() performs. The permission and full-disk tests run every one
// of them.
enum class Operation { ChangeKey, AddKey, AddSection, RemoveSection };

// Changes to a file that a read must see, however little they leave to notice.
enum class Change { InPlaceSameSize, InPlaceSameSizeAndTimes, ReplacedBySameSizeAndTimes, Removed };

// How long a write waits for a lock that a living program holds, before it fails.
constexpr qint64 heldLockWaitMs = 2000;

// A time a file can be given and given back exactly.
const QDateTime roundTime(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);

// The file is opened for writing because setFileTime needs an open device. The call therefore
// fails on a missing or read-only file, so tests set the time before removing write permission.
bool setModificationTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// gpuFile is as long as cpuFile, so every change except removal keeps the size. A reader that
// judged change by size, and in some cases by modification time, would miss it. Returns false if
// any step fails.
bool makeChange(Change change, const QString &path, const QByteArray &bytes)
{
    switch (change) {
    case Change::InPlaceSameSize: {
        // Opening ReadWrite does not truncate, so writing from position 0 overwrites the same
        // number of bytes in the same file.
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size();
    }
    case Change::InPlaceSameSizeAndTimes:
        // The time is set after the write because the write itself moves the modification time.
        return makeChange(Change::InPlaceSameSize, path, bytes) && setModificationTime(path, roundTime);
    case Change::ReplacedBySameSizeAndTimes: {
        // The new bytes go to a second file first. The old file is removed before the rename
        // because QFile::rename does not replace an existing target.
        const QString other = path + QStringLiteral(".new");
        return writeBytes(other, bytes) && setModificationTime(other, roundTime) && QFile::remove(path)
            && QFile::rename(other, path);
    }
    case Change::Removed:
        return QFile::remove(path);
    }
    // Reached only for a value outside the enum.
    return false;
}


// Each operation targets the 显卡 section with its key 价格, which the full-disk and permission tests
// put into their files. Every operation therefore changes those files, so none can succeed just by
// leaving the file as it is.
bool apply(Operation operation, const QString &path)
{
    const QString card = QStringLiteral("显卡");
    const QString price = QStringLiteral("价格");
    switch (operation) {
    case Operation::ChangeKey: return WriteIniKey(path, card, price, QStringLiteral("999"));
    case Operation::AddKey: return WriteIniKey(path, card, QStringLiteral("新键"), QStringLiteral("1"));
    case Operation::AddSection: return WriteIniKey(path, QStringLiteral("新的"), price, QStringLiteral("1"));
    case Operation::RemoveSection: return RemoveIniSection(path, card);
    }
    return false;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry these enums in data rows.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Change)

class tst_IniAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Each *_data slot adds rows that QtTest runs through the slot of the same name, once per row.
    void listSections_data();
    void listSections();
    void readKey_data();
    void readKey();
    void writeKey_data();
    void writeKey();
    void writeKeepsOtherKeys_data();
    void writeKeepsOtherKeys();
    void writtenNamesReadBack_data();
    void writtenNamesReadBack();
    void refusedWrites_data();
    void refusedWrites();
    void removeSection_data();
    void removeSection();
    void largeFile();
    void unusablePaths();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFile();
    void readSeesChangeSinceLastRead_data();
    void readSeesChangeSinceLastRead();
    void keyOfSections_data();
    void keyOfSections();
    void heldLockFailsTheWrite();
    void lockLeftByAKilledWriterIsTakenOverAtOnce_data();
    void lockLeftByAKilledWriterIsTakenOverAtOnce();
    void lockPathThatCannotBeALock_data();
    void lockPathThatCannotBeALock();
    void unchangedWriteLeavesReadOnlyFileAlone_data();
    void unchangedWriteLeavesReadOnlyFileAlone();
    void leftoverTemporaryFilesAreRemoved_data();
    void leftoverTemporaryFilesAreRemoved();

private:
    // Every test uses the same file name. init() replaces m_dir before each test, so rows never
    // share a file.
    QString filePath() const { return m_dir->filePath(QStringLiteral("test.ini")); }
    // Writes the starting bytes of a row as test.ini. For a null array it writes nothing, so the
    // file stays absent.
    void putFile(const QByteArray &bytes);

    // Held by pointer so that init() can replace it. Replacing it destroys the previous
    // QTemporaryDir, which removes that directory with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // files whose times lie well before any read of them, one per row of readSeesChangeSinceLastRead
    QTemporaryDir m_agedDir;
};

// Read before and after a change in readSeesChangeSinceLastRead. gpuFile takes its place at the
// same length, so only the content tells them apart.
const QByteArray cpuFile = gb(u"[CPU]\r\n必选=真\r\n");
const QByteArray gpuFile = gb(u"[GPU]\r\n必选=假\r\n"); // as long as cpuFile

// Runs once before every test. It prepares one aged file per Change value so that each aged row of
// readSeesChangeSinceLastRead changes a file no other row has touched.
void tst_IniAccess::initTestCase()
{
    QVERIFY(m_agedDir.isValid());
    const QString aged = m_agedDir.filePath(QStringLiteral("aged.ini"));
    QVERIFY(writeBytes(aged, cpuFile));
    QVERIFY(setModificationTime(aged, roundTime));
    for (const Change change : { Change::InPlaceSameSize, Change::InPlaceSameSizeAndTimes,
                                 Change::ReplacedBySameSizeAndTimes, Change::Removed }) {
        // Named by the enum's integer, the same name readSeesChangeSinceLastRead builds for its
        // row.
        const QString path = m_agedDir.filePath(QString::number(int(change)));
        QVERIFY(QFile::copy(aged, path));
        // The time is set again on each copy, so each has roundTime whatever the copy kept.
        QVERIFY(setModificationTime(path, roundTime));
    }
    // a change within a file system's time tick may leave its times as they were: wait for older ones
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(aged).metadataChangeTime().msecsTo(QDateTime::currentDateTime()) > 2500,
                             10000);
}

void tst_IniAccess::init()
{
    // A new directory for every test row, so neither files nor leftovers of one row reach the
    // next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A null array (noFile) writes nothing, while QByteArray("") is not null and writes an empty file.
// That difference separates the "missing file" and "empty file" rows.
void tst_IniAccess::putFile(const QByteArray &bytes)
{
    if (!bytes.isNull())
        QVERIFY(writeBytes(filePath(), bytes));
}

void tst_IniAccess::listSections_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("sections");

    // With no file at all, the listing is empty rather than an error.
    QTest::newRow("missing file") << noFile << QStringList();
    QTest::newRow("empty file") << QByteArray("") << QStringList();
    // 嶽 8E 5B, 淺 9C 5C, 沒 9B 5D: "[沒" holds the byte "]" but no "]" character
    QTest::newRow("GBK trail bytes equal to brackets and backslash")
        << QByteArray("[\x8e\x5b\x9c\x5c\x9b\x5d]\r\n[\x9b\x5d\r\n\xb1\xd8\xd1\xa1=\x9c\x5c\r\n[\x9b\x5d\x8e\x5b]\r\n")
        << QStringList { QStringLiteral("嶽淺沒"), QStringLiteral("沒嶽") };
    // Blanks and tabs before the opening bracket are skipped, while blanks inside the brackets
    // stay part of the name. The ideographic blank is kept the same way.
    QTest::newRow("blanks inside brackets belong to the name")
        << gb(u"[ CPU ]\r\n[   ]\r\n \t[内存]\r\n[　显卡　]\r\n")
        << QStringList { QStringLiteral(" CPU "), QStringLiteral("   "), QStringLiteral("内存"), QStringLiteral("　显卡　") };
    // The name runs from the first "[" to the last "]" on the line. So "[a]b]" gives "a]b", and
    // "[[e]" gives "[e".
    QTest::newRow("name runs to the last bracket")
        << QByteArray("[a]b]\r\n[x=1]\r\n[;c]\r\n[#d]\r\n[[e]\r\n")
        << QStringList { QStringLiteral("a]b"), QStringLiteral("x=1"), QStringLiteral(";c"), QStringLiteral("#d"),
                         QStringLiteral("[e") };
    // QString() is used for the empty name. In QStringList comparison it equals the empty name the
    // function returns.
    QTest::newRow("empty name is listed")
        << QByteArray("[]\r\n[a]\r\n") << QStringList { QString(), QStringLiteral("a") };
    QTest::newRow("name standing twice counts once at its first place")
        << QByteArray("[b]\r\n[a]\r\n[b]\r\n[c]\r\n[a]\r\n")
        << QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") };
    QTest::newRow("letter case tells names apart")
        << QByteArray("[CPU]\r\n[cpu]\r\n") << QStringList { QStringLiteral("CPU"), QStringLiteral("cpu") };
    // A line is a comment when its first non-blank character is ";" or "#". "k=[v]" does not start
    // with a bracket, and "[open" has no closing one, so neither is a section.
    QTest::newRow("comments, keys and open brackets are no sections")
        << QByteArray("; [no]\r\n  # [no]\r\n[yes]\r\nk=[v]\r\n[open\r\n") << QStringList { QStringLiteral("yes") };
    // A last line without a line end is still parsed.
    QTest::newRow("LF line ends, none after the last line")
        << QByteArray("[a]\nk=v\n[b]") << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    // An undecodable byte shows as U+FFFD in the name. A stray byte alone on its line does not
    // take the next line's bytes into one character, so [b] is still found.
    QTest::newRow("undecodable bytes stay on their line")
        << QByteArray("[a\xff]\r\n\x81\r\n[b]\r\n") << QStringList { QStringLiteral("a\uFFFD"), QStringLiteral("b") };
    QTest::newRow("CP936 byte 0x80 is the euro sign, as a trail byte it is not")
        << QByteArray("[\x80]\r\n[a\x80" "b]\r\n[\x81\x80]\r\n[x\xa2\xe3]\r\n")
        << QStringList { QStringLiteral("€"), QStringLiteral("a€b"), QStringLiteral("亐"), QStringLiteral("x€") };
    // The byte-order mark selects UTF-8 and is not part of the first name.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xef\xbb\xbf[\xe6\x98\xbe\xe5\x8d\xa1]\r\n[CPU]\r\n")
        << QStringList { QStringLiteral("显卡"), QStringLiteral("CPU") };
}

void tst_IniAccess::listSections()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, sections);
    putFile(file);

    // The whole list is compared, so order and duplicates both count.
    QCOMPARE(ListIniSections(filePath()), sections);
}

void tst_IniAccess::readKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "默认" is the default passed in

    // The existing comments in listSections_data describe these trail bytes. Here they appear in a
    // key and a value as well.
    QTest::newRow("GBK trail bytes in section, key and value")
        << QByteArray("[\x9b\x5d]\r\n\x8e\x5b=\x9c\x5c\x9b\x5d\r\n") << "沒" << "嶽" << "淺沒";
    // Blanks and tabs around the key are trimmed. Everything after the first "=" is the value,
    // kept exactly, trailing tab included.
    QTest::newRow("blanks around the key are spacing, around the value they are the value's")
        << gb(u"[CPU]\r\n \t必选 =  真 \t\r\n") << "CPU" << "必选" << "  真 \t";
    QTest::newRow("ideographic blank is text") << gb(u"[CPU]\r\n必选=真　\r\n") << "CPU" << "必选" << "真　";
    // Only the first "=" splits key from value, and ";" or "#" after it do not start a comment.
    QTest::newRow("value keeps its = ; and #") << QByteArray("[a]\r\nk= x=1 ;# \r\n") << "a" << "k" << " x=1 ;# ";
    // A key that is present with an empty value returns "", not the default.
    QTest::newRow("empty value is not the default") << QByteArray("[a]\r\nk=\r\n") << "a" << "k" << "";
    QTest::newRow("section named with blanks is another section")
        << QByteArray("[ a ]\r\nk=1\r\n[a]\r\nk=2\r\n") << " a " << "k" << "1";
    QTest::newRow("first value of a duplicated section")
        << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2\r\n[a]\r\nk=3\r\n") << "a" << "k" << "1";
    // When the first section of a name lacks the key, later sections of the same name are searched
    // in file order.
    QTest::newRow("key only in the later duplicate")
        << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=2\r\n[a]\r\nk=3\r\n") << "a" << "k" << "3";
    QTest::newRow("first of a duplicated key") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << "a" << "k" << "1";
    QTest::newRow("empty section name") << QByteArray("[]\r\nk=1\r\n") << "" << "k" << "1";
    // A line that does not close its bracket is not a header, so k still belongs to [a].
    QTest::newRow("open bracket line does not end the section")
        << QByteArray("[a]\r\n[oops\r\nk=1\r\n") << "a" << "k" << "1";
    QTest::newRow("LF line ends, none after the last line") << QByteArray("[a]\nk=1") << "a" << "k" << "1";
    QTest::newRow("missing file") << noFile << "a" << "k" << "默认";
    QTest::newRow("missing section") << QByteArray("[a]\r\nk=1\r\n") << "b" << "k" << "默认";
    QTest::newRow("missing key") << QByteArray("[a]\r\nk=1\r\n[b]\r\nx=2\r\n") << "a" << "x" << "默认";
    QTest::newRow("letter case of the key counts") << QByteArray("[a]\r\nK=1\r\n") << "a" << "k" << "默认";
    QTest::newRow("letter case of the section counts") << QByteArray("[A]\r\nk=1\r\n") << "a" << "k" << "默认";
    QTest::newRow("commented key") << QByteArray("[a]\r\n;k=1\r\n  #k=2\r\n") << "a" << "k" << "默认";
    // Keys before the first header belong to no section, not even the one with the empty name.
    QTest::newRow("keys above the first section belong to none")
        << QByteArray("k=0\r\n[]\r\n[a]\r\n") << "" << "k" << "默认";
}

void tst_IniAccess::readKey()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    putFile(file);

    // The default "默认" is passed, so rows expecting it show a missing file, section or key.
    QCOMPARE(ReadIniKey(filePath(), section, key, QStringLiteral("默认")), value);
}

void tst_IniAccess::writeKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A file created from nothing gets CRLF line ends.
    QTest::newRow("new file gets CRLF") << noFile << "显卡" << "价格" << "1234.50" << gb(u"[显卡]\r\n价格=1234.50\r\n");
    QTest::newRow("new section at the end of a CRLF file")
        << gb(u"[CPU]\r\n必选=真\r\n") << "主板" << "必选" << "假" << gb(u"[CPU]\r\n必选=真\r\n[主板]\r\n必选=假\r\n");
    // Appended lines take the line end the file already uses.
    QTest::newRow("new section at the end of an LF file")
        << QByteArray("[a]\nk=1\n") << "b" << "k" << "2" << QByteArray("[a]\nk=1\n[b]\nk=2\n");
    // The unterminated last line first gets the file's line end, then the new section follows.
    QTest::newRow("last line gets its line end before a new section")
        << QByteArray("[a]\r\nk=1") << "b" << "k" << "2" << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    // Only the value after "=" is replaced. The blanks before "=" stay, while the old value's
    // trailing blanks go with it. So "  k = 1   " becomes "  k =22".
    QTest::newRow("changed value keeps the key's spacing and every other line")
        << gb(u"; 注释\r\n[a]\r\n  k = 1   \r\n\r\n[b]\r\nk=1\r\n") << "a" << "k" << "22"
        << gb(u"; 注释\r\n[a]\r\n  k =22\r\n\r\n[b]\r\nk=1\r\n");
    // Changing a value in place adds no line end where there was none.
    QTest::newRow("changed value on a last line without line end")
        << QByteArray("[a]\nk=1") << "a" << "k" << "2" << QByteArray("[a]\nk=2");
    // A new key goes right after the section's last key line, ahead of the comment and blank line
    // that follow it.
    QTest::newRow("new key after the section's last key line")
        << QByteArray("[a]\r\nx=1\r\n; end of a\r\n\r\n[b]\r\n") << "a" << "k" << "v"
        << QByteArray("[a]\r\nx=1\r\nk=v\r\n; end of a\r\n\r\n[b]\r\n");
    // A section with no keys gets the new key right after its header.
    QTest::newRow("new key in a section without keys")
        << QByteArray("[a]\r\n; nothing yet\r\n[b]\r\n") << "a" << "k" << "v"
        << QByteArray("[a]\r\nk=v\r\n; nothing yet\r\n[b]\r\n");
    // Here the unterminated last line gets an LF and the new key also ends with one.
    QTest::newRow("new key in the last section without line end")
        << QByteArray("[a]\nx=1") << "a" << "k" << "v" << QByteArray("[a]\nx=1\nk=v\n");
    // The change lands in the first section of the name that holds the key. That is the same line
    // readKey finds.
    QTest::newRow("first occurrence of a duplicated section changes")
        << QByteArray("[a]\r\nx=1\r\n[a]\r\nk=1\r\n[a]\r\nk=1\r\n") << "a" << "k" << "2"
        << QByteArray("[a]\r\nx=1\r\n[a]\r\nk=2\r\n[a]\r\nk=1\r\n");
    QTest::newRow("new key goes into the first of duplicated sections")
        << QByteArray("[a]\r\nx=1\r\n[a]\r\ny=1\r\n") << "a" << "k" << "2"
        << QByteArray("[a]\r\nx=1\r\nk=2\r\n[a]\r\ny=1\r\n");
    QTest::newRow("name without blanks is not the name with blanks")
        << QByteArray("[ a ]\r\nk=1\r\n") << "a" << "k" << "2" << QByteArray("[ a ]\r\nk=1\r\n[a]\r\nk=2\r\n");
    // Lines the write does not touch keep their bytes exactly, undecodable ones included.
    QTest::newRow("GBK trail bytes elsewhere stay as they are")
        << QByteArray("[\x9b\x5d]\r\n\x8e\x5b=\x9c\x5c\r\n[a]\r\nk=1\r\n") << "a" << "k" << "2"
        << QByteArray("[\x9b\x5d]\r\n\x8e\x5b=\x9c\x5c\r\n[a]\r\nk=2\r\n");
    QTest::newRow("undecodable bytes elsewhere stay as they are")
        << QByteArray("[a]\r\n\x80\xff junk \x81\r\nk=1\r\n\xa2") << "a" << "k" << "2"
        << QByteArray("[a]\r\n\x80\xff junk \x81\r\nk=2\r\n\xa2");
    QTest::newRow("euro sign writes as the CP936 byte 0x80")
        << noFile << "€" << "价格" << "5€" << QByteArray("[\x80]\r\n\xbc\xdb\xb8\xf1=5\x80\r\n");
    // A file with the UTF-8 mark takes characters that refusedWrites rejects in a file without
    // one, such as ™ and emoji.
    QTest::newRow("UTF-8 file with a mark stays UTF-8")
        << QByteArray("\xef\xbb\xbf[a]\r\nk=1\r\n") << "显卡" << "型号" << "RTX™ 😀"
        << QByteArray("\xef\xbb\xbf[a]\r\nk=1\r\n[显卡]\r\n型号=RTX™ 😀\r\n");
    // A file holding only the mark keeps it ahead of the first section.
    QTest::newRow("UTF-8 mark stays before a new first section")
        << QByteArray("\xef\xbb\xbf") << "a" << "k" << "1" << QByteArray("\xef\xbb\xbf[a]\r\nk=1\r\n");
}

void tst_IniAccess::writeKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    putFile(before);

    // After writing, the test checks three things: the exact bytes, that the value reads back, and
    // that nothing besides test.ini is left in the directory.
    QVERIFY(WriteIniKey(filePath(), section, key, value));
    QCOMPARE(readBytes(filePath()), after);
    QCOMPARE(ReadIniKey(filePath(), section, key), value);
    QCOMPARE(fileNames(m_dir->path()), QStringList { QStringLiteral("test.ini") });
}

void tst_IniAccess::writeKeepsOtherKeys_data()
{
    QTest::addColumn<QByteArray>("file");

    // Each row ends in a way a writer could get wrong: a bare CR, no line end, or a character cut
    // short.
    QTest::newRow("CRLF file whose last line ends in a bare CR") << gb(u"[a]\r\n必选=真\r\n[b]\r\nk=真\r");
    QTest::newRow("LF file whose last line ends in a bare CR") << QByteArray("[a]\nk=1\n[b]\nk=2\r");
    QTest::newRow("CR only") << QByteArray("[a]\rk=1\r[b]\rk=2\r");
    QTest::newRow("mixed line ends") << QByteArray("[a]\r\nk=1\n[b]\rx=0\nk=2\r\r\n[c]\nk=3\r");
    QTest::newRow("no line end at the end") << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2");
    QTest::newRow("ends inside a GBK character") << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2\x81");
    QTest::newRow("ends inside a four-byte character") << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2\x81\x30");
    QTest::newRow("cut character before a bare CR at the end") << QByteArray("[a]\nk=1\n[b]\nk=\x81\r");
}

// Adding a key, adding a section and changing a value: every other key reads as before, whatever the
// line ends and however the file ends.
void tst_IniAccess::writeKeepsOtherKeys()
{
    QFETCH(QByteArray, file);
    const QStringList keys = { QStringLiteral("k"), QStringLiteral("必选"), QStringLiteral("x") };
    putFile(file);
    // Builds "section/key=value" entries for every listed section and each of the three keys.
    // "(none)" marks a missing key, so a key that appears or disappears also shows.
    const auto values = [&] {
        QStringList read;
        for (const QString &section : ListIniSections(filePath())) {
            for (const QString &key : keys)
                read << section + u'/' + key + u'=' + ReadIniKey(filePath(), section, key, QStringLiteral("(none)"));
        }
        return read;
    };
    const QStringList before = values();

    // Adds a key to the existing section b and creates the new section 新. 新 is listed after every
    // old section, so its entries come after the old ones.
    for (const QString &section : { QStringLiteral("b"), QStringLiteral("新") }) {
        QVERIFY(WriteIniKey(filePath(), section, QStringLiteral("新键"), QStringLiteral("v")));
        QCOMPARE(ReadIniKey(filePath(), section, QStringLiteral("新键")), QStringLiteral("v"));
    }
    // Only the first before.size() entries are compared, because the new section adds three
    // entries at the end.
    QCOMPARE(values().mid(0, before.size()), before);

    // Then the value of b/k changes. The expected list is the old one with only the b/k entries
    // replaced.
    QVERIFY(WriteIniKey(filePath(), QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("9")));
    QCOMPARE(ReadIniKey(filePath(), QStringLiteral("b"), QStringLiteral("k")), QStringLiteral("9"));
    QStringList changed = before;
    for (QString &value : changed) {
        if (value.startsWith(QStringLiteral("b/k=")))
            value = QStringLiteral("b/k=9");
    }
    QCOMPARE(values().mid(0, before.size()), changed);
}

void tst_IniAccess::writtenNamesReadBack_data()
{
    QTest::addColumn<QString>("section");

    // Each name includes characters that could be mistaken for syntax or lost to trimming, yet
    // must survive a write and a later lookup.
    QTest::newRow("GBK trail bytes") << "嶽淺沒乗擺";
    QTest::newRow("blanks around") << " CPU  ";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("ideographic blanks") << "　显卡　";
    QTest::newRow("closing bracket") << "a]b]";
    QTest::newRow("brackets around") << "[x]";
    QTest::newRow("equals, semicolon, hash") << "=;#";
    QTest::newRow("starts like a comment") << "; not a comment";
    QTest::newRow("empty") << "";
    QTest::newRow("euro sign") << "显卡€";
}

// Written into a file with neighbours, then written again: the name is listed exactly once and keeps
// its place, and its value reads back.
void tst_IniAccess::writtenNamesReadBack()
{
    QFETCH(QString, section);
    const QString key = QStringLiteral("价格");
    putFile(gb(u"[前]\r\n价格=1\r\n"));

    // The second write to the same section must find the section written first rather than append
    // another. So the listing must hold it exactly once, between 前 and 后.
    QVERIFY(WriteIniKey(filePath(), section, key, QStringLiteral("2")));
    QVERIFY(WriteIniKey(filePath(), QStringLiteral("后"), key, QStringLiteral("3")));
    QVERIFY(WriteIniKey(filePath(), section, key, QStringLiteral("4")));

    QCOMPARE(ListIniSections(filePath()), (QStringList { QStringLiteral("前"), section, QStringLiteral("后") }));
    QCOMPARE(ReadIniKey(filePath(), section, key), QStringLiteral("4"));
    QCOMPARE(ReadIniKey(filePath(), QStringLiteral("前"), key), QStringLiteral("1"));
    QCOMPARE(ReadIniKey(filePath(), QStringLiteral("后"), key), QStringLiteral("3"));
}

void tst_IniAccess::refusedWrites_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A lone high surrogate has no encoding, so a write holding it must be refused.
    const QString loneSurrogate(QChar(0xD800));
    QTest::newRow("section holding LF") << "a\nb" << "k" << "v";
    QTest::newRow("section holding CR") << "a\rb" << "k" << "v";
    QTest::newRow("key holding CRLF") << "a" << "k\r\nx" << "v";
    QTest::newRow("value holding LF") << "a" << "k" << "1\n[b]";
    QTest::newRow("value holding CR") << "a" << "k" << "1\r";
    // Each of these keys would read back as some other key, or as a comment or section line, so it
    // is refused.
    QTest::newRow("key holding =") << "a" << "k=x" << "v";
    QTest::newRow("key with blanks around") << "a" << " k" << "v";
    QTest::newRow("key starting like a comment") << "a" << ";k" << "v";
    QTest::newRow("key starting like a section") << "a" << "[k]" << "v";
    QTest::newRow("lone surrogate in the section") << (QStringLiteral("a") + loneSurrogate) << "k" << "v";
    QTest::newRow("lone surrogate in the value") << "a" << "k" << loneSurrogate;
    // the shop's GBK tools would show GB18030's four-byte forms as garbage
    QTest::newRow("registered sign, outside GBK") << "a" << "k" << "Intel® Core";
    QTest::newRow("trade mark sign, outside GBK") << "a™" << "k" << "v";
    QTest::newRow("emoji, outside GBK") << "a" << "k😀" << "v";
}

// Every row must fail with a non-empty reason and leave the file's bytes as they were. A reason
// for a character outside GBK must name that character. The same write to a missing path must not
// create the file.
void tst_IniAccess::refusedWrites()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before("[a]\r\nk=1\r\n");
    putFile(before);
    const QString missing = m_dir->filePath(QStringLiteral("missing.ini"));

    QString reason;
    QVERIFY(!WriteIniKey(filePath(), section, key, value, &reason));
    QVERIFY(!reason.isEmpty());
    for (const QString &text : { section, key, value }) {
        for (const QString &outside : { QStringLiteral("®"), QStringLiteral("™"), QStringLiteral("😀") }) {
            if (text.contains(outside))
                QVERIFY2(reason.contains(outside), qPrintable(reason));
        }
    }
    QCOMPARE(readBytes(filePath()), before);
    QVERIFY(!WriteIniKey(missing, section, key, value));
    QVERIFY(!QFile::exists(missing));
}

void tst_IniAccess::removeSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("after");

    // Lines after a section's keys, up to the next header, belong to it. "; 旧" goes with 显卡, while
    // the blank line before [显卡] stays with [a].
    QTest::newRow("others keep their order and lines")
        << gb(u"; 目录\r\n[a]\r\nk=1\r\n\r\n[显卡]\r\n价格=2\r\n; 旧\r\n[c]\r\n  k = 3 \r\n") << "显卡"
        << gb(u"; 目录\r\n[a]\r\nk=1\r\n\r\n[c]\r\n  k = 3 \r\n");
    // Every section of the name goes, including the last one without a line end. The remaining
    // lines keep their own line ends.
    QTest::newRow("every section of the name goes")
        << QByteArray("[a]\r\n[b]\r\n[a]\r\nk=1\r\n[c]\r\n[a]") << "a" << QByteArray("[b]\r\n[c]\r\n");
    QTest::newRow("last section without line end")
        << QByteArray("[a]\nk=1\n[b]\nk=2") << "b" << QByteArray("[a]\nk=1\n");
    // Lines above the first header belong to no section and stay.
    QTest::newRow("lines above the first section stay") << QByteArray("k=0\r\n[a]\r\n") << "a" << QByteArray("k=0\r\n");
    QTest::newRow("name with blanks is another section")
        << QByteArray("[ a ]\r\n[a]\r\n") << "a" << QByteArray("[ a ]\r\n");
    QTest::newRow("empty name") << QByteArray("[]\r\nk=1\r\n[a]\r\n") << "" << QByteArray("[a]\r\n");
    QTest::newRow("GBK trail bytes") << QByteArray("[\x9b\x5d]\r\n[\x8e\x5b]\r\nk=\x9c\x5c\r\n") << "沒"
                                     << QByteArray("[\x8e\x5b]\r\nk=\x9c\x5c\r\n");
    // Removing a missing section, or removing from a missing file, still returns true and leaves
    // the file, or its absence, as it was.
    QTest::newRow("missing section leaves the file")
        << QByteArray("[a]\r\nk=1\r\n") << "b" << QByteArray("[a]\r\nk=1\r\n");
    QTest::newRow("missing file stays missing") << noFile << "a" << noFile;
}

void tst_IniAccess::removeSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, after);
    putFile(before);

    // Every row must succeed, even when there is nothing to remove.
    QVERIFY(RemoveIniSection(filePath(), section));
    QCOMPARE(readBytes(filePath()), after);
}

// Many times the text a read decodes at once, with one line longer than that.
void tst_IniAccess::largeFile()
{
    const QString key = QStringLiteral("价格");
    // A value of 10000 characters on a single line.
    const QString longValue(10000, u'长');
    QStringList names;
    QString text;
    for (int i = 0; i < 1000; ++i) {
        names.append(QStringLiteral("显示器%1").arg(i));
        // The first arg() fills %1 and %2, then arg(i) fills %3. For i = 3 this gives
        // "[显示器3]\r\n价格=3\r\n".
        text += QStringLiteral("[%1]\r\n%2=%3\r\n").arg(names.last(), key).arg(i);
        if (i == 500)
            text += QStringLiteral("备注=") + longValue + QStringLiteral("\r\n");
    }
    putFile(gb(text));

    QCOMPARE(ListIniSections(filePath()), names);
    // Each section's own number must come back. A wrong boundary between reads would shift or mix
    // values.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(ReadIniKey(filePath(), names[i], key), QString::number(i));
    QCOMPARE(ReadIniKey(filePath(), names[500], QStringLiteral("备注")), longValue);
}

// Paths that name no readable file read as empty; nothing is written through them, and a directory in
// the file's place stays untouched.
void tst_IniAccess::unusablePaths()
{
    // "plain" is a regular file, so "plain/test.ini" has a file where a directory should be.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("plain")), QByteArray("[a]\r\nk=1\r\n")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.ini")));
    const QStringList paths = { m_dir->filePath(QStringLiteral("plain/test.ini")),
                                m_dir->filePath(QStringLiteral("folder.ini")) };
    for (const QString &path : paths) {
        QCOMPARE(ListIniSections(path), QStringList());
        QCOMPARE(ReadIniKey(path, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("默认")),
                 QStringLiteral("默认"));
        QVERIFY(!WriteIniKey(path, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2")));
    }
    // A directory in the file's place must make the removal fail, not count as a missing file.
    QVERIFY(!RemoveIniSection(m_dir->filePath(QStringLiteral("folder.ini")), QStringLiteral("a")));
    QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("plain"))), QByteArray("[a]\r\nk=1\r\n"));
    // Neither path gained a file, and the directory stayed empty.
    QCOMPARE(fileNames(m_dir->path()), (QStringList { QStringLiteral("folder.ini"), QStringLiteral("plain") }));
    QCOMPARE(fileNames(m_dir->filePath(QStringLiteral("folder.ini"))), QStringList());
}

// The three ways failedWriteKeepsOldFile denies a write.
enum class Refusal { ReadOnlyFile, ReadOnlyDirectory, UnreadableFile };
// Lets Refusal travel through test data columns.
Q_DECLARE_METATYPE(Refusal)

namespace {

// Root (the usual user in a container, and on CI) passes every permission bit. For as long as this lives,
// the paths belong to an unprivileged user and the test runs as that user, without root's privileges, so
// that a permission refuses root's writes as it refuses the clerk's.
class UnprivilegedFileAccess final
{
public:
    // Acts only on Linux and only for effective user 0. Paths go to the "nobody" user, or to the
    // fallback ids when no such user exists. If any chown fails, the object stays inactive and the
    // test keeps root.
    explicit UnprivilegedFileAccess(const QStringList &paths)
    {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0)
            return;
        // The group is set before the user, because once the user id is no longer root, the group
        // could not be changed.
        const passwd *nobody = ::getpwnam("nobody");
        const uid_t user = nobody ? nobody->pw_uid : 65534;
        const gid_t group = nobody ? nobody->pw_gid : 65534;
        for (const QString &path : paths) {
            if (::chown(QFile::encodeName(path).constData(), user, group) != 0)
                return;
        }
        // root stays the saved identity, to be taken back; a check of the real user (access(), which
        // QSaveFile asks) sees the unprivileged user too
        if (::setresgid(group, group, 0) != 0)
            return;
        // If the user switch fails, the group is set back to root so the test runs wholly as
        // before.
        m_active = ::setresuid(user, user, 0) == 0;
        if (!m_active)
            ::setresgid(0, 0, 0);
#else
        Q_UNUSED(paths);
#endif
    }
    // The user is restored first, because restoring the group needs the root privileges the user
    // switch brings back.
    ~UnprivilegedFileAccess()
    {
#ifdef Q_OS_LINUX
        if (m_active) {
            QVERIFY(::setresuid(0, 0, 0) == 0);
            QVERIFY(::setresgid(0, 0, 0) == 0);
        }
#endif
    }
    Q_DISABLE_COPY_MOVE(UnprivilegedFileAccess)

private:
    bool m_active = false;
};

} // namespace

void tst_IniAccess::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<Operation>("operation");

    // Every refusal is combined with every operation, giving twelve rows named "refusal:
    // operation".
    const std::pair<const char *, Refusal> refusals[] = { { "read-only file", Refusal::ReadOnlyFile },
                                                          { "read-only directory", Refusal::ReadOnlyDirectory },
                                                          { "unreadable file", Refusal::UnreadableFile } };
    const std::pair<const char *, Operation> operations[] = { { "change a key", Operation::ChangeKey },
                                                              { "add a key", Operation::AddKey },
                                                              { "add a section", Operation::AddSection },
                                                              { "remove a section", Operation::RemoveSection } };
    for (const auto &[refusalName, refusal] : refusals) {
        for (const auto &[operationName, operation] : operations)
            QTest::addRow("%s: %s", refusalName, operationName) << refusal << operation;
    }
}

void tst_IniAccess::failedWriteKeepsOldFile()
{
    QFETCH(Refusal, refusal);
    QFETCH(Operation, operation);
    const QString directory = m_dir->filePath(QStringLiteral("catalogue"));
    const QString path = directory + QStringLiteral("/test.ini");
    const QString newPath = directory + QStringLiteral("/new.ini");
    const QByteArray before = gb(u"[CPU]\r\n价格=1\r\n[显卡]\r\n价格=2\r\n");
    QVERIFY(QDir().mkdir(directory));
    QVERIFY(writeBytes(path, before));

    switch (refusal) {
    case Refusal::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    // Read and execute permission on the directory keeps test.ini readable but lets nothing new be
    // created in it.
    case Refusal::ReadOnlyDirectory:
        QVERIFY(QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        break;
    case Refusal::UnreadableFile:
        // Write permission only: the file can be written but not read.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        break;
    }
    auto unprivileged = std::make_unique<UnprivilegedFileAccess>(QStringList { m_dir->path(), directory, path });
    // where permission bits still do not hold for this user, the refusal cannot happen
    QFile probe(refusal == Refusal::ReadOnlyDirectory ? newPath : path);
    // ReadWrite with Append opens without truncating, so a probe that succeeds leaves test.ini's
    // bytes intact. For the read-only directory the probe tries to create new.ini.
    const bool enforced = refusal == Refusal::UnreadableFile ? !probe.open(QIODevice::ReadOnly)
                                                             : !probe.open(QIODevice::ReadWrite | QIODevice::Append);
    probe.close();
    // A probe that was not refused may have created new.ini, which would spoil the directory
    // listing at the end.
    QFile::remove(newPath);
    if (!enforced) {
        // The directory is made writable again, so the temporary directory can be removed after
        // the skip.
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("permission bits are not enforced for this user");
    }

    const bool written = apply(operation, path);
    // A new file in the same directory shows which refusals also stop creating files. Only the
    // read-only directory does.
    const bool created = WriteIniKey(newPath, QStringLiteral("显卡"), QStringLiteral("价格"), QStringLiteral("1"));
    // Root comes back before permissions are restored, since the restored modes must let readBytes
    // and the directory cleanup work.
    unprivileged.reset();

    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(!written);
    QCOMPARE(created, refusal != Refusal::ReadOnlyDirectory);
    QCOMPARE(readBytes(path), before);
    const QStringList files = created ? QStringList { QStringLiteral("new.ini"), QStringLiteral("test.ini") }
                                      : QStringList { QStringLiteral("test.ini") };
    // Besides test.ini only new.ini may exist, and only when it could be created, so no temporary
    // file is left.
    QCOMPARE(fileNames(directory), files);
}

// A disk that fills up during the write: the file-size limit fails the write even for root.
void tst_IniAccess::fullDiskKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QByteArray before = gb(u"[CPU]\r\n价格=1\r\n[显卡]\r\n价格=2\r\n");
    for (int i = 0; i < 200; ++i)
        before += gb(QStringLiteral("[显卡%1]\r\n价格=%1\r\n").arg(i));
    putFile(before);

    QList<bool> written;
    {
        // FullDisk is held only while the four writes run. The results are collected and checked
        // once it is gone.
        const FullDisk full;
        QVERIFY(full.isFull());
        for (const Operation operation :
             { Operation::ChangeKey, Operation::AddKey, Operation::AddSection, Operation::RemoveSection })
            written.append(apply(operation, filePath()));
    }

    // All four operations must fail, leaving the old bytes and no extra file.
    QCOMPARE(written, QList<bool>(4, false));
    QCOMPARE(readBytes(filePath()), before);
    QCOMPARE(fileNames(m_dir->path()), QStringList { QStringLiteral("test.ini") });
#else
    QSKIP("needs a POSIX file-size limit");
#endif
}

void tst_IniAccess::readSeesChangeSinceLastRead_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("aged"); // the file was written well before it was first read

    // Four changes, once on an aged file and once on a fresh one, give eight rows.
    for (const bool aged : { false, true }) {
        const char *const age = aged ? "written long ago" : "written a moment ago";
        QTest::addRow("%s, rewritten in place at the same size", age) << Change::InPlaceSameSize << aged;
        QTest::addRow("%s, rewritten in place at the same size and modification time", age)
            << Change::InPlaceSameSizeAndTimes << aged;
        QTest::addRow("%s, replaced by a file of the same size and modification time", age)
            << Change::ReplacedBySameSizeAndTimes << aged;
        QTest::addRow("%s, removed", age) << Change::Removed << aged;
    }
}

// Reads reuse the parse of an unchanged file: a change made a moment after a read must still show in the next.
void tst_IniAccess::readSeesChangeSinceLastRead()
{
    QFETCH(Change, change);
    QFETCH(bool, aged);
    // Aged rows use the file initTestCase made for their Change value. Each aged file serves
    // exactly one row.
    const QString path = aged ? m_agedDir.filePath(QString::number(int(change))) : filePath();
    if (!aged) {
        QVERIFY(writeBytes(path, cpuFile));
        // The fresh file gets roundTime too, so a change that sets roundTime again leaves the same
        // modification time the read saw.
        QVERIFY(setModificationTime(path, roundTime));
    }
    const QString key = QStringLiteral("必选");
    // Both the listing and a key are read before the change, so the change has to undo whatever a
    // previous read kept.
    QCOMPARE(ListIniSections(path), QStringList { QStringLiteral("CPU") });
    QCOMPARE(ReadIniKey(path, QStringLiteral("CPU"), key), QStringLiteral("真"));

    QVERIFY(makeChange(change, path, gpuFile));

    const bool removed = change == Change::Removed;
    QCOMPARE(ListIniSections(path), removed ? QStringList() : QStringList { QStringLiteral("GPU") });
    // With no default passed, a key that is missing, in a removed or replaced file, reads as an
    // empty string.
    QCOMPARE(ReadIniKey(path, QStringLiteral("CPU"), key), QString());
    QCOMPARE(ReadIniKey(path, QStringLiteral("GPU"), key), removed ? QString() : QStringLiteral("假"));
}

void tst_IniAccess::keyOfSections_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("each section with its value")
        << gb(u"[CPU]\r\n必选=真\r\n[主板]\r\n必选=假\r\n");
    QTest::newRow("a section twice: the first value in file order")
        << gb(u"[CPU]\r\n价格=1\r\n[主板]\r\n必选=假\r\n[CPU]\r\n必选=真\r\n必选=假\r\n");
    QTest::newRow("missing keys, an empty name, keys above the first section")
        << gb(u"必选=真\r\n[]\r\n必选=真\r\n[CPU]\r\n;必选=真\r\n[内存]\r\n 必选 = 真 \r\n");
    QTest::newRow("missing file") << noFile;
}

// The one-read listing of the sheet's rebuild gives what a listing and a read per section give.
void tst_IniAccess::keyOfSections()
{
    QFETCH(QByteArray, file);
    putFile(file);
    const QString key = QStringLiteral("必选");
    const QString unset = QStringLiteral("无");

    // The expected pairs come from one listing plus one ReadIniKey per section. Duplicates,
    // missing keys and the empty name therefore follow the same rules as those calls.
    QList<std::pair<QString, QString>> expected;
    for (const QString &section : ListIniSections(filePath()))
        expected.append({ section, ReadIniKey(filePath(), section, key, unset) });
    QCOMPARE(ReadIniKeyOfSections(filePath(), key, unset), expected);
}

// Another program in the middle of a write: the write waits a short time, then fails with a reason and
// changes nothing.
void tst_IniAccess::heldLockFailsTheWrite()
{
    const QByteArray before("[a]\r\nk=1\r\n");
    putFile(before);
    // Locked by this running test process, so the lock belongs to a living program and cannot be
    // taken over.
    QLockFile other(filePath() + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));

    QString reason;
    // The write waits for the lock, up to heldLockWaitMs, then fails with a reason. The removal
    // fails the same way.
    QVERIFY(!WriteIniKey(filePath(), QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"), &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!RemoveIniSection(filePath(), QStringLiteral("a")));
    QCOMPARE(readBytes(filePath()), before);

    // Once the lock is released, the write succeeds, and neither lock file stays behind.
    other.unlock();
    QVERIFY(WriteIniKey(filePath(), QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2")));
    QCOMPARE(fileNames(m_dir->path()), QStringList { QStringLiteral("test.ini") });
}

void tst_IniAccess::lockLeftByAKilledWriterIsTakenOverAtOnce_data()
{
    QTest::addColumn<bool>("ownerWritten"); // else the lock file is empty
    QTest::addColumn<bool>("removalLock");  // QLockFile's "<lock>.rmlock", empty, beside it

    QTest::newRow("lock of a dead owner") << true << false;
    QTest::newRow("empty lock: killed before it wrote its owner") << false << false;
    QTest::newRow("lock of a dead owner beside an empty removal lock") << true << true;
    QTest::newRow("empty lock beside an empty removal lock") << false << true;
}

// A writer killed while it held the lock, or while it took over a dead writer's lock, leaves lock files
// behind: the next write takes them over at once, long before a held lock would fail it, and leaves
// none of them.
void tst_IniAccess::lockLeftByAKilledWriterIsTakenOverAtOnce()
{
    QFETCH(bool, ownerWritten);
    QFETCH(bool, removalLock);
    const QString lock = filePath() + QStringLiteral(".lock");
    QByteArray owner;
    if (ownerWritten) {
        // "true" exits at once, so its process id names a program that is no longer running.
        QProcess dead;
        dead.start(QStringLiteral("true"), {});
        QVERIFY(dead.waitForStarted());
        const qint64 pid = dead.processId();
        QVERIFY(dead.waitForFinished());
        // Process id, program name and host name, one per line, as the lock file of a writer on
        // this machine would hold them.
        owner = QByteArray::number(pid) + QByteArrayLiteral("\ntrue\n") + QSysInfo::machineHostName().toUtf8() + '\n';
    }
    QVERIFY(writeBytes(lock, owner));
    if (removalLock) {
        // left a moment ago
        QVERIFY(writeBytes(lock + QStringLiteral(".rmlock"), QByteArray()));
        // Dated a second back, so the removal lock looks just left behind, not old.
        QVERIFY(setModificationTime(lock + QStringLiteral(".rmlock"), QDateTime::currentDateTime().addSecs(-1)));
    }

    QElapsedTimer timer;
    timer.start();
    QString reason;
    QVERIFY2(WriteIniKey(filePath(), QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1"), &reason),
             qPrintable(reason));
    // Under 1000 ms, far shorter than the wait for a held lock.
    QVERIFY2(timer.elapsed() < heldLockWaitMs / 2, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
    QCOMPARE(readBytes(filePath()), QByteArray("[a]\r\nk=1\r\n"));
    // The lock and any removal lock are gone afterwards.
    QCOMPARE(fileNames(m_dir->path()), QStringList { QStringLiteral("test.ini") });
}

void tst_IniAccess::lockPathThatCannotBeALock_data()
{
    QTest::addColumn<QString>("kind");
    // Three things no writer creates: a directory, a FIFO and a link that points nowhere.
    for (const char *kind : { "directory", "FIFO", "link to nowhere" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Something that no writer makes, where the lock goes, is never taken for another program's lock, nor
// removed: the write fails at once and names it.
void tst_IniAccess::lockPathThatCannotBeALock()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    const QByteArray before("[a]\r\nk=1\r\n");
    putFile(before);
    const QString lock = filePath() + QStringLiteral(".lock");
    if (kind == u"directory")
        QVERIFY(QDir().mkdir(lock));
    else if (kind == u"FIFO")
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), lock));
    // Taken before the write, so the final comparison shows nothing was removed or added.
    const QStringList names = fileNames(m_dir->path());

    QElapsedTimer timer;
    timer.start();
    QString reason;
    QVERIFY(!WriteIniKey(filePath(), QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"), &reason));
    // The failure must come at once, not after the wait for a held lock.
    QVERIFY2(timer.elapsed() < heldLockWaitMs / 2, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
    // The reason must be exactly the one ReasonText gives for this path. The removal below must
    // report the same reason.
    QCOMPARE(reason, ReasonText::LockPathIsNotAFile(lock));
    QVERIFY(!RemoveIniSection(filePath(), QStringLiteral("a"), &reason));
    QCOMPARE(reason, ReasonText::LockPathIsNotAFile(lock));
    QCOMPARE(readBytes(filePath()), before);
    QCOMPARE(fileNames(m_dir->path()), names);
#else
    QSKIP("FIFOs are POSIX");
#endif
}

void tst_IniAccess::unchangedWriteLeavesReadOnlyFileAlone_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("a key set to the value it has") << Operation::ChangeKey;
    QTest::newRow("a section removed that is not there") << Operation::RemoveSection;
}

// A write that would leave the file as it is succeeds without rewriting it, even where the file is
// read-only: the same file, untouched.
void tst_IniAccess::unchangedWriteLeavesReadOnlyFileAlone()
{
#ifdef Q_OS_UNIX
    QFETCH(Operation, operation);
    const QByteArray before = gb(u"[CPU]\r\n价格=1\r\n");
    putFile(before);
    // The time is set before write permission goes, because setModificationTime opens the file for
    // writing.
    QVERIFY(setModificationTime(filePath(), roundTime));
    // Root can write even a read-only file. The inode and time checks below still catch a rewrite
    // that permissions would not stop.
    QVERIFY(QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    struct stat old {};
    QCOMPARE(::stat(QFile::encodeName(filePath()).constData(), &old), 0);

    const bool written = operation == Operation::ChangeKey
        ? WriteIniKey(filePath(), QStringLiteral("CPU"), QStringLiteral("价格"), QStringLiteral("1"))
        : RemoveIniSection(filePath(), QStringLiteral("显卡"));

    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(filePath()).constData(), &now), 0);
    QVERIFY(written);
    // The same inode rules out a replacement file, and the unchanged roundTime rules out a write
    // in place.
    QCOMPARE(now.st_ino, old.st_ino);
    QCOMPARE(QFileInfo(filePath()).lastModified(), roundTime);
    QCOMPARE(readBytes(filePath()), before);
    QCOMPARE(fileNames(m_dir->path()), QStringList { QStringLiteral("test.ini") });
#else
    QSKIP("needs inode numbers");
#endif
}

void tst_IniAccess::leftoverTemporaryFilesAreRemoved_data()
{
    QTest::addColumn<QString>("name"); // of the shop's file, or of the file the writer was writing
    QTest::addColumn<bool>("byWriter");
    QTest::addColumn<bool>("permissionsGiven"); // the writer was killed just before the file took its place
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");

    // Names the shop gives its own files. None of them carries the writer's mark, so none may be
    // removed, whatever the name looks like.
    QTest::newRow("the shop's fenlei.ini.backup") << "fenlei.ini.backup" << false << false << 120 << false;
    QTest::newRow("the shop's CPU.ini.202612") << "CPU.ini.202612" << false << false << 120 << false;
    QTest::newRow("the shop's CPU.ini.abcdef") << "CPU.ini.abcdef" << false << false << 120 << false;
    QTest::newRow("the shop's file named like a temporary file") << "CPU.ini.~vzAb3" << false << false << 120 << false;
    QTest::newRow("a killed write's temporary file") << "CPU.ini" << true << false << 120 << true;
    QTest::newRow("a killed write's temporary file, given its permissions") << "显卡.ini" << true << true << 120 << true;
    // A temporary file with a fresh modification time counts as a write still at work.
    QTest::newRow("the temporary file of a write at work") << "CPU.ini" << true << false << 0 << false;
}

// At start only what a killed write left goes, told by the writer's mark, never by the look of a name:
// the shop's files stay, and so does the temporary file of a write still at work elsewhere.
void tst_IniAccess::leftoverTemporaryFilesAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, byWriter);
    QFETCH(bool, permissionsGiven);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-ageSeconds);
    const QByteArray bytes = gb(u"[CPU]\r\n价格=1\r\n");
    QString path = m_dir->filePath(name);
    if (byWriter) {
        // The writer creates its own temporary file for the given file name. Its real name is in
        // temporary.path, which the later existence check uses.
        const WriteTemporaryFile temporary = CreateWriteTemporaryFile(path);
        QVERIFY(temporary.file);
        QCOMPARE(temporary.file->write(bytes), bytes.size());
        if (permissionsGiven)
            QCOMPARE(::fchmod(temporary.file->handle(), 0644), 0);
        // The age is set on the open file, because the write above has just moved its time.
        QVERIFY(temporary.file->setFileTime(modified, QFileDevice::FileModificationTime));
        path = temporary.path;
    } else {
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(setModificationTime(path, modified));
    }

    // The count of removed files must be 1 or 0, matching whether this file was the one removed.
    QCOMPARE(RemoveLeftoverIniFiles(m_dir->path()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !removed);
}

// Runs the private slots of the class in order with a QCoreApplication: initTestCase() once first,
// and init() before every test row.
QTEST_GUILESS_MAIN(tst_IniAccess)
#include "tst_ini_access.moc"
