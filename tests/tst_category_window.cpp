/*
 * Drives the category window the way a clerk would, through the `clerk` helpers, and checks the
 * list, the name edit and the two kind radio buttons against the raw bytes of the category file.
 * The fixture base supplies `m_window`, `m_catalogue` and `m_messages`; init writes the same
 * category file before every test, and tests that need another file rewrite it and call openWindow
 * again. Refusals and failures are observed as message texts, together with proof that the file,
 * or the whole directory, kept its bytes.
 */
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "catalogue_window_fixture.h"
#include "category_window.h"
#include "clerk.h"
#include "clerks_words.h"
#include "file_bytes.h"
#include "unwritable_directory.h"
#include "window_checks.h"

using namespace FileBytes;
using namespace Qt::StringLiterals;

namespace {
// First line of every message that refuses a category name.
const QString refusal = u"请正确填写分类!"_s;
// Holds a section with an empty name between the two real ones; `listed` shows that the window
// leaves it out of the list, and the save and delete tests show that it stays in the file.
const QString categories = u"[硬盘]\n必选=真\n[]\n必选=真\n[CPU]\n必选=假\n"_s;
const QStringList listed = { u"硬盘"_s, u"CPU"_s };
} // namespace

class TestCategoryWindow final : public QObject, private CatalogueWindowFixture<CategoryWindow>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheCategoriesOfTheFile();
    void openedListShowsNoEntryAsPicked();
    void windowStaysWhereItOpenedUntilItsCloseButton();
    void layout_data();
    void layout();
    void fonts();

    void saveWithEmptyNameShowsMessageAndWritesNothing();
    void saveRefusesNamesThatCannotNameAnItemFile_data();
    void saveRefusesNamesThatCannotNameAnItemFile();
    void saveAddsNewCategoryWithItsKind_data();
    void saveAddsNewCategoryWithItsKind();
    void firstSaveCreatesTheCategoryFile();
    void saveOfExistingCategoryChangesOnlyItsKind();

    void selectingAnEntryShowsItsKind_data();
    void selectingAnEntryShowsItsKind();

    void deleteRemovesTheSelectedCategoryNotTheTypedOne();
    void deleteWithNothingSelectedRemovesNoListedCategory();

    void failedWritesTellTheClerkAndChangeNothing();
    void nameOutsideGbkIsRefusedNamingTheCharacter_data();
    void nameOutsideGbkIsRefusedNamingTheCharacter();

private:
    QListWidget *list() const { return control<QListWidget>(u"categoryList"_s); }
    QLineEdit *nameEdit() const { return control<QLineEdit>(u"categoryNameEdit"_s); }
    QRadioButton *basicRadio() const { return control<QRadioButton>(u"basicRadio"_s); }
    QRadioButton *optionalRadio() const { return control<QRadioButton>(u"optionalRadio"_s); }
    QPushButton *saveButton() const { return control<QPushButton>(u"saveCategoryButton"_s); }
    QPushButton *deleteButton() const { return control<QPushButton>(u"deleteCategoryButton"_s); }
    QStringList entries() const { return entriesOf(list()); }
    // Raw bytes, compared with TestCatalogue::bytesOf, so that the checks cover the bytes written
    // and not only the decoded text.
    QByteArray categoryFile() const { return readBytes(m_catalogue->paths().categoryFilePath); }
};

void TestCategoryWindow::initTestCase()
{
    // Set once for the whole test case, before any window opens.
    ClerksWords::useEnglishSystemTexts();
}

void TestCategoryWindow::init()
{
    // Every test starts from the file in `categories`.
    setUpCatalogue(categories);
}

void TestCategoryWindow::cleanup()
{
    tearDownCatalogue();
}

void TestCategoryWindow::opensWithTheCategoriesOfTheFile()
{
    QCOMPARE(entries(), listed);
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(nameEdit()->text(), QString());
    // With nothing picked, the basic kind is the one preselected.
    QVERIFY(basicRadio()->isChecked());
    QVERIFY(!optionalRadio()->isChecked());
}

// The list has the focus when the window opens, and yet no entry is current or drawn as picked, so that
// the delete button, which takes the picked entry, is not taken to mean the first one.
void TestCategoryWindow::openedListShowsNoEntryAsPicked()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // QTRY_VERIFY, because the focus can arrive only after the activation is processed.
    QTRY_VERIFY(list()->hasFocus());

    // drawn as it is without the focus, where Qt marks no current entry either
    const QRect firstRow = list()->visualItemRect(list()->item(0));
    const QImage drawn = list()->viewport()->grab(firstRow).toImage();
    list()->clearFocus();
    // Equal images with and without the focus mean that no focus frame or highlight is drawn on
    // the first row.
    QCOMPARE(list()->viewport()->grab(firstRow).toImage(), drawn);
    list()->setFocus();
    // -1 means the list has no current entry at all.
    QCOMPARE(list()->currentRow(), -1);
    QVERIFY(list()->selectedItems().isEmpty());

    // the clerk's first arrow key reaches the first entry
    QTest::keyClick(list(), Qt::Key_Down);
    // The Down key from no current entry lands on row 0, and picking it fills the name edit.
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(nameEdit()->text(), listed.first());
}

void TestCategoryWindow::windowStaysWhereItOpenedUntilItsCloseButton()
{
    verifySecondaryWindow(m_window.get(), u"预置硬件分类"_s);
}

void TestCategoryWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("placeInWindow");
    QTest::addColumn<QString>("text");

    QTest::newRow("logo") << u"logoPicture"_s << QRect(10, 5, 25, 20) << QString();
    QTest::newRow("caption") << u"titleCaption"_s << QRect(40, 8, 96, 16) << u"预置硬件分类"_s;
    QTest::newRow("close") << u"closeButton"_s << QRect(355, 9, 15, 15) << QString();
    QTest::newRow("list") << u"categoryList"_s << QRect(12, 32, 116, 208) << QString();
    QTest::newRow("group") << u"newCategoryGroup"_s << QRect(136, 38, 232, 192) << u"添加新分类"_s;
    QTest::newRow("name caption") << u"categoryNameCaption"_s << QRect(146, 63, 212, 16)
                                  << u"硬件分类名称 [ 比如：硬盘、CPU 等 ]"_s;
    QTest::newRow("name") << u"categoryNameEdit"_s << QRect(144, 86, 213, 20) << QString();
    QTest::newRow("kind group") << u"kindGroup"_s << QRect(144, 118, 216, 48) << u"所属类型"_s;
    QTest::newRow("basic") << u"basicRadio"_s << QRect(152, 142, 96, 18) << u"装机基本配件"_s;
    QTest::newRow("optional") << u"optionalRadio"_s << QRect(256, 142, 96, 18) << u"用户可选配件"_s;
    // Both buttons' places are given in window coordinates, whichever widget holds them.
    QTest::newRow("save, in the group") << u"saveCategoryButton"_s << QRect(143, 175, 100, 30) << u"保存"_s;
    QTest::newRow("delete, on the window") << u"deleteCategoryButton"_s << QRect(259, 175, 100, 30)
                                           << u"删除选中的分类"_s;
}

void TestCategoryWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, placeInWindow);
    QFETCH(QString, text);
    verifyControl(m_window.get(), name, placeInWindow, text);
}

void TestCategoryWindow::fonts()
{
    verifyLook(m_window.get(), u"titleCaption"_s, u"黑体"_s, 14, true, u"#ffffff"_s);
    verifyLook(m_window.get(), u"categoryList"_s, u"Arial"_s, 14, false, u"#0000ff"_s);
    verifyLook(m_window.get(), u"categoryNameEdit"_s, u"Arial"_s, 12, false, u"#000000"_s);
}

void TestCategoryWindow::saveWithEmptyNameShowsMessageAndWritesNothing()
{
    // CPU is picked first, so that the test also shows the refusal keeps the selection on it.
    clerk::pick(list(), u"CPU"_s);
    clerk::type(nameEdit(), QString());
    const QByteArray before = categoryFile();

    clerk::click(saveButton());

    QCOMPARE(m_messages->texts(), QStringList({ refusal }));
    QCOMPARE(categoryFile(), before);
    QCOMPARE(entries(), listed);
    // Row 1 is CPU, because the empty-named section is not listed.
    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>({ list()->item(1) }));
}

void TestCategoryWindow::saveRefusesNamesThatCannotNameAnItemFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inReason"); // what the reason below the message must name

    QTest::newRow("slash") << u"内存/条"_s << u"“/”"_s;
    QTest::newRow("backslash") << u"..\\up"_s << u"“\\”"_s;
    QTest::newRow("dot") << u"."_s << u"“.”"_s;
    QTest::newRow("dot dot") << u".."_s << u"“..”"_s;
    QTest::newRow("colon") << u"C:盘"_s << u"“:”"_s;
    QTest::newRow("star") << u"CPU*"_s << u"“*”"_s;
    QTest::newRow("question mark") << u"CPU?"_s << u"“?”"_s;
    QTest::newRow("quote") << u"\"CPU\""_s << u"“\"”"_s;
    QTest::newRow("angle brackets") << u"<CPU>"_s << u"“<”"_s;
    QTest::newRow("bar") << u"CPU|GPU"_s << u"“|”"_s;
    // Device names are refused in any letter case, and also with text after a dot.
    QTest::newRow("device name") << u"CON"_s << u"设备"_s;
    QTest::newRow("device name, lower case") << u"com1"_s << u"设备"_s;
    QTest::newRow("device name before a dot") << u"nul.硬盘"_s << u"设备"_s;
    QTest::newRow("printer port") << u"LPT9"_s << u"设备"_s;
    // Refused in any letter case, while "fenlei2" in the save data is accepted, so only this exact
    // name is barred.
    QTest::newRow("the category file") << u"fenlei"_s << u"分类文件"_s;
    QTest::newRow("the category file, other case") << u"FenLei"_s << u"分类文件"_s;
    QTest::newRow("blanks only") << u"   "_s << u"空格"_s;
    // Together with the accepted 81-character name in the save data, this puts the limit for
    // Chinese names at 81 characters: 81 is saved and 82 is refused.
    QTest::newRow("300 letters") << QString(300, u'a') << u"太长"_s;
    QTest::newRow("82 Chinese characters") << QString(82, u'盘') << u"太长"_s;
}

// The window's own message comes first, the reason on the line below it.
void TestCategoryWindow::saveRefusesNamesThatCannotNameAnItemFile()
{
    QFETCH(QString, name);
    QFETCH(QString, inReason);
    // A snapshot of the whole directory, so that no item file or stray file may appear either.
    const auto before = snapshot(m_catalogue->directory());

    clerk::type(nameEdit(), name);
    // Confirms the edit took the whole text, so that the refusal comes from saving and not from
    // the edit cutting or filtering the input.
    QCOMPARE(nameEdit()->text(), name);
    clerk::click(saveButton());

    QCOMPARE(m_messages->texts().size(), 1);
    // The message must be exactly two lines: the refusal, then the reason.
    const QStringList lines = m_messages->texts().first().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), refusal);
    QVERIFY2(lines.last().contains(inReason), qPrintable(lines.last()));
    QCOMPARE(snapshot(m_catalogue->directory()), before);
    QCOMPARE(entries(), listed);
}

void TestCategoryWindow::saveAddsNewCategoryWithItsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("basic");
    QTest::addColumn<QString>("storedKind");

    QTest::newRow("basic") << u"主板"_s << true << u"真"_s;
    QTest::newRow("optional") << u"摄像头"_s << false << u"假"_s;
    // Blanks around a name are stored as typed, while a name of blanks only is refused.
    QTest::newRow("blanks around a name are kept") << u"  显卡 "_s << false << u"假"_s;
    QTest::newRow("the longest name") << QString(81, u'盘') << true << u"真"_s;
    QTest::newRow("like the category file, but longer") << u"fenlei2"_s << true << u"真"_s;
}

void TestCategoryWindow::saveAddsNewCategoryWithItsKind()
{
    QFETCH(QString, name);
    QFETCH(bool, basic);
    QFETCH(QString, storedKind);

    clerk::type(nameEdit(), name);
    clerk::click(basic ? basicRadio() : optionalRadio());
    clerk::click(saveButton());

    QCOMPARE(m_messages->texts(), QStringList());
    // The new section is appended after the existing bytes, with the empty-named section left in
    // place.
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(categories + u'[' + name + u"]\n必选="_s + storedKind + u'\n'));
    QCOMPARE(entries(), listed + QStringList({ name }));
    // After a save nothing is selected, and the edit and the radio buttons keep what was saved.
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(nameEdit()->text(), name);
    QCOMPARE(basicRadio()->isChecked(), basic);
    QCOMPARE(optionalRadio()->isChecked(), !basic);

    // Picking an entry of the other kind first, then the new one, shows that the kind is read back
    // from the saved entry and not left over on the buttons.
    clerk::pick(list(), basic ? u"CPU"_s : u"硬盘"_s);
    clerk::pick(list(), name);
    QCOMPARE(basicRadio()->isChecked(), basic);
    QCOMPARE(optionalRadio()->isChecked(), !basic);
}

void TestCategoryWindow::firstSaveCreatesTheCategoryFile()
{
    QVERIFY(QFile::remove(m_catalogue->paths().categoryFilePath));
    // Reopens the window with no category file, which gives an empty list rather than an error.
    openWindow();
    QCOMPARE(entries(), QStringList());

    clerk::type(nameEdit(), u"硬盘"_s);
    clerk::click(saveButton());

    // The radio buttons were not touched, so the new category is stored with the default 真.
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(u"[硬盘]\n必选=真\n"_s));
    QCOMPARE(entries(), QStringList({ u"硬盘"_s }));
}

void TestCategoryWindow::saveOfExistingCategoryChangesOnlyItsKind()
{
    clerk::pick(list(), u"硬盘"_s);
    QCOMPARE(nameEdit()->text(), u"硬盘"_s);
    clerk::click(optionalRadio());
    clerk::click(saveButton());

    // Only the value of 硬盘 changes; the order of the sections and the empty-named section stay as
    // they were.
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(u"[硬盘]\n必选=假\n[]\n必选=真\n[CPU]\n必选=假\n"_s));
    QCOMPARE(entries(), listed);
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(nameEdit()->text(), u"硬盘"_s);
    QVERIFY(optionalRadio()->isChecked());
    QVERIFY(!basicRadio()->isChecked());
}

void TestCategoryWindow::selectingAnEntryShowsItsKind_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("basic");

    // Only the exact value 真 counts as basic; another text, an empty value or a missing key all
    // show as optional.
    QTest::newRow("真") << u"必选=真\n"_s << true;
    QTest::newRow("假") << u"必选=假\n"_s << false;
    QTest::newRow("another text") << u"必选=是\n"_s << false;
    QTest::newRow("empty value") << u"必选=\n"_s << false;
    QTest::newRow("no key") << QString() << false;
}

void TestCategoryWindow::selectingAnEntryShowsItsKind()
{
    QFETCH(QString, section);
    QFETCH(bool, basic);
    // A [显卡] section is appended after the fixture's categories, with the row's key line or none.
    m_catalogue->writeCategories(categories + u"[显卡]\n"_s + section);
    openWindow();

    // from the other kind first, so that both radio buttons have to change
    clerk::pick(list(), basic ? u"CPU"_s : u"硬盘"_s);
    QCOMPARE(basicRadio()->isChecked(), !basic);
    clerk::pick(list(), u"显卡"_s);

    QCOMPARE(nameEdit()->text(), u"显卡"_s);
    QCOMPARE(basicRadio()->isChecked(), basic);
    QCOMPARE(optionalRadio()->isChecked(), !basic);
}

void TestCategoryWindow::deleteRemovesTheSelectedCategoryNotTheTypedOne()
{
    // An item file for CPU is written first, to show below that deleting the category leaves it as
    // it was.
    m_catalogue->write(u"CPU"_s, u"[i5 12400]\n价格=999\n"_s);
    const QString itemFile = m_catalogue->paths().ItemFilePath(u"CPU"_s);
    const QByteArray items = readBytes(itemFile);

    clerk::pick(list(), u"CPU"_s);
    // The typed name differs from the picked entry, and only the picked one is deleted.
    clerk::type(nameEdit(), u"硬盘"_s);
    clerk::click(deleteButton());

    QCOMPARE(entries(), QStringList({ u"硬盘"_s }));
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(u"[硬盘]\n必选=真\n[]\n必选=真\n"_s));
    QCOMPARE(readBytes(itemFile), items);
    // After the delete, the edit and the radio buttons still show the deleted category, CPU with
    // the optional kind.
    QCOMPARE(nameEdit()->text(), u"CPU"_s);
    QVERIFY(optionalRadio()->isChecked());

    // saving at once brings the category back, with the kind the radio buttons show
    clerk::click(saveButton());
    QCOMPARE(entries(), listed);
    // The file's bytes come back exactly, because CPU is appended at the end again with 假.
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(categories));
}

void TestCategoryWindow::deleteWithNothingSelectedRemovesNoListedCategory()
{
    clerk::type(nameEdit(), u"硬盘"_s);
    clerk::click(deleteButton());

    // With nothing picked, delete only clears the name edit and leaves the list and the file
    // unchanged.
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(entries(), listed);
    QCOMPARE(categoryFile(), TestCatalogue::bytesOf(categories));
}

// A write that fails says so, naming the file, and leaves the file and the window as they were.
void TestCategoryWindow::failedWritesTellTheClerkAndChangeNothing()
{
    const QByteArray before = categoryFile();
    const UnwritableDirectory unwritable(m_catalogue->directory());
    // Skipped where the helper cannot take away write access to the directory.
    if (!unwritable.isUnwritable())
        QSKIP("the program directory cannot be made unwritable here");
    const QString file = m_catalogue->paths().categoryFilePath;

    clerk::type(nameEdit(), u"主板"_s);
    clerk::click(saveButton());
    QCOMPARE(entries(), listed);
    // The failed save keeps the typed name in the edit.
    QCOMPARE(nameEdit()->text(), u"主板"_s);

    clerk::pick(list(), u"CPU"_s);
    clerk::click(deleteButton());
    QCOMPARE(entries(), listed);
    // The failed delete keeps CPU selected.
    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>({ list()->item(1) }));

    // the file once, in the first line; the cause below it, in the clerk's words
    const QStringList headlines = { u"分类保存失败，文件无法写入："_s + file, u"分类删除失败，文件无法写入："_s + file };
    QCOMPARE(m_messages->texts().size(), headlines.size());
    for (qsizetype i = 0; i < headlines.size(); ++i) {
        const QStringList lines = m_messages->texts().at(i).split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], headlines[i]);
        // The second line is in the clerk's words and leaves out the directory path, so the path
        // appears only in the first line.
        QVERIFY2(ClerksWords::inClerksWords(lines[1]) && !lines[1].contains(m_catalogue->directory()),
                 qPrintable(lines[1]));
    }
    QCOMPARE(categoryFile(), before);
    // No temporary or backup file is left behind: the directory holds only fenlei.ini, with hidden
    // files counted too.
    QCOMPARE(QDir(m_catalogue->directory()).entryList(QDir::Files | QDir::Hidden), QStringList({ u"fenlei.ini"_s }));
}

void TestCategoryWindow::nameOutsideGbkIsRefusedNamingTheCharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");

    // %2 is the code point in upper-case hex, padded to four digits: ® gives 00AE, and a character
    // beyond the basic plane gives its whole code point, 1F600, not two surrogates.
    const QString told = u"分类未保存：分类名称中的“%1”（U+%2）是目录文件存不下的字符，请删去这个字符后再保存。"_s;
    QTest::newRow("trade mark") << u"显卡™"_s << told.arg(u"™"_s, u"2122"_s);
    QTest::newRow("registered") << u"Intel®"_s << told.arg(u"®"_s, u"00AE"_s);
    QTest::newRow("beyond the basic plane") << u"显卡😀"_s << told.arg(u"😀"_s, u"1F600"_s);
}

// The shop's GBK tools cannot show these characters: the clerk is told which one is in the way and
// what to do, not that the file could not be written.
void TestCategoryWindow::nameOutsideGbkIsRefusedNamingTheCharacter()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    const QByteArray before = categoryFile();
    clerk::type(nameEdit(), name);
    clerk::click(saveButton());

    // Only this one message appears, not the two-line refusal and not a write failure.
    QCOMPARE(m_messages->texts(), QStringList({ told }));
    QCOMPARE(categoryFile(), before);
    QCOMPARE(entries(), listed);
}

QTEST_MAIN(TestCategoryWindow)
#include "tst_category_window.moc"
