/*
 * Drives the item window as a clerk would: choosing a category, picking or typing an item, then
 * saving or deleting it. Each test checks the window's list and edit boxes, the message texts and
 * the bytes of the catalogue's files. Before every test, init writes a fresh catalogue, and
 * cleanup tears it down afterwards, so no test sees another's files. The helpers in the class find
 * controls by object name and read item files through the catalogue's paths. files() takes a
 * snapshot of the whole directory, so a test can compare before and after to show that nothing was
 * written.
 */
#include <map>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "catalogue_window_fixture.h"
#include "clerk.h"
#include "clerks_words.h"
#include "file_bytes.h"
#include "item_window.h"
#include "list_controls.h"
#include "unwritable_directory.h"
#include "window_checks.h"

using namespace FileBytes;
using namespace Qt::StringLiterals;

namespace {
// This text is shown alone when the category, name or price is missing. It is also the first line
// of a refusal for a category that cannot name a file.
const QString incomplete = u"请选择正确的硬件类型，并填写完整各项内容。"_s;
// The disk item file that init writes: three sections, each holding one price key. Tests compare
// the written bytes against edits of this text.
const QString diskItems = u"[希捷 1TB]\n价格=399\n[西数 2TB]\n价格=499\n[东芝 4TB]\n价格=899\n"_s;
// The section names of diskItems in file order, which is the order in which the list must show
// them.
const QStringList disks = { u"希捷 1TB"_s, u"西数 2TB"_s, u"东芝 4TB"_s };
} // namespace

// The fixture supplies m_window, m_catalogue, m_messages, control(), openWindow(),
// setUpCatalogue() and tearDownCatalogue().
class TestItemWindow final : public QObject, private CatalogueWindowFixture<ItemWindow>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheCategoriesAndNothingChosen();
    void windowStaysWhereItOpenedUntilItsCloseButton();
    void layout_data();
    void layout();
    void fonts();

    void pickingAnItemShowsItsNameAndPrice();
    void pickingAnotherCategoryKeepsTheEditBoxes();

    void incompleteSaveShowsMessageAndWritesNothing_data();
    void incompleteSaveShowsMessageAndWritesNothing();
    void saveOfListedItemChangesOnlyItsPrice();
    void firstSaveCreatesTheItemFile_data();
    void firstSaveCreatesTheItemFile();
    void saveForCategoryThatCannotNameAFileIsRefusedWithTheReason_data();
    void saveForCategoryThatCannotNameAFileIsRefusedWithTheReason();
    void textOutsideGbkIsRefusedNamingTheCharacter_data();
    void textOutsideGbkIsRefusedNamingTheCharacter();
    void priceTheSheetCannotCountWithIsRefused_data();
    void priceTheSheetCannotCountWithIsRefused();

    void deleteRemovesTheSelectedItemNotTheTypedOne();
    void deleteWithNothingSelectedChangesNoFile();

    void priceEditTakesOnlyADecimalNumber_data();
    void priceEditTakesOnlyADecimalNumber();

    void failedWritesTellTheClerkAndChangeNothing();

private:
    // Controls are looked up by object name, so renaming one in the window breaks these lookups
    // and the layout rows alike.
    QComboBox *combo() const { return control<QComboBox>(u"categoryCombo"_s); }
    QListWidget *list() const { return control<QListWidget>(u"itemList"_s); }
    QLineEdit *nameEdit() const { return control<QLineEdit>(u"itemNameEdit"_s); }
    QLineEdit *priceEdit() const { return control<QLineEdit>(u"priceEdit"_s); }
    QPushButton *saveButton() const { return control<QPushButton>(u"saveItemButton"_s); }
    QPushButton *deleteButton() const { return control<QPushButton>(u"deleteItemButton"_s); }
    QStringList entries() const { return entriesOf(list()); }
    // Reads the item file at the path the catalogue derives from the category name, so a test sees
    // exactly the bytes the window wrote.
    QByteArray itemFile(const QString &category) const { return readBytes(m_catalogue->paths().ItemFilePath(category)); }
    // A map from QString to bytes, taken of the whole program directory. Equal maps before and
    // after an action mean no file was created, changed or removed.
    std::map<QString, QByteArray> files() const { return snapshot(m_catalogue->directory()); }
};

void TestItemWindow::initTestCase()
{
    // Runs once for the whole test run, before init opens any window.
    ClerksWords::useEnglishSystemTexts();
}

void TestItemWindow::init()
{
    // The empty-named section between 硬盘 and CPU must not reach the combo, as the first test
    // checks.
    setUpCatalogue(u"[硬盘]\n必选=真\n[]\n必选=真\n[CPU]\n必选=假\n"_s);
    // Only 硬盘 gets an item file. CPU has none, so the first save for CPU must create its file.
    m_catalogue->write(u"硬盘"_s, diskItems);
}

void TestItemWindow::cleanup()
{
    tearDownCatalogue();
}

void TestItemWindow::opensWithTheCategoriesAndNothingChosen()
{
    QStringList categories;
    for (int i = 0; i < combo()->count(); ++i)
        categories << combo()->itemText(i);
    // Only two entries appear: the section with an empty name is left out.
    QCOMPARE(categories, QStringList({ u"硬盘"_s, u"CPU"_s }));
    // Nothing is chosen at first (index -1), so the list stays empty until the clerk picks a
    // category.
    QCOMPARE(combo()->currentIndex(), -1);
    QCOMPARE(combo()->currentText(), QString());
    QCOMPARE(list()->count(), 0);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(priceEdit()->text(), QString());
}

void TestItemWindow::windowStaysWhereItOpenedUntilItsCloseButton()
{
    verifySecondaryWindow(m_window.get(), u"预置硬件信息"_s);
}

void TestItemWindow::layout_data()
{
    // Each row gives an object name, the expected geometry within the window, and the expected
    // text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("placeInWindow");
    QTest::addColumn<QString>("text");

    QTest::newRow("logo") << u"logoPicture"_s << QRect(10, 5, 25, 20) << QString();
    // The caption expects the category window's title, 预置硬件分类. This differs from 预置硬件信息, which
    // verifySecondaryWindow checks above.
    QTest::newRow("caption, the category window's") << u"titleCaption"_s << QRect(40, 8, 96, 16)
                                                    << u"预置硬件分类"_s;
    QTest::newRow("close") << u"closeButton"_s << QRect(355, 9, 15, 15) << QString();
    QTest::newRow("categories") << u"categoryCombo"_s << QRect(15, 37, 345, 23) << QString();
    QTest::newRow("items") << u"itemList"_s << QRect(12, 63, 113, 177) << QString();
    QTest::newRow("group") << u"itemGroup"_s << QRect(130, 68, 239, 169) << u"硬件信息"_s;
    QTest::newRow("name caption") << u"itemNameCaption"_s << QRect(138, 92, 224, 16)
                                  << u"硬件名称(包括规格型号,不要加标点符号)"_s;
    QTest::newRow("name") << u"itemNameEdit"_s << QRect(138, 119, 223, 24) << QString();
    QTest::newRow("price caption") << u"priceCaption"_s << QRect(138, 156, 56, 16) << u"单价"_s;
    QTest::newRow("price") << u"priceEdit"_s << QRect(178, 151, 80, 24) << QString();
    QTest::newRow("yuan") << u"priceUnitCaption"_s << QRect(266, 156, 24, 16) << u"元"_s;
    QTest::newRow("save") << u"saveItemButton"_s << QRect(138, 186, 100, 30) << u"保存"_s;
    QTest::newRow("delete") << u"deleteItemButton"_s << QRect(256, 186, 100, 30) << u"删除选中硬件"_s;
}

void TestItemWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, placeInWindow);
    QFETCH(QString, text);
    verifyControl(m_window.get(), name, placeInWindow, text);
}

void TestItemWindow::fonts()
{
    verifyLook(m_window.get(), u"titleCaption"_s, u"黑体"_s, 14, true, u"#ffffff"_s);
    verifyLook(m_window.get(), u"categoryCombo"_s, u"Arial"_s, 12, false, u"#000000"_s);
    verifyLook(m_window.get(), u"itemList"_s, u"Arial"_s, 14, false, u"#000000"_s);
    verifyLook(m_window.get(), u"itemNameEdit"_s, u"Arial"_s, 12, false, u"#000000"_s);
    verifyLook(m_window.get(), u"priceEdit"_s, u"Arial"_s, 12, false, u"#000000"_s);
}

void TestItemWindow::pickingAnItemShowsItsNameAndPrice()
{
    clerk::choose(combo(), u"硬盘"_s);
    // Choosing a category fills the list in file order without selecting an entry.
    QCOMPARE(entries(), disks);
    QVERIFY(list()->selectedItems().isEmpty());

    clerk::pick(list(), u"西数 2TB"_s);
    QCOMPARE(nameEdit()->text(), u"西数 2TB"_s);
    QCOMPARE(priceEdit()->text(), u"499"_s);

    // Moving the selection with the keyboard updates the edit boxes, just as a click does.
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(nameEdit()->text(), u"东芝 4TB"_s);
    QCOMPARE(priceEdit()->text(), u"899"_s);

    // choosing the category already chosen changes no selection
    clerk::choose(combo(), u"硬盘"_s);
    // Choosing the same category again must not clear or move the selection, so 东芝 4TB is still
    // selected.
    QCOMPARE(GetListBoxItemText(list(), GetListBoxSelectedIndex(list())), u"东芝 4TB"_s);
}

void TestItemWindow::pickingAnotherCategoryKeepsTheEditBoxes()
{
    clerk::choose(combo(), u"硬盘"_s);
    clerk::pick(list(), u"希捷 1TB"_s);

    // by keyboard this time: the next entry of the closed drop-down list
    combo()->setFocus();
    // Down on the closed combo moves from 硬盘 to CPU. CPU has no item file, so the list empties,
    // while the edit boxes keep 希捷 1TB and 399.
    QTest::keyClick(combo(), Qt::Key_Down);
    QCOMPARE(combo()->currentText(), u"CPU"_s);
    QCOMPARE(entries(), QStringList());
    QCOMPARE(nameEdit()->text(), u"希捷 1TB"_s);
    QCOMPARE(priceEdit()->text(), u"399"_s);

    // Saving writes the kept item into CPU's new file and leaves the disk file byte for byte as
    // init wrote it.
    clerk::click(saveButton());
    QCOMPARE(itemFile(u"CPU"_s), TestCatalogue::bytesOf(u"[希捷 1TB]\n价格=399\n"_s));
    QCOMPARE(entries(), QStringList({ u"希捷 1TB"_s }));
    QCOMPARE(itemFile(u"硬盘"_s), TestCatalogue::bytesOf(diskItems));
}

void TestItemWindow::incompleteSaveShowsMessageAndWritesNothing_data()
{
    QTest::addColumn<bool>("chooseCategory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");

    // Each row leaves out exactly one of the three things a save needs.
    QTest::newRow("no category chosen") << false << u"希捷 8TB"_s << u"1999"_s;
    QTest::newRow("no name") << true << QString() << u"1999"_s;
    QTest::newRow("no price") << true << u"希捷 8TB"_s << QString();
}

void TestItemWindow::incompleteSaveShowsMessageAndWritesNothing()
{
    QFETCH(bool, chooseCategory);
    QFETCH(QString, name);
    QFETCH(QString, price);
    const auto before = files();

    if (chooseCategory)
        clerk::choose(combo(), u"硬盘"_s);
    clerk::type(nameEdit(), name);
    clerk::type(priceEdit(), price);
    clerk::click(saveButton());

    // Exactly one message is shown and nothing is written. The typed text stays in place so the
    // clerk can finish it.
    QCOMPARE(m_messages->texts(), QStringList({ incomplete }));
    QCOMPARE(files(), before);
    QCOMPARE(nameEdit()->text(), name);
    QCOMPARE(priceEdit()->text(), price);
    // With no category chosen, the list stays empty.
    QCOMPARE(entries(), chooseCategory ? disks : QStringList());
}

void TestItemWindow::saveOfListedItemChangesOnlyItsPrice()
{
    clerk::choose(combo(), u"硬盘"_s);
    clerk::pick(list(), u"西数 2TB"_s);
    // Typing replaces 499 in the price box, as the final check of this test shows.
    clerk::type(priceEdit(), u"459.50"_s);
    clerk::click(saveButton());

    QCOMPARE(m_messages->texts(), QStringList());
    // The section keeps its place in the file and only its price line changes. The price is stored
    // as typed, so the trailing zero of 459.50 is kept.
    QCOMPARE(itemFile(u"硬盘"_s),
             TestCatalogue::bytesOf(u"[希捷 1TB]\n价格=399\n[西数 2TB]\n价格=459.50\n[东芝 4TB]\n价格=899\n"_s));
    QCOMPARE(entries(), disks);
    // No entry is selected after the save, yet the edit boxes keep what was saved.
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(nameEdit()->text(), u"西数 2TB"_s);
    QCOMPARE(priceEdit()->text(), u"459.50"_s);
}

void TestItemWindow::firstSaveCreatesTheItemFile_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("model") << u"酷睿 i5-12400F"_s;
    // A name made only of blanks is still a name: it is saved as three spaces inside the brackets.
    QTest::newRow("blanks are a name") << u"   "_s;
}

void TestItemWindow::firstSaveCreatesTheItemFile()
{
    QFETCH(QString, name);

    clerk::choose(combo(), u"CPU"_s);
    clerk::type(nameEdit(), name);
    clerk::type(priceEdit(), u"999.5"_s);
    clerk::click(saveButton());

    // Traced for the first row: "[酷睿 i5-12400F]\n价格=999.5\n" becomes the whole of CPU's new file.
    QCOMPARE(itemFile(u"CPU"_s), TestCatalogue::bytesOf(u'[' + name + u"]\n价格=999.5\n"_s));
    QCOMPARE(entries(), QStringList({ name }));
}

void TestItemWindow::saveForCategoryThatCannotNameAFileIsRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("category");
    // Each row pairs an unusable category name with a word that the reason line must contain.
    QTest::addColumn<QString>("inReason"); // what the reason below the message must name

    QTest::newRow("the category file") << u"fenlei"_s << u"分类文件"_s;
    QTest::newRow("outside the program directory") << u"../硬盘"_s << u"“/”"_s;
    QTest::newRow("blanks only") << u"   "_s << u"空格"_s;
    // 300 letters 'a', too long to name a file.
    QTest::newRow("too long") << QString(300, u'a') << u"太长"_s;
}

// A category file from elsewhere may hold a name that this program refuses to save.
void TestItemWindow::saveForCategoryThatCannotNameAFileIsRefusedWithTheReason()
{
    QFETCH(QString, category);
    QFETCH(QString, inReason);
    // Replaces the category file with one section. openWindow then reopens the window so that the
    // combo lists that section.
    m_catalogue->writeCategories(u"["_s + category + u"]\n必选=真\n"_s);
    openWindow();
    // The snapshot is taken after reopening, so only the save itself is under test.
    const auto before = files();

    clerk::choose(combo(), category);
    clerk::type(nameEdit(), u"希捷 8TB"_s);
    clerk::type(priceEdit(), u"1999"_s);
    clerk::click(saveButton());

    QCOMPARE(entries(), QStringList());
    QCOMPARE(m_messages->texts().size(), 1);
    const QStringList lines = m_messages->texts().first().split(u'\n');
    // The message has two lines: the incomplete text first, then the reason.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), incomplete);
    QVERIFY2(lines.last().contains(inReason), qPrintable(lines.last()));
    QCOMPARE(files(), before);
}

void TestItemWindow::deleteRemovesTheSelectedItemNotTheTypedOne()
{
    clerk::choose(combo(), u"硬盘"_s);
    clerk::pick(list(), u"东芝 4TB"_s);
    // Typing another listed name into the name box does not change which entry delete removes; the
    // selection decides.
    clerk::type(nameEdit(), u"希捷 1TB"_s);
    clerk::click(deleteButton());

    QCOMPARE(entries(), QStringList({ u"希捷 1TB"_s, u"西数 2TB"_s }));
    QCOMPARE(itemFile(u"硬盘"_s), TestCatalogue::bytesOf(u"[希捷 1TB]\n价格=399\n[西数 2TB]\n价格=499\n"_s));
    QCOMPARE(nameEdit()->text(), u"希捷 1TB"_s);
    // Delete leaves the edit boxes alone, so the price box still shows 899 from the removed 东芝 4TB
    // entry.
    QCOMPARE(priceEdit()->text(), u"899"_s);

    // saving at once brings the deleted item back, from the edit boxes
    clerk::pick(list(), u"西数 2TB"_s);
    // After this delete, the name box and price box still hold 西数 2TB and 499. Save therefore
    // writes that item back as the last section.
    clerk::click(deleteButton());
    QCOMPARE(entries(), QStringList({ u"希捷 1TB"_s }));
    clerk::click(saveButton());
    QCOMPARE(entries(), QStringList({ u"希捷 1TB"_s, u"西数 2TB"_s }));
    QCOMPARE(itemFile(u"硬盘"_s), TestCatalogue::bytesOf(u"[希捷 1TB]\n价格=399\n[西数 2TB]\n价格=499\n"_s));
}

void TestItemWindow::deleteWithNothingSelectedChangesNoFile()
{
    const auto before = files();

    // With no category chosen, delete does nothing.
    clerk::click(deleteButton());
    QCOMPARE(files(), before);

    clerk::choose(combo(), u"硬盘"_s);
    clerk::type(nameEdit(), u"希捷 1TB"_s);
    // A typed name that matches a listed item is not enough: delete needs a selected entry.
    clerk::click(deleteButton());
    QCOMPARE(entries(), disks);
    QCOMPARE(files(), before);
    QCOMPARE(nameEdit()->text(), u"希捷 1TB"_s);
}

void TestItemWindow::priceEditTakesOnlyADecimalNumber_data()
{
    // Characters are filtered as they are typed. For example, "12a.5b" keeps 1, 2, the point and
    // 5, giving 12.5. "1.2.3" drops the second point, giving 1.23, and ".5" drops the leading
    // point.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("whole number") << u"1999"_s << u"1999"_s;
    QTest::newRow("decimals") << u"459.50"_s << u"459.50"_s;
    QTest::newRow("letters are refused") << u"12a.5b"_s << u"12.5"_s;
    QTest::newRow("a second point is refused") << u"1.2.3"_s << u"1.23"_s;
    QTest::newRow("no sign") << u"-5+"_s << u"5"_s;
    QTest::newRow("no leading point") << u".5"_s << u"5"_s;
    QTest::newRow("no decimal comma, no blanks") << u"1,5 0"_s << u"150"_s;
    // Full-width digits are not ASCII digits, so none of them is kept.
    QTest::newRow("full-width digits are refused") << u"１２"_s << QString();
    QTest::newRow("Chinese is refused") << u"五百元"_s << QString();
}

void TestItemWindow::priceEditTakesOnlyADecimalNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    clerk::type(priceEdit(), typed);
    QCOMPARE(priceEdit()->text(), shown);
}

// A write that fails says so, naming the file, and leaves the files and the window as they were.
void TestItemWindow::failedWritesTellTheClerkAndChangeNothing()
{
    const auto before = files();
    // The directory stays unwritable while this object lives, which is to the end of the test. The
    // test is skipped where the platform cannot make it so.
    const UnwritableDirectory unwritable(m_catalogue->directory());
    if (!unwritable.isUnwritable())
        QSKIP("the program directory cannot be made unwritable here");
    const QString diskFile = m_catalogue->paths().ItemFilePath(u"硬盘"_s);
    const QString cpuFile = m_catalogue->paths().ItemFilePath(u"CPU"_s);

    clerk::choose(combo(), u"硬盘"_s);
    clerk::type(nameEdit(), u"希捷 8TB"_s);
    clerk::type(priceEdit(), u"1999"_s);
    clerk::click(saveButton());
    // A failed save adds no entry, and the list still shows the three disks.
    QCOMPARE(entries(), disks);

    clerk::pick(list(), u"西数 2TB"_s);
    clerk::click(deleteButton());
    QCOMPARE(entries(), disks);
    // A failed delete keeps 西数 2TB selected at index 1, and its name and price stay in the boxes.
    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>({ list()->item(1) }));
    QCOMPARE(nameEdit()->text(), u"西数 2TB"_s);
    QCOMPARE(priceEdit()->text(), u"499"_s);

    clerk::choose(combo(), u"CPU"_s);
    // The boxes still hold 西数 2TB and 499, so this save tries to create CPU's file and fails. The
    // list stays empty.
    clerk::click(saveButton());
    QCOMPARE(entries(), QStringList());

    // the file once, in the first line; the cause below it, in the clerk's words
    const QStringList headlines = { u"硬件信息保存失败，文件无法写入："_s + diskFile,
                                    u"硬件信息删除失败，文件无法写入："_s + diskFile,
                                    u"硬件信息保存失败，文件无法写入："_s + cpuFile };
    // One message per failed action, in the order the actions were taken.
    QCOMPARE(m_messages->texts().size(), headlines.size());
    for (qsizetype i = 0; i < headlines.size(); ++i) {
        const QStringList lines = m_messages->texts().at(i).split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], headlines[i]);
        // The cause line must use the clerk's words and must not contain the directory path, which
        // appears only in the headline.
        QVERIFY2(ClerksWords::inClerksWords(lines[1]) && !lines[1].contains(m_catalogue->directory()),
                 qPrintable(lines[1]));
    }
    QCOMPARE(files(), before);
}

void TestItemWindow::textOutsideGbkIsRefusedNamingTheCharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");

    // %1 is the character and %2 its code point in hex. The emoji gives 1F600, the code point of
    // the whole character rather than of its UTF-16 halves.
    const QString told = u"硬件信息未保存：硬件名称中的“%1”（U+%2）是目录文件存不下的字符，请删去这个字符后再保存。"_s;
    QTest::newRow("registered") << u"希捷® 8TB"_s << told.arg(u"®"_s, u"00AE"_s);
    QTest::newRow("beyond the basic plane") << u"显卡😀"_s << told.arg(u"😀"_s, u"1F600"_s);
}

// The shop's GBK tools cannot show these characters: the clerk is told which one is in the way and
// what to do, not that the file could not be written.
void TestItemWindow::textOutsideGbkIsRefusedNamingTheCharacter()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    const auto before = files();
    clerk::choose(combo(), u"硬盘"_s);
    clerk::type(nameEdit(), name);
    clerk::type(priceEdit(), u"1999"_s);
    clerk::click(saveButton());

    QCOMPARE(m_messages->texts(), QStringList({ told }));
    QCOMPARE(files(), before);
    QCOMPARE(entries(), disks);
}

void TestItemWindow::priceTheSheetCannotCountWithIsRefused_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("told"); // empty: saved

    // The limits are at most 16 digits before the point and at most 18 digits in all. 38 nines and
    // 17 whole digits break the first rule. "1.000000000000000001" has 1 + 18 = 19 digits, which
    // breaks the second.
    const QString tooLarge = u"硬件信息未保存：单价太大，整数部分最多 16 位，否则装机单算不出金额。"_s;
    QTest::newRow("38 digits") << QString(38, u'9') << tooLarge;
    QTest::newRow("17 whole digits") << u"12345678901234567"_s << tooLarge;
    QTest::newRow("19 digits with the decimals") << u"1.000000000000000001"_s
                                                 << u"硬件信息未保存：单价的数字太多，整数和小数合起来最多 18 位。"_s;
    // 16 nines plus two decimals make 18 digits, the largest price accepted.
    QTest::newRow("the largest the sheet counts") << u"9999999999999999.99"_s << QString();
    // The 14 characters count as 1999, since leading zeros do not count, and the price is stored
    // with its zeros as typed.
    QTest::newRow("leading zeros make it no larger") << u"00000000001999"_s << QString();
}

// A price the sheet could not count with is refused where it is typed, not first when a clerk picks
// the model on a sheet.
void TestItemWindow::priceTheSheetCannotCountWithIsRefused()
{
    QFETCH(QString, price);
    QFETCH(QString, told);
    const auto before = files();
    clerk::choose(combo(), u"硬盘"_s);
    clerk::type(nameEdit(), u"希捷 8TB"_s);
    clerk::type(priceEdit(), price);
    // The price box itself accepts these prices unchanged; they are refused only at save.
    QCOMPARE(priceEdit()->text(), price);
    clerk::click(saveButton());

    if (told.isEmpty()) {
        QCOMPARE(m_messages->texts(), QStringList());
        // An accepted price becomes a new section at the end of the disk file, written exactly as
        // typed.
        QCOMPARE(itemFile(u"硬盘"_s), TestCatalogue::bytesOf(diskItems + u"[希捷 8TB]\n价格="_s + price + u'\n'));
    } else {
        QCOMPARE(m_messages->texts(), QStringList({ told }));
        QCOMPARE(files(), before);
        QCOMPARE(entries(), disks);
    }
}

// Generates main(), which runs every private slot, with init() and cleanup() around each test
// function and each data row.
QTEST_MAIN(TestItemWindow)
#include "tst_item_window.moc"
