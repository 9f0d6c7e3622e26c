/*
 * Tests the catalogue's file layer: the paths built from the program directory, the category
 * file's 必选 value read as a kind, item prices read and written, which category names may address a
 * file, and which files a read refuses and why. Every test function gets a fresh temporary
 * directory from init(), with the program directory one level inside, and writes its files as raw
 * bytes through FileBytes so that results can be compared byte for byte. CategoryFile and ItemFile
 * are built over the shared ProgramPaths and work only through the files on disk, so each check
 * reads what earlier writes left there.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "category_file.h"
#include "file_bytes.h"
#include "ini_access.h"
#include "item_file.h"
#include "program_paths.h"
#include "reason_texts.h"

using namespace FileBytes;
using namespace Qt::StringLiterals;

class tst_CatalogueFiles : public QObject
{
    Q_OBJECT

private slots:
    // Run by QTest before every test function and every data row, so each starts with an empty
    // directory.
    void init();

    void fillProgramPaths_data();
    void fillProgramPaths();
    void itemFilePath();
    void categoryKind_data();
    void categoryKind();
    void writeCategoryKind();
    void firstCategoryCreatesFile();
    void removeCategoryKeepsItemFile();
    void emptyNamesAreIgnored();
    void itemPrice_data();
    void itemPrice();
    void writeItemPrice();
    void categoryNames_data();
    void categoryNames();
    void unreadableFilesAreNamed();
    void unreadableFileReasons_data();
    void unreadableFileReasons();

private:
    QString categoryFile() const { return m_paths.categoryFilePath; }

    // Replaced by init(); dropping the old one removes its directory and whatever the previous row
    // wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramPaths m_paths;
};

void tst_CatalogueFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // the program directory sits one level down, so that a test can see files beside it
    const QString programDirectory = m_dir->filePath(QStringLiteral("装机单"));
    QVERIFY(QDir().mkdir(programDirectory));
    // A fresh ProgramPaths, so nothing filled for an earlier row carries over.
    m_paths = ProgramPaths();
    m_paths.FillProgramPaths(QDir::toNativeSeparators(programDirectory));
}

void tst_CatalogueFiles::fillProgramPaths_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("programDirectory");

    const QString separator = QDir::separator();
    const QString directory = QDir::toNativeSeparators(QStringLiteral("/opt/装机单"));
    // Example: "/opt/装机单" becomes "/opt/装机单/"; a name already ending in the separator stays as it
    // is, and the root directory stays one separator.
    QTest::newRow("separator appended") << directory << directory + separator;
    QTest::newRow("separator not doubled") << directory + separator << directory + separator;
    QTest::newRow("root directory") << separator << separator;
}

void tst_CatalogueFiles::fillProgramPaths()
{
    QFETCH(QString, directory);
    QFETCH(QString, programDirectory);
    ProgramPaths paths;

    paths.FillProgramPaths(directory);

    QCOMPARE(paths.programDirectory, programDirectory);
    // The category file's name is appended straight to the directory, which works only because
    // programDirectory ends in a separator.
    QCOMPARE(paths.categoryFilePath, programDirectory + QStringLiteral("fenlei.ini"));
}

void tst_CatalogueFiles::itemFilePath()
{
    const QString directory = m_paths.programDirectory;
    // The path is built as given: blanks around the name stay in the file name, and the empty name
    // gives a file named ".ini" alone.
    QCOMPARE(m_paths.ItemFilePath(QStringLiteral("显卡")), directory + QStringLiteral("显卡.ini"));
    QCOMPARE(m_paths.ItemFilePath(QStringLiteral(" 显卡 ")), directory + QStringLiteral(" 显卡 .ini"));
    QCOMPARE(m_paths.ItemFilePath(QString()), directory + QStringLiteral(".ini"));
}

void tst_CatalogueFiles::categoryKind_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("basic"); // of category "CPU"

    // The key is trimmed but the value must be exactly 真: the rows below with a blank, a quote, a
    // doubled 真 or another word all read as optional.
    QTest::newRow("真") << gb(u"[CPU]\r\n必选=真\r\n") << true;
    // The bytes are given literally rather than through gb(), so the reader is checked against
    // bytes made outside this test's encoder.
    QTest::newRow("真 in GBK bytes") << QByteArray("[CPU]\r\n\xb1\xd8\xd1\xa1=\xd5\xe6\r\n") << true;
    QTest::newRow("blanks around the key only") << gb(u"[CPU]\r\n 必选 =真\r\n") << true;
    QTest::newRow("blank after 真") << gb(u"[CPU]\r\n必选=真 \r\n") << false;
    QTest::newRow("blank before 真") << gb(u"[CPU]\r\n必选= 真\r\n") << false;
    QTest::newRow("假") << gb(u"[CPU]\r\n必选=假\r\n") << false;
    QTest::newRow("真 twice") << gb(u"[CPU]\r\n必选=真真\r\n") << false;
    QTest::newRow("ideographic blank after 真") << gb(u"[CPU]\r\n必选=真　\r\n") << false;
    QTest::newRow("quoted 真") << gb(u"[CPU]\r\n必选=\"真\"\r\n") << false;
    QTest::newRow("TRUE") << gb(u"[CPU]\r\n必选=TRUE\r\n") << false;
    QTest::newRow("empty value") << gb(u"[CPU]\r\n必选=\r\n") << false;
    QTest::newRow("missing key") << gb(u"[CPU]\r\n价格=真\r\n") << false;
    // The key must be inside the [CPU] section itself, and the section name matches with its
    // letter case.
    QTest::newRow("key in another section") << gb(u"[CPU]\r\n[主板]\r\n必选=真\r\n") << false;
    QTest::newRow("other letter case") << gb(u"[cpu]\r\n必选=真\r\n") << false;
    // noFile is a null array, which categoryKind takes as "write nothing": the file stays missing
    // and reads as optional.
    QTest::newRow("missing file") << noFile << false;
}

void tst_CatalogueFiles::categoryKind()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, basic);
    // Only a null array skips the write; an empty array would still create an empty file.
    if (!file.isNull())
        QVERIFY(writeBytes(categoryFile(), file));

    const CategoryKind expected = basic ? CategoryKind::Basic : CategoryKind::Optional;
    QCOMPARE(CategoryFile(m_paths).ReadCategoryKind(QStringLiteral("CPU")), expected);
    // the sheet's one-read listing agrees
    for (const CategoryFile::Category &category : CategoryFile(m_paths).ListCategoriesWithKinds()) {
        if (category.name == u"CPU")
            QCOMPARE(category.kind, expected);
    }
}

// Re-kinding changes one value and nothing else; a new category goes to the end.
void tst_CatalogueFiles::writeCategoryKind()
{
    // [内存] holds no 必选 key yet, so writing its kind has to add the line within that section.
    QVERIFY(writeBytes(categoryFile(), gb(u"[CPU]\r\n必选=真\r\n[主板]\r\n必选=假\r\n[内存]\r\n")));
    const CategoryFile categories(m_paths);

    QVERIFY(categories.WriteCategoryKind(QStringLiteral("主板"), CategoryKind::Basic));
    QVERIFY(categories.WriteCategoryKind(QStringLiteral("内存"), CategoryKind::Basic));
    QVERIFY(categories.WriteCategoryKind(QStringLiteral("CPU"), CategoryKind::Optional));
    QVERIFY(categories.WriteCategoryKind(QStringLiteral("显卡"), CategoryKind::Optional));

    // The order of the writes does not matter: each section keeps its place, 内存 gains its line
    // inside its section, and 显卡, new, goes after the last section.
    QCOMPARE(readBytes(categoryFile()),
             gb(u"[CPU]\r\n必选=假\r\n[主板]\r\n必选=真\r\n[内存]\r\n必选=真\r\n[显卡]\r\n必选=假\r\n"));
    QCOMPARE(categories.ListCategories(), (QStringList { QStringLiteral("CPU"), QStringLiteral("主板"),
                                                         QStringLiteral("内存"), QStringLiteral("显卡") }));
    QCOMPARE(categories.ReadCategoryKind(QStringLiteral("主板")), CategoryKind::Basic);
    QCOMPARE(categories.ReadCategoryKind(QStringLiteral("CPU")), CategoryKind::Optional);
}

void tst_CatalogueFiles::firstCategoryCreatesFile()
{
    const CategoryFile categories(m_paths);
    // A missing category file lists as empty, not as an error.
    QCOMPARE(categories.ListCategories(), QStringList());

    QVERIFY(categories.WriteCategoryKind(QStringLiteral("显卡"), CategoryKind::Basic));

    // The first write creates the file, written with CRLF line ends like the others.
    QCOMPARE(readBytes(categoryFile()), QByteArray("[\xcf\xd4\xbf\xa8]\r\n\xb1\xd8\xd1\xa1=\xd5\xe6\r\n"));
    QCOMPARE(categories.ListCategories(), QStringList { QStringLiteral("显卡") });
}

void tst_CatalogueFiles::removeCategoryKeepsItemFile()
{
    QVERIFY(writeBytes(categoryFile(), gb(u"[CPU]\r\n必选=真\r\n[显卡]\r\n必选=真\r\n[内存]\r\n必选=假\r\n")));
    const QByteArray items = gb(u"[GTX 1650]\r\n价格=899\r\n[RTX 3060]\r\n价格=2199\r\n");
    const QString itemPath = m_paths.ItemFilePath(QStringLiteral("显卡"));
    QVERIFY(writeBytes(itemPath, items));
    const CategoryFile categories(m_paths);

    // Removing a category touches only the category file; the item file stays where it is.
    QVERIFY(categories.RemoveCategory(QStringLiteral("显卡")));

    QCOMPARE(readBytes(categoryFile()), gb(u"[CPU]\r\n必选=真\r\n[内存]\r\n必选=假\r\n"));
    QCOMPARE(readBytes(itemPath), items);

    // saved again, the category has its old items back
    QVERIFY(categories.WriteCategoryKind(QStringLiteral("显卡"), CategoryKind::Optional));
    // The re-added category goes to the end, not back to its old place.
    QCOMPARE(categories.ListCategories(),
             (QStringList { QStringLiteral("CPU"), QStringLiteral("内存"), QStringLiteral("显卡") }));
    QCOMPARE(ItemFile(m_paths, QStringLiteral("显卡")).ListItems(),
             (QStringList { QStringLiteral("GTX 1650"), QStringLiteral("RTX 3060") }));
}

// A window with nothing selected passes the empty name on: it must neither see nor touch "[]".
void tst_CatalogueFiles::emptyNamesAreIgnored()
{
    // Both files hold a section named "[]" that an empty name would address if it were not
    // refused.
    const QByteArray categoryBytes = gb(u"[]\r\n必选=真\r\n[CPU]\r\n必选=真\r\n");
    const QByteArray itemBytes = gb(u"[]\r\n价格=1\r\n[i5-12400]\r\n价格=1299\r\n");
    QVERIFY(writeBytes(categoryFile(), categoryBytes));
    QVERIFY(writeBytes(m_paths.ItemFilePath(QStringLiteral("CPU")), itemBytes));
    const CategoryFile categories(m_paths);
    const ItemFile items(m_paths, QStringLiteral("CPU"));

    QCOMPARE(categories.ListCategories(), QStringList { QStringLiteral("CPU") });
    const QList<CategoryFile::Category> listed = categories.ListCategoriesWithKinds();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().name, QStringLiteral("CPU"));
    // The empty name reads like a missing category: optional.
    QCOMPARE(categories.ReadCategoryKind(QString()), CategoryKind::Optional);
    QVERIFY(!categories.WriteCategoryKind(QString(), CategoryKind::Optional));
    QVERIFY(!categories.RemoveCategory(QString()));
    QCOMPARE(items.ListItems(), QStringList { QStringLiteral("i5-12400") });
    QCOMPARE(items.ReadItemPrice(QString()), QString());
    QVERIFY(!items.WriteItemPrice(QString(), QStringLiteral("5")));
    QVERIFY(!items.RemoveItem(QString()));

    // Neither file has changed by a single byte after the refused writes and removals.
    QCOMPARE(readBytes(categoryFile()), categoryBytes);
    QCOMPARE(readBytes(m_paths.ItemFilePath(QStringLiteral("CPU"))), itemBytes);
}

void tst_CatalogueFiles::itemPrice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("price");

    // One file for all rows, each row reading a different section; prices are text and are
    // returned without being parsed.
    const QByteArray file = gb(u"[i5-12400]\r\n价格=1299.5678\r\n[i3]\r\n价格=007.50\r\n[i7]\r\n价格=面议\r\n"
                               u"[i9]\r\n颜色=黑\r\n[赛扬]\r\n价格=\r\n");
    QTest::newRow("digits as stored") << file << "i5-12400" << "1299.5678";
    QTest::newRow("leading and trailing zeros kept") << file << "i3" << "007.50";
    QTest::newRow("text that is no number") << file << "i7" << "面议";
    // A missing key and an empty value both read as the empty string.
    QTest::newRow("missing key") << file << "i9" << "";
    QTest::newRow("empty price") << file << "赛扬" << "";
    QTest::newRow("no section 无") << file << "无" << "";
    QTest::newRow("missing file") << noFile << "i5-12400" << "";
}

void tst_CatalogueFiles::itemPrice()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, item);
    QFETCH(QString, price);
    if (!file.isNull())
        QVERIFY(writeBytes(m_paths.ItemFilePath(QStringLiteral("CPU")), file));

    const QString read = ItemFile(m_paths, QStringLiteral("CPU")).ReadItemPrice(item);
    QCOMPARE(read, price);
}

void tst_CatalogueFiles::writeItemPrice()
{
    // No item file exists yet: it lists as empty and the first write creates it.
    const ItemFile items(m_paths, QStringLiteral("显卡"));
    const QString path = m_paths.ItemFilePath(QStringLiteral("显卡"));
    QCOMPARE(items.ListItems(), QStringList());

    QVERIFY(items.WriteItemPrice(QStringLiteral("GTX 1650"), QStringLiteral("899")));
    QVERIFY(items.WriteItemPrice(QStringLiteral("RTX 3060 12G"), QStringLiteral("2199.00")));
    // Writing an existing item replaces its value where it stands; GTX 1650 stays first.
    QVERIFY(items.WriteItemPrice(QStringLiteral("GTX 1650"), QStringLiteral("849.9")));

    QCOMPARE(readBytes(path), gb(u"[GTX 1650]\r\n价格=849.9\r\n[RTX 3060 12G]\r\n价格=2199.00\r\n"));
    QCOMPARE(items.ListItems(), (QStringList { QStringLiteral("GTX 1650"), QStringLiteral("RTX 3060 12G") }));
    QCOMPARE(items.ReadItemPrice(QStringLiteral("RTX 3060 12G")), QStringLiteral("2199.00"));

    // Removing an item removes its section header and its lines, nothing else.
    QVERIFY(items.RemoveItem(QStringLiteral("GTX 1650")));
    QCOMPARE(readBytes(path), gb(u"[RTX 3060 12G]\r\n价格=2199.00\r\n"));
}

void tst_CatalogueFiles::categoryNames_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("usable");

    // Refused: path separators and dot names, characters that Windows file names cannot hold, the
    // category file's own base name in any letter case, and reserved device names, also with an
    // extension or a trailing blank.
    const char *const unusable[] = { "a/b",  "../outside", "a\\b", ".",    "..",     "a:b",  "a*b",   "a?b",
                                     "a\"b", "a<b",        "a>b",  "a|b",  "a\tb",   "fenlei", "FenLei", "CON",
                                     "com1", "LPT0",       "nul.x", "AUX ", "COM¹",   "CONOUT$" };
    for (const char *name : unusable)
        QTest::addRow("unusable %s", name) << QString::fromUtf8(name) << false;
    QTest::newRow("unusable control character") << QStringLiteral("a\x01b") << false;
    QTest::newRow("unusable blanks only") << QStringLiteral("   ") << false;
    QTest::newRow("unusable ideographic blanks only") << QStringLiteral("\u3000\u3000") << false;
    // the file name in UTF-8 with ".ini" and the 7 bytes of the name of the temporary file that a
    // write replaces it through in at most 255 bytes: the test writes the file twice
    QTest::newRow("usable 244 letters") << QString(244, u'a') << true;
    QTest::newRow("unusable 245 letters") << QString(245, u'a') << false;
    // Chinese characters take three bytes each in UTF-8: 81 × 3 + 4 + 7 = 254 bytes fits, 82 × 3 +
    // 4 + 7 = 257 does not; likewise 244 + 4 + 7 = 255 for letters, and 245 is one over.
    QTest::newRow("usable 81 Chinese characters") << QString(81, u'盘') << true;
    QTest::newRow("unusable 82 Chinese characters") << QString(82, u'盘') << false;

    // Close misses that must stay usable: CONSOLE and COM10 are not reserved names, "fenlei.bak"
    // is not the category file, and "..a" is not a dot name.
    const char *const usable[] = { "CPU", " 显卡 ", "无线网卡 (USB)", "CONSOLE", "COM10", "fenlei.bak", "..a" };
    for (const char *name : usable)
        QTest::addRow("usable %s", name) << QString::fromUtf8(name) << true;
}

// An unusable name addresses no file: it reads as empty even where a file of that name stands, and
// never writes or removes anything, neither the category file nor a file outside the program directory.
void tst_CatalogueFiles::categoryNames()
{
    QFETCH(QString, category);
    QFETCH(bool, usable);
    const QByteArray oldItems = gb(u"[旧]\r\n价格=1\r\n");
    const QByteArray categories = gb(u"[旧]\r\n必选=真\r\n");
    QVERIFY(writeBytes(categoryFile(), categories));
    // The file that "../outside" would address, one level above the program directory.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("outside.ini")), oldItems));
    // where the system allows it, the file that the name would address is there already
    const QString addressed = m_paths.ItemFilePath(category);
    // For names with a separator, such as "a/b", the subdirectory is made first; the file is
    // written only where it is not already there, as for "../outside".
    if (QDir().mkpath(QFileInfo(addressed).path()) && !QFile::exists(addressed))
        writeBytes(addressed, oldItems);
    // A snapshot of the whole temporary directory, so a write that escapes the program directory
    // shows up as well.
    const auto before = snapshot(m_dir->path());
    const ItemFile items(m_paths, category);

    QCOMPARE(ItemFile::IsUsableCategoryName(category), usable);
    // A usable name reads the existing file and appends the new item after its old one, leaving
    // the category file as it was.
    if (usable) {
        QCOMPARE(items.ListItems(), QStringList { QStringLiteral("旧") });
        QVERIFY(items.WriteItemPrice(QStringLiteral("新"), QStringLiteral("2")));
        QCOMPARE(readBytes(addressed), oldItems + gb(u"[新]\r\n价格=2\r\n"));
        QCOMPARE(readBytes(categoryFile()), categories);
        return;
    }
    QCOMPARE(items.ListItems(), QStringList());
    QCOMPARE(items.ReadItemPrice(QStringLiteral("旧")), QString());
    QVERIFY(!items.WriteItemPrice(QStringLiteral("新"), QStringLiteral("1")));
    QVERIFY(!items.WriteItemPrice(QStringLiteral("旧"), QStringLiteral("2")));
    QVERIFY(!items.RemoveItem(QStringLiteral("旧")));
    // After every refused call the whole tree, file names and bytes, is as before.
    QCOMPARE(snapshot(m_dir->path()), before);
}

// A FIFO or a device in a catalogue file's place reads as empty at once; the start-up names it.
void tst_CatalogueFiles::unreadableFilesAreNamed()
{
#ifdef Q_OS_UNIX
    // Four categories, each of whose item files stands for a different case; 内存's is a plain
    // readable file.
    QVERIFY(writeBytes(categoryFile(),
                       gb(u"[CPU]\r\n必选=真\r\n[显卡]\r\n必选=真\r\n[内存]\r\n必选=假\r\n[主板]\r\n必选=真\r\n")));
    QVERIFY(writeBytes(m_paths.ItemFilePath(QStringLiteral("内存")), gb(u"[金士顿]\r\n价格=1\r\n")));
    QCOMPARE(::mkfifo(QFile::encodeName(m_paths.ItemFilePath(QStringLiteral("CPU"))).constData(), 0600), 0);
    // A link to a device that yields bytes without end.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_paths.ItemFilePath(QStringLiteral("显卡"))));
    QFile large(m_paths.ItemFilePath(QStringLiteral("主板")));
    // Resizing makes a file one byte over the limit without writing its bytes.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(MaxIniFileSize + 1));
    large.close();
    const CategoryFile categories(m_paths);

    const QStringList unreadable = categories.UnreadableFiles();

    // each with its cause in the clerk's words
    QCOMPARE(unreadable, QStringList({ u"CPU.ini："_s + ReasonText::NotARegularFile(),
                                       u"显卡.ini："_s + ReasonText::NotARegularFile(),
                                       u"主板.ini："_s + ReasonText::FileTooLarge(MaxIniFileSize) }));
    QCOMPARE(ItemFile(m_paths, QStringLiteral("CPU")).ListItems(), QStringList());
    QCOMPARE(ItemFile(m_paths, QStringLiteral("显卡")).ListItems(), QStringList());
    QCOMPARE(ItemFile(m_paths, QStringLiteral("内存")).ListItems(), QStringList { QStringLiteral("金士顿") });

    QVERIFY(QFile::remove(categoryFile()));
    // A FIFO now stands in the category file's own place: the listing is empty and the one
    // unreadable file named is fenlei.ini.
    QCOMPARE(::mkfifo(QFile::encodeName(categoryFile()).constData(), 0600), 0);
    QCOMPARE(categories.ListCategories(), QStringList());
    QCOMPARE(categories.UnreadableFiles().size(), 1);
    QVERIFY(categories.UnreadableFiles()[0].startsWith(QStringLiteral("fenlei.ini：")));
#else
    // Skipped rather than failed where there are no FIFOs or /dev/zero.
    QSKIP("FIFOs and /dev/zero are POSIX");
#endif
}

// Each thing that a read refuses, in an item file's place, is named with its own reason; a file that
// reads is not named, nor a missing one (a category without models).
void tst_CatalogueFiles::unreadableFileReasons_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("regular file") << "regular" << QString();
    QTest::newRow("missing") << "missing" << QString();
    QTest::newRow("link to a file") << "link to file" << QString();
    QTest::newRow("directory") << "directory" << ReasonText::NotARegularFile();
    QTest::newRow("link to a directory") << "link to directory" << ReasonText::NotARegularFile();
    QTest::newRow("dangling link") << "dangling link" << ReasonText::LinkLeadsNowhere();
    QTest::newRow("link in a loop") << "looping link" << ReasonText::LinkLeadsNowhere();
    QTest::newRow("beyond the size limit") << "too large" << ReasonText::FileTooLarge(MaxIniFileSize);
    // The limit itself is allowed; only a file one byte over it is refused.
    QTest::newRow("at the size limit") << "at limit" << QString();
}

void tst_CatalogueFiles::unreadableFileReasons()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(writeBytes(categoryFile(), gb(u"[CPU]\r\n必选=真\r\n")));
    const QString path = m_paths.ItemFilePath(QStringLiteral("CPU"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    // Makes the item file exactly this many bytes long.
    const auto sized = [&](qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size); // sparse: costs no disk
    };
    if (kind == u"regular")
        QVERIFY(writeBytes(path, gb(u"[i5]\r\n价格=1\r\n")));
    else if (kind == u"link to file")
        QVERIFY(writeBytes(elsewhere, QByteArray()) && QFile::link(elsewhere, path));
    else if (kind == u"directory")
        QVERIFY(QDir().mkdir(path));
    else if (kind == u"link to directory")
        QVERIFY(QDir().mkdir(elsewhere) && QFile::link(elsewhere, path));
    else if (kind == u"dangling link")
        QVERIFY(QFile::link(elsewhere, path));
    else if (kind == u"looping link")
        QVERIFY(QFile::link(path, path));
    else if (kind == u"too large")
        QVERIFY(sized(MaxIniFileSize + 1));
    else if (kind == u"at limit")
        QVERIFY(sized(MaxIniFileSize));

    // A file that reads is not named at all; any other is named as "CPU.ini：" followed by its
    // reason.
    const QStringList expected = reason.isEmpty() ? QStringList() : QStringList { QStringLiteral("CPU.ini：") + reason };
    QCOMPARE(CategoryFile(m_paths).UnreadableFiles(), expected);
    // what is named is exactly what a read takes as empty
    QCOMPARE(IniFileProblem(path).isEmpty(), reason.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CatalogueFiles)
#include "tst_catalogue_files.moc"
