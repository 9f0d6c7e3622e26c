#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "clerks_words.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "ini_access.h"
#include "sheet_file.h"
#include "unwritable_directory.h"

using namespace FileBytes;

namespace {

// The two writers of the program, which replace their files through the same routine.
enum class Writer { Catalogue, Sheet };

// What stands in the way of a write.
enum class Obstacle { FullDisk, UnwritableDirectory, ParentIsAFile, DirectoryInPlace, LinkLoop, DanglingLink };

SheetContent sheetOf(const QString &text)
{
    SheetContent sheet;
    sheet.rows = { { text } };
    sheet.columns = { {} };
    return sheet;
}

// Writes the text (the catalogue as a price, the sheet as its one cell), or gives the reason.
bool write(Writer writer, const QString &path, const QString &text, QString &reason)
{
    if (writer == Writer::Catalogue)
        return WriteIniKey(path, QStringLiteral("显卡"), QStringLiteral("价格"), text, &reason);
    return SheetFile::write(path, sheetOf(text), reason);
}

// What a reader gives back of the file: the price or the cell, nothing when it refuses the file.
std::optional<QString> read(Writer writer, const QString &path)
{
    if (writer == Writer::Catalogue) {
        if (!IniFileProblem(path).isEmpty())
            return std::nullopt;
        return ReadIniKey(path, QStringLiteral("显卡"), QStringLiteral("价格"));
    }
    QString error;
    const std::optional<SheetContent> sheet = SheetFile::read(path, error);
    if (!sheet)
        return std::nullopt;
    return sheet->rows.value(0).value(0);
}

// A reason as the clerk reads it below the message that names the file: no path of its own.
bool inClerksWords(const QString &reason, const QString &directory)
{
    return ClerksWords::inClerksWords(reason) && !reason.contains(directory);
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                     QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Obstacle)

class tst_FileAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void writesThroughLinks_data();
    void writesThroughLinks();
    void readsOnlyRegularFilesWithinLimit_data();
    void readsOnlyRegularFilesWithinLimit();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// The system's texts in English, as on most shops' machines: none of them may reach the clerk.
void tst_FileAccess::initTestCase()
{
    ClerksWords::useEnglishSystemTexts();
}

void tst_FileAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FileAccess::failedWriteKeepsEverything_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Obstacle>("obstacle");

    const std::pair<const char *, Writer> writers[] = { { "catalogue", Writer::Catalogue }, { "sheet", Writer::Sheet } };
    const std::pair<const char *, Obstacle> obstacles[] = {
        { "disk full", Obstacle::FullDisk },
        { "unwritable directory", Obstacle::UnwritableDirectory },
        { "parent is a file", Obstacle::ParentIsAFile },
        { "directory in the file's place", Obstacle::DirectoryInPlace },
        { "link in a loop", Obstacle::LinkLoop },
        { "link to nothing", Obstacle::DanglingLink },
    };
    for (const auto &[writerName, writer] : writers) {
        for (const auto &[obstacleName, obstacle] : obstacles)
            QTest::addRow("%s: %s", writerName, obstacleName) << writer << obstacle;
    }
}

// The write fails with a reason, and every file and link stays as it was, no temporary file left.
void tst_FileAccess::failedWriteKeepsEverything()
{
    QFETCH(Writer, writer);
    QFETCH(Obstacle, obstacle);
    QString reason;
    QVERIFY(write(writer, path(QStringLiteral("old")), QStringLiteral("1"), reason));
    QString target = path(QStringLiteral("old"));
    std::unique_ptr<UnwritableDirectory> unwritable;
    switch (obstacle) {
    case Obstacle::FullDisk:
    case Obstacle::UnwritableDirectory:
        break;
    case Obstacle::ParentIsAFile:
        target = path(QStringLiteral("old/new"));
        break;
    case Obstacle::DirectoryInPlace:
        target = path(QStringLiteral("folder"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        break;
    case Obstacle::LinkLoop:
        target = path(QStringLiteral("a"));
        QVERIFY(QFile::link(path(QStringLiteral("b")), path(QStringLiteral("a"))));
        QVERIFY(QFile::link(path(QStringLiteral("a")), path(QStringLiteral("b"))));
        break;
    case Obstacle::DanglingLink:
        target = path(QStringLiteral("link"));
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")), target));
        break;
    }
    const auto files = snapshot(m_dir->path());
    const QStringList names = entries(m_dir->path());
    const QString longText(4000, u'9');

    bool written = false;
    if (obstacle == Obstacle::UnwritableDirectory) {
        unwritable = std::make_unique<UnwritableDirectory>(m_dir->path());
        if (!unwritable->isUnwritable())
            QSKIP("this file system cannot make a directory unwritable");
        written = write(writer, target, longText, reason);
        unwritable.reset();
    } else if (obstacle == Obstacle::FullDisk) {
#ifdef Q_OS_UNIX
        const FullDisk full;
        QVERIFY(full.isFull());
        written = write(writer, target, longText, reason);
#else
        QSKIP("needs a POSIX file-size limit");
#endif
    } else {
        written = write(writer, target, longText, reason);
    }

    QVERIFY(!written);
    QVERIFY2(inClerksWords(reason, m_dir->path()), qPrintable(reason));
    QCOMPARE(snapshot(m_dir->path()), files);
    QCOMPARE(entries(m_dir->path()), names);
    QCOMPARE(read(writer, path(QStringLiteral("old"))), QStringLiteral("1"));
}

void tst_FileAccess::writesThroughLinks_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("catalogue") << Writer::Catalogue;
    QTest::newRow("sheet") << Writer::Sheet;
}

// A link to a file, and a link to that link: the file they lead to is replaced, both stay links.
void tst_FileAccess::writesThroughLinks()
{
    QFETCH(Writer, writer);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString file = path(QStringLiteral("real/file"));
    QString reason;
    QVERIFY(write(writer, file, QStringLiteral("1"), reason));
    QVERIFY(QFile::link(file, path(QStringLiteral("link"))));
    QVERIFY(QFile::link(path(QStringLiteral("link")), path(QStringLiteral("linkToLink"))));

    QVERIFY2(write(writer, path(QStringLiteral("linkToLink")), QStringLiteral("2"), reason), qPrintable(reason));

    QVERIFY(QFileInfo(path(QStringLiteral("link"))).isSymLink());
    QVERIFY(QFileInfo(path(QStringLiteral("linkToLink"))).isSymLink());
    QCOMPARE(read(writer, file), QStringLiteral("2"));
    QCOMPARE(read(writer, path(QStringLiteral("linkToLink"))), QStringLiteral("2"));
    QCOMPARE(entries(path(QStringLiteral("real"))), QStringList { QStringLiteral("file") });
}

void tst_FileAccess::readsOnlyRegularFilesWithinLimit_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("kind");

    for (const auto &[writerName, writer] :
         { std::pair { "catalogue", Writer::Catalogue }, std::pair { "sheet", Writer::Sheet } }) {
        for (const char *kind : { "FIFO", "link to /dev/zero", "directory", "file beyond the limit", "link in a loop" })
            QTest::addRow("%s: %s", writerName, kind) << writer << QString::fromLatin1(kind);
    }
}

// Nothing but a regular file within the limit is read: a FIFO would block the program in open(), a
// device or a huge file would be read without end. Each is refused at once, and a write refuses to
// replace what it could not read.
void tst_FileAccess::readsOnlyRegularFilesWithinLimit()
{
#ifdef Q_OS_UNIX
    QFETCH(Writer, writer);
    QFETCH(QString, kind);
    const QString target = path(QStringLiteral("file"));
    if (kind == u"FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (kind == u"link to /dev/zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), target));
    } else if (kind == u"directory") {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("file")));
    } else if (kind == u"file beyond the limit") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize((writer == Writer::Catalogue ? MaxIniFileSize : SheetFile::MaxFileSize) + 1));
    } else {
        QVERIFY(QFile::link(path(QStringLiteral("other")), target));
        QVERIFY(QFile::link(target, path(QStringLiteral("other"))));
    }
    const QStringList names = entries(m_dir->path());

    QCOMPARE(read(writer, target), std::nullopt);
    if (writer == Writer::Catalogue) {
        QVERIFY2(inClerksWords(IniFileProblem(target), m_dir->path()), qPrintable(IniFileProblem(target)));
        QCOMPARE(ListIniSections(target), QStringList());
        QCOMPARE(ReadIniKey(target, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("默认")),
                 QStringLiteral("默认"));
        QString reason;
        QVERIFY(!WriteIniKey(target, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1"), &reason));
        QVERIFY2(inClerksWords(reason, m_dir->path()), qPrintable(reason));
        QVERIFY(!RemoveIniSection(target, QStringLiteral("a"), &reason));
        QVERIFY2(inClerksWords(reason, m_dir->path()), qPrintable(reason));
    }
    QCOMPARE(entries(m_dir->path()), names);
#else
    QSKIP("FIFOs and /dev/zero are POSIX");
#endif
}

QTEST_GUILESS_MAIN(tst_FileAccess)
#include "tst_file_access.moc"
