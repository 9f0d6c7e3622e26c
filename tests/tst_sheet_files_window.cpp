/*
 * Drives the main window through its save, load and print actions the way a clerk would, and
 * checks what reaches the sheet grid, the total label, the header line edits, the disk and the
 * message boxes. Each test starts from a fresh fixture whose catalogue, written in init, holds
 * three categories with fixed prices, so every expected total can be worked out by hand. Modal
 * dialogs are answered ahead of time through a MessageBoxCatcher: each answer is queued before the
 * window action that opens the dialog, and allAnswered confirms every queued answer was used.
 * Files go into the catalogue directory, and failures come from hand-made files, a FullDisk guard
 * or paths that cannot exist.
 */
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "category_file.h"
#include "clerk.h"
#include "clerks_words.h"
#include "full_disk.h"
#include "item_file.h"
#include "main_window_fixture.h"
#include "reason_texts.h"
#include "message_box_catcher.h"
#include "reason_texts.h"
#include "sheet_file.h"
#include "sheet_grid.h"

using namespace Qt::StringLiterals;

namespace {

// Types the name into the file dialog and presses its Save or Open button.
void confirmName(QFileDialog *dialog, const QString &name)
{
    // The dialog's line edit and button box are found by their object names, so this works only on
    // Qt's own widget dialog; a failed lookup ends the test through QVERIFY.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // Clearing first keeps any name the dialog proposed from being joined to the committed text.
    edit->clear();
    // Chinese names arrive as an input method's commit, as they do from the clerk's keyboard
    QInputMethodEvent typing;
    typing.setCommitString(name);
    QApplication::sendEvent(edit, &typing);
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    // The button follows the dialog's mode, so the same helper answers both the save and the load
    // dialog; it must also be enabled before it is clicked.
    QPushButton *confirm = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
    QVERIFY(confirm && confirm->isEnabled());
    QTest::mouseClick(confirm, Qt::LeftButton);
}

// Closes the dialog through its Cancel button, as a clerk does who chooses no file.
void cancel(QFileDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Flattens the grid row by row, so the cell at row r and column c lands at index r times the
// column count plus c; comparing two such lists checks every cell's text at once.
QStringList cellTexts(const SheetGrid *grid)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            texts.append(grid->GetCellText(row, column));
    }
    return texts;
}

// A missing or unreadable file gives an empty array, which callers compare with the bytes they
// kept or test with isEmpty.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init before and cleanup after every test slot, so each test gets a new window, grid
// and catalogue; each _data slot feeds rows to the slot of the same name.
class TestSheetFilesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedSheetLoadsBackAndPrices();
    void loadRecalculatesOrRefuses_data();
    void loadRecalculatesOrRefuses();
    void storedQuotationLoadsAndPrices();
    void loadedSheetOfAnotherSizeTotals_data();
    void loadedSheetOfAnotherSizeTotals();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void saveAsksBeforeReplacing();
    void badFileIsToldAndLeavesTheSheet_data();
    void badFileIsToldAndLeavesTheSheet();
    void savedFileCutShortIsToldAsDamaged_data();
    void savedFileCutShortIsToldAsDamaged();
    void headerTextStopsWhereTheFileStopsKeepingIt();
    void failedSaveIsToldAndKeepsTheOldFile_data();
    void failedSaveIsToldAndKeepsTheOldFile();
    void printoutCarriesCompanyTitleAndSheet_data();
    void printoutCarriesCompanyTitleAndSheet();
    void failedPrintIsToldAndLeavesNoFile_data();
    void failedPrintIsToldAndLeavesNoFile();

private:
    void writeCatalogue(const QStringList &basic, const QStringList &optional);
    int rowOf(const QString &category) const;
    void pickModel(const QString &category, const QString &model);
    void typeQuantity(const QString &category, const QString &quantity);
    void save(const QString &name);
    void load(const QString &name);
    // The grand total sits in column 4 of the last row, however many rows the current sheet has.
    QString totalText() const { return m_grid->GetCellText(m_grid->rowCount() - 1, 4); }
    // The label shows the total followed by the unit, for example 1239.50 元 in the first test.
    QString labelText() const { return m_window->findChild<QLabel *>(QStringLiteral("totalAmountLabel"))->text(); }
    // Every saved, loaded or hand-made file lives in the catalogue directory, which the failure
    // tests also list to find anything left behind.
    QString filePath(const QString &name) const { return QDir(m_fixture->catalogue.directory()).filePath(name); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    // Points into the fixture's catalogue, so it is valid only while m_fixture lives.
    ProgramPaths *m_paths = nullptr;
    // The window and the grid are owned by the fixture; these pointers go stale once cleanup
    // resets it and are set again in each init.
    MainWindow *m_window = nullptr;
    // Holds the answers queued for coming modal dialogs and the texts of the message boxes that
    // appeared.
    std::unique_ptr<MessageBoxCatcher> m_modals;
    SheetGrid *m_grid = nullptr;
};

void TestSheetFilesWindow::initTestCase()
{
    // Message texts are compared literally below, so the system-provided texts must come in one
    // known language.
    ClerksWords::useEnglishSystemTexts();
}

void TestSheetFilesWindow::init()
{
    // A new fixture per test keeps the files and sheet state of one test out of the next.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_paths = &m_fixture->catalogue.paths();
    // pricing, the heart of these tests, reads the catalogue from disk
    if (!CategoryFile(*m_paths).WriteCategoryKind(QStringLiteral("CPU"), CategoryKind::Basic))
        QSKIP("this build cannot write catalogue files");
    // Two basic categories and one optional one give the sheet a row for each; prices are stored
    // as text, and the tests expect 999.5 to appear as 999.50.
    writeCatalogue({ QStringLiteral("CPU"), QStringLiteral("内存") }, { QStringLiteral("音箱") });
    ItemFile cpu(*m_paths, QStringLiteral("CPU"));
    QVERIFY(cpu.WriteItemPrice(QStringLiteral("i5-12400"), QStringLiteral("999.5")));
    QVERIFY(cpu.WriteItemPrice(QStringLiteral("i7-12700"), QStringLiteral("1899")));
    QVERIFY(ItemFile(*m_paths, QStringLiteral("内存")).WriteItemPrice(QStringLiteral("金士顿 16G"), QStringLiteral("299.00")));
    QVERIFY(ItemFile(*m_paths, QStringLiteral("音箱")).WriteItemPrice(QStringLiteral("漫步者 R101"), QStringLiteral("120")));

    // The window is shown only once the catalogue is on disk, so the sheet it builds already has
    // rows for these categories.
    m_fixture->startShown();
    m_window = m_fixture->window.get();
    m_grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    QVERIFY(m_grid);
    m_modals = std::make_unique<MessageBoxCatcher>();
}

void TestSheetFilesWindow::cleanup()
{
    // The catcher is released before the fixture that owns the window it watched.
    m_modals.reset();
    m_fixture.reset();
}

// Replaces the whole category list: existing categories are removed first, so only the names given
// remain for the next rebuild.
void TestSheetFilesWindow::writeCatalogue(const QStringList &basic, const QStringList &optional)
{
    const CategoryFile categories(*m_paths);
    for (const QString &name : categories.ListCategories())
        QVERIFY(categories.RemoveCategory(name));
    for (const QString &name : basic)
        QVERIFY(categories.WriteCategoryKind(name, CategoryKind::Basic));
    for (const QString &name : optional)
        QVERIFY(categories.WriteCategoryKind(name, CategoryKind::Optional));
}

int TestSheetFilesWindow::rowOf(const QString &category) const
{
    // The search starts at row 4, past the header rows, so a header cell holding the same text is
    // never matched; -1 means no row carries the category.
    for (int row = 4; row < m_grid->rowCount(); ++row) {
        if (m_grid->GetCellText(row, 0) == category)
            return row;
    }
    return -1;
}

void TestSheetFilesWindow::pickModel(const QString &category, const QString &model)
{
    const int row = rowOf(category);
    QVERIFY(row >= 0);
    // Column 1 holds the model, picked from the cell's list as a clerk would; typeQuantity below
    // writes column 3.
    clerk::pickInCell(m_grid, row, 1, model);
}

void TestSheetFilesWindow::typeQuantity(const QString &category, const QString &quantity)
{
    const int row = rowOf(category);
    QVERIFY(row >= 0);
    clerk::typeIntoCell(m_grid, row, 3, quantity);
}

void TestSheetFilesWindow::save(const QString &name)
{
    // The answer is queued before the link handler runs, because the handler opens the dialog
    // modally and returns only once it is closed.
    m_modals->answer<QFileDialog>([name](QFileDialog *dialog) { confirmName(dialog, name); });
    m_window->OnSaveSheetLinkMouseDown();
    // Fails the test when the queued answer was not used, for instance when no dialog opened.
    QVERIFY(m_modals->allAnswered());
}

void TestSheetFilesWindow::load(const QString &name)
{
    m_modals->answer<QFileDialog>([name](QFileDialog *dialog) { confirmName(dialog, name); });
    m_window->OnLoadSheetLinkMouseDown();
    QVERIFY(m_modals->allAnswered());
}

void TestSheetFilesWindow::savedSheetLoadsBackAndPrices()
{
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    pickModel(QStringLiteral("音箱"), QStringLiteral("漫步者 R101"));
    typeQuantity(QStringLiteral("音箱"), QStringLiteral("2"));
    m_grid->SetCellText(0, 1, 1, QStringLiteral("张三"));
    m_grid->SetCellText(1, 3, 1, QStringLiteral("2020年1月2日"));
    // 999.50 for the CPU plus 2 × 120.00 for the 音箱 row gives 1239.50.
    QCOMPARE(totalText(), QStringLiteral("1239.50"));
    const QStringList saved = cellTexts(m_grid);
    // Both the flat texts and the full content are kept, so the load is checked cell by cell and
    // also for what SheetContent holds beyond the texts.
    const SheetContent savedContent = m_grid->sheetContent();

    // a name typed without an extension gets ".pz"
    save(filePath(QStringLiteral("报价单")));
    QVERIFY(QFile::exists(filePath(QStringLiteral("报价单.pz"))));

    // another day, another model, a fresh body: none of it survives the load
    m_grid->SetCellText(1, 3, 1, QStringLiteral("2026年12月14日"));
    pickModel(QStringLiteral("CPU"), QStringLiteral("i7-12700"));
    // Taken after the CPU change, so it differs from the loaded 1239.50 and the check after the
    // load shows the label was updated.
    const QString labelBeforeLoad = labelText();
    m_window->findChild<QLineEdit *>(QStringLiteral("companyEdit"))->setText(QStringLiteral("另一家公司"));

    load(filePath(QStringLiteral("报价单.pz")));
    QCOMPARE(cellTexts(m_grid), saved);
    // The line total in column 4 and the price as shown in column 2 both come back with two
    // decimals.
    QCOMPARE(m_grid->GetCellText(rowOf(QStringLiteral("CPU")), 4), QStringLiteral("999.50"));
    QCOMPARE(m_grid->displayText(rowOf(QStringLiteral("CPU")), 2), QStringLiteral("999.50"));
    QVERIFY(m_grid->sheetContent() == savedContent);
    QVERIFY(m_modals->texts().isEmpty());
    // the screen shows the loaded sheet at once: its total, and its header values in the boxes
    QVERIFY(labelBeforeLoad != labelText());
    QCOMPARE(labelText(), QStringLiteral("1239.50 元"));
    // Each box is paired with the cell it mirrors; with five texts per row in cellTexts, phoneEdit
    // at (1, 1) reads index 6.
    const std::pair<const char *, QPoint> boxes[] = { { "customerEdit", { 0, 1 } }, { "addressEdit", { 0, 3 } },
                                                      { "phoneEdit", { 1, 1 } },    { "clerkEdit", { 2, 1 } },
                                                      { "companyEdit", { 2, 3 } } };
    for (const auto &[name, cell] : boxes)
        QCOMPARE(m_window->findChild<QLineEdit *>(QLatin1String(name))->text(), saved.at(cell.x() * 5 + cell.y()));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("customerEdit"))->text(), QStringLiteral("张三"));
    QCOMPARE(cellTexts(m_grid), saved); // filling the boxes wrote nothing back
    // the next key typed into a box adds to the loaded value
    auto *phone = m_window->findChild<QLineEdit *>(QStringLiteral("phoneEdit"));
    // Focus and the cursor at the end make the key press append to the loaded text rather than
    // replace it.
    phone->setFocus();
    phone->end(false);
    QTest::keyClick(phone, Qt::Key_8);
    // The box writes through to cell (1, 1), so the cell holds the loaded phone text followed by
    // 8, while the customer cell stays as it was.
    QCOMPARE(m_grid->GetCellText(1, 1), saved.at(1 * 5 + 1) + u'8');
    QCOMPARE(m_grid->GetCellText(0, 1), QStringLiteral("张三"));

    // the loaded sheet prices, recalculates and totals like a built one
    pickModel(QStringLiteral("内存"), QStringLiteral("金士顿 16G"));
    QCOMPARE(m_grid->GetCellText(rowOf(QStringLiteral("内存")), 4), QStringLiteral("299.00"));
    // 1239.50 plus 299.00 gives 1538.50; with the CPU quantity at 3, 3 × 999.50 + 240.00 + 299.00
    // gives 3537.50.
    QCOMPARE(totalText(), QStringLiteral("1538.50"));
    QCOMPARE(labelText(), QStringLiteral("1538.50 元"));
    typeQuantity(QStringLiteral("CPU"), QStringLiteral("3"));
    QCOMPARE(totalText(), QStringLiteral("3537.50"));
    QCOMPARE(labelText(), QStringLiteral("3537.50 元"));
}

// A file changed by hand: its totals follow from its figures; one with a figure that cannot be counted
// is refused, since a total that left it out would be wrong.
void TestSheetFilesWindow::loadRecalculatesOrRefuses_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("total"); // empty: the file is refused

    // 999.5 × 2 = 1999.00, plus the 120.00 of the picked 音箱 row, gives 2119.00 whatever totals the
    // file claimed.
    QTest::newRow("totals changed by hand") << u"999.5"_s << u"2"_s << u"2119.00"_s;
    // The expected total fits the price counted at its two shown decimals: 555.56 × 3 = 1666.68,
    // plus 120.00 gives 1786.68.
    QTest::newRow("price with more decimals than shown") << u"555.555"_s << u"3"_s << u"1786.68"_s;
    // 10^8 × 10^8 = 10^16, whose two-decimal form has 19 digits.
    QTest::newRow("line total of 19 digits") << u"100000000"_s << u"100000000"_s << QString();
    // The comma keeps this text from reading as a number, so the file is refused.
    QTest::newRow("price that is no number") << u"1,299"_s << u"1"_s << QString();
    QTest::newRow("price of 19 digits") << u"1234567890123456789"_s << u"1"_s << QString();
}

void TestSheetFilesWindow::loadRecalculatesOrRefuses()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, total);
    pickModel(QStringLiteral("音箱"), QStringLiteral("漫步者 R101"));
    // The file is built from the live sheet so its layout matches, then changed by hand: the CPU
    // line total and the grand total get values no formula would give.
    SheetContent file = m_grid->sheetContent();
    const int cpu = rowOf(QStringLiteral("CPU"));
    file.rows[cpu][2] = price;
    file.rows[cpu][3] = quantity;
    file.rows[cpu][4] = QStringLiteral("1.00");
    file.rows.last()[4] = QStringLiteral("5.00");
    // A customer name in the file shows whether the header boxes are filled from it.
    file.rows[0][1] = QStringLiteral("李四");
    const QString fileName = filePath(QStringLiteral("hand.pz"));
    QString error;
    // SheetFile::write accepts every row here, refused ones included, so the refusal under test is
    // the load's.
    QVERIFY2(SheetFile::write(fileName, file, error), qPrintable(error));
    const SheetContent before = m_grid->sheetContent();
    const QString label = labelText();

    load(fileName);
    // A refused file must leave the sheet, the label and the still empty customer box as they
    // were, and raise one message that starts with the prefix and the file name.
    if (total.isEmpty()) {
        QCOMPARE(m_modals->texts().size(), 1);
        QVERIFY(m_modals->texts().constFirst().startsWith(QStringLiteral("配置文件读入失败：") + fileName));
        QVERIFY(m_grid->sheetContent() == before);
        QCOMPARE(labelText(), label);
        QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("customerEdit"))->text(), QString());
    } else {
        QVERIFY(m_modals->texts().isEmpty());
        // Totals are worked out again from price and quantity, so the 1.00 and 5.00 put in the
        // file do not survive.
        QCOMPARE(totalText(), total);
        QCOMPARE(labelText(), total + u" 元"_s);
        QCOMPARE(m_grid->GetCellText(cpu, 2), price);
        QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("customerEdit"))->text(), QStringLiteral("李四"));
    }
}

// A quotation saved long ago, kept in tests/sheets/: the sheet shows what it holds and prices on.
void TestSheetFilesWindow::storedQuotationLoadsAndPrices()
{
    // The directory comes from a macro the build defines, so the stored file is read where it
    // lies.
    load(QDir(QStringLiteral(VORUZE_SHEET_FIXTURES_DIR)).filePath(QStringLiteral("quotation-v1.pz")));
    QVERIFY(m_modals->texts().isEmpty());
    // These checks pin what the stored file holds: its row count, a cell with quotes and a line
    // break, two column spans, two cell colours, the drop-down kind of column 1 and a price shown
    // with two decimals.
    QCOMPARE(m_grid->rowCount(), 10);
    QCOMPARE(m_grid->GetCellText(6, 1), QStringLiteral("金士顿 16G \"马甲条\"\n双通道"));
    QCOMPARE(m_grid->columnSpan(9, 1), 3);
    QCOMPARE(m_grid->columnSpan(7, 1), 4);
    QCOMPARE(m_grid->item(7, 1)->background().color(), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(m_grid->item(0, 2)->background().color(), QColor(0xEC, 0xEC, 0xEC));
    QCOMPARE(m_grid->columnKind(1), ColumnKind::DropDownList);
    QCOMPARE(m_grid->displayText(5, 2), QStringLiteral("999.50"));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("customerEdit"))->text(), QStringLiteral("张三"));
    QCOMPARE(labelText(), QStringLiteral("2298.00 元"));

    // the formula and the sum work on the loaded rows
    pickModel(QStringLiteral("音箱"), QStringLiteral("漫步者 R101"));
    typeQuantity(QStringLiteral("音箱"), QStringLiteral("3"));
    // 3 × 120.00 = 360.00 on row 8, and 2298.00 + 360.00 gives 2658.00.
    QCOMPARE(m_grid->GetCellText(8, 4), QStringLiteral("360.00"));
    QCOMPARE(totalText(), QStringLiteral("2658.00"));
    QCOMPARE(labelText(), QStringLiteral("2658.00 元"));
}

void TestSheetFilesWindow::loadedSheetOfAnotherSizeTotals_data()
{
    QTest::addColumn<QStringList>("laterBasic");
    // Each row gives the catalogue the sheet is rebuilt with after saving; four basic categories
    // make the rebuilt sheet longer than the file, CPU alone makes it shorter.
    QTest::newRow("the file has fewer rows than the sheet")
        << QStringList{ QStringLiteral("CPU"), QStringLiteral("内存"), QStringLiteral("主板"), QStringLiteral("硬盘") };
    QTest::newRow("the file has more rows than the sheet") << QStringList{ QStringLiteral("CPU") };
}

void TestSheetFilesWindow::loadedSheetOfAnotherSizeTotals()
{
    QFETCH(QStringList, laterBasic);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i7-12700"));
    save(filePath(QStringLiteral("sheet.pz")));
    const int savedRows = m_grid->rowCount();

    writeCatalogue(laterBasic, {});
    // The rebuild makes the sheet on screen differ in size before the load, which the next check
    // confirms.
    m_window->RebuildSheetBody();
    QVERIFY(m_grid->rowCount() != savedRows);

    load(filePath(QStringLiteral("sheet.pz")));
    // The load brings back the saved row count, and 1899.00 is the saved CPU line alone.
    QCOMPARE(m_grid->rowCount(), savedRows);
    QCOMPARE(totalText(), QStringLiteral("1899.00"));

    // the total goes into the loaded sheet's own last row, and only the loaded rows count
    pickModel(QStringLiteral("内存"), QStringLiteral("金士顿 16G"));
    // 1899.00 + 299.00 = 2198.00, then + 120.00 = 2318.00: rows of the rebuilt sheet add nothing.
    QCOMPARE(totalText(), QStringLiteral("2198.00"));
    QCOMPARE(labelText(), QStringLiteral("2198.00 元"));
    pickModel(QStringLiteral("音箱"), QStringLiteral("漫步者 R101"));
    QCOMPARE(totalText(), QStringLiteral("2318.00"));
}

void TestSheetFilesWindow::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("save") << true;
    QTest::newRow("load") << false;
}

void TestSheetFilesWindow::cancelledDialogChangesNothing()
{
    QFETCH(bool, saving);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    const SheetContent before = m_grid->sheetContent();
    const QString label = labelText();
    const QString company = m_window->findChild<QLineEdit *>(QStringLiteral("companyEdit"))->text();

    // The same cancel answer serves whichever dialog opens, so both the save and the load path are
    // tried with the dialog closed unchosen.
    m_modals->answer<QFileDialog>(cancel);
    if (saving)
        m_window->OnSaveSheetLinkMouseDown();
    else
        m_window->OnLoadSheetLinkMouseDown();

    QVERIFY(m_modals->allAnswered());
    QVERIFY(m_grid->sheetContent() == before);
    QCOMPARE(labelText(), label);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("companyEdit"))->text(), company);
    QVERIFY(m_modals->texts().isEmpty());
    // No .pz file appeared in the catalogue directory.
    QCOMPARE(QDir(m_fixture->catalogue.directory()).entryList({ QStringLiteral("*.pz") }, QDir::Files), QStringList());
}

void TestSheetFilesWindow::saveAsksBeforeReplacing()
{
    const QString fileName = filePath(QStringLiteral("sheet.pz"));
    // This first save happens before any model is picked, and its bytes are kept to show that a
    // refused replace leaves them alone.
    save(fileName);
    const QByteArray first = fileBytes(fileName);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));

    // the clerk says no: the dialog stays, he cancels it, the file is as it was
    m_modals->answer<QFileDialog>([fileName](QFileDialog *dialog) { confirmName(dialog, fileName); });
    m_modals->answer<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    m_modals->answer<QFileDialog>(cancel);
    m_window->OnSaveSheetLinkMouseDown();
    QVERIFY(m_modals->allAnswered());
    QCOMPARE(fileBytes(fileName), first);

    // the clerk says yes: the file holds the sheet as it is now
    m_modals->answer<QFileDialog>([fileName](QFileDialog *dialog) { confirmName(dialog, fileName); });
    m_modals->answer<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    m_window->OnSaveSheetLinkMouseDown();
    QVERIFY(m_modals->allAnswered());
    QString error;
    // Reading the file back through SheetFile checks that the saved content matches the sheet with
    // the picked CPU, not just that the bytes changed.
    const std::optional<SheetContent> saved = SheetFile::read(fileName, error);
    QVERIFY2(saved, qPrintable(error));
    QVERIFY(*saved == m_grid->sheetContent());
    QVERIFY(m_modals->texts().isEmpty());
}

void TestSheetFilesWindow::badFileIsToldAndLeavesTheSheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // the second line of the message
    const QString notOurs = QStringLiteral("这不是本程序保存的装机单文件，或是新版程序保存的。");
    const QString damaged = QStringLiteral("文件已损坏：内容不完整或有误。");
    const SheetContent sheet = [] {
        SheetContent content;
        content.rows = { { QStringLiteral("a"), QStringLiteral("b") } };
        content.columns = { {}, {} };
        return content;
    }();
    // Every case built from valid JSON edits this serialisation of a small two-cell sheet.
    const QByteArray valid = SheetFile::toJson(sheet);
    QTest::newRow("empty") << QByteArray() << notOurs;
    QTest::newRow("not JSON") << QByteArray("[装机单]\nCPU=i5\n") << notOurs;
    // Dropping the last 10 bytes gives this program's JSON cut short, told as damaged, while
    // another program's JSON cut short is told as not ours.
    QTest::newRow("truncated") << valid.left(valid.size() - 10) << damaged;
    QTest::newRow("unknown version") << QByteArray(valid).replace("\"version\": 1", "\"version\": 99") << notOurs;
    QTest::newRow("another program's JSON") << QByteArray("{\"name\": \"张三\", \"rows\": []}") << notOurs;
    QTest::newRow("another program's JSON cut short") << QByteArray("{\n  \"name\": \"张") << notOurs;
    // The merge names columns 0 to 2 on a row of only two columns, so it is read as damaged.
    QTest::newRow("merge out of range")
        << QByteArray(valid).replace("\"merges\": [\n    ]",
                                     "\"merges\": [{\"row\": 0, \"firstColumn\": 0, \"lastColumn\": 2}]")
        << damaged;
    // One byte over MaxFileSize is refused with its own reason, whatever the bytes hold.
    QTest::newRow("too large") << QByteArray(SheetFile::MaxFileSize + 1, ' ')
                               << QStringLiteral("文件太大，不是本程序保存的装机单。");

    // well formed, but each recalculation would double the price or write the total over the title row
    SheetContent priced;
    // A sheet valid as it stands: a title row, one priced row where 200 × 2 gives 400.00, and a
    // total row; each variant below changes one number.
    priced.rows = { { QStringLiteral("配件名称"), QStringLiteral("单价（元）"), QStringLiteral("所需数量"),
                      QStringLiteral("合计（元）") },
                    { QStringLiteral("CPU"), QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("400.00") },
                    { QString(), QString(), QString(), QStringLiteral("400.00") } };
    priced.columns = { {}, { ColumnKind::Number, 2 }, { ColumnKind::Number, -1 }, { ColumnKind::Number, 2 } };
    priced.fixedRowCount = 1;
    priced.fixedColumnCount = 1;
    priced.rowFormula = SheetRowFormula{ 1, MultiplyOperation, 2, 3 };
    priced.columnSum = SheetColumnSum{ 3, 1, 1 };
    SheetContent selfFeeding = priced;
    // Result column 1 is the price column, so the formula would write into one of its own factors.
    selfFeeding.rowFormula->resultColumn = 1;
    QTest::newRow("formula writing into its price") << SheetFile::toJson(selfFeeding)
                                                    << ReasonText::SheetFormulaWritesIntoItsFactor();
    SheetContent totalOnTitle = priced;
    // Only lastRow changes from the valid sheet, to -1.
    totalOnTitle.columnSum->lastRow = -1;
    QTest::newRow("total on the title row") << SheetFile::toJson(totalOnTitle)
                                            << ReasonText::SheetCalculationWritesIntoFixedCells();
}

void TestSheetFilesWindow::badFileIsToldAndLeavesTheSheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString fileName = filePath(QStringLiteral("bad.pz"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString error;
    // The file layer must refuse these bytes first, so the test checks how the window tells a
    // refusal, not whether one happens.
    QVERIFY(!SheetFile::read(fileName, error));

    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    const SheetContent before = m_grid->sheetContent();
    const QString label = labelText();

    load(fileName);
    // Exactly one message appears: the failure prefix with the file name, then the reason on a
    // second line.
    QCOMPARE(m_modals->texts(), QStringList{ QStringLiteral("配置文件读入失败：") + fileName + u'\n' + reason });
    QVERIFY(m_grid->sheetContent() == before);
    QCOMPARE(labelText(), label);
    // the sheet still prices
    pickModel(QStringLiteral("内存"), QStringLiteral("金士顿 16G"));
    // 999.50 from before the load plus 299.00 gives 1298.50, so the kept sheet still works out
    // totals.
    QCOMPARE(totalText(), QStringLiteral("1298.50"));
}

void TestSheetFilesWindow::savedFileCutShortIsToldAsDamaged_data()
{
    QTest::addColumn<int>("kept"); // bytes kept from the start; below 0, bytes cut from the end
    QTest::newRow("the opening brace") << 1;
    QTest::newRow("inside the first key") << 8;
    QTest::newRow("after the first key") << 30;
    QTest::newRow("3000 bytes") << 3000;
    // Zero keeps half of the saved file.
    QTest::newRow("half") << 0;
    QTest::newRow("all but the closing brace") << -2;
}

// A file this program saved and something cut short (a copy stopped half-way, a full stick) is damaged,
// not a file of another program.
void TestSheetFilesWindow::savedFileCutShortIsToldAsDamaged()
{
    QFETCH(int, kept);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    const QString saved = filePath(QStringLiteral("good.pz"));
    save(saved);
    const QByteArray whole = fileBytes(saved);
    // The saved file must exceed 3000 bytes, so the 3000-byte row is a real cut.
    QVERIFY(whole.size() > 3000);
    // For example, with a 4000-byte file a kept value of -2 writes 3998 bytes and 0 writes 2000.
    const qsizetype size = kept > 0 ? kept : kept < 0 ? whole.size() + kept : whole.size() / 2;
    const QString cut = filePath(QStringLiteral("cut.pz"));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(whole.first(size)) == size);
    file.close();

    // The sheet is changed after saving, so an unwanted load would show in the comparison below.
    pickModel(QStringLiteral("CPU"), QStringLiteral("i7-12700"));
    const SheetContent before = m_grid->sheetContent();
    load(cut);
    QCOMPARE(m_modals->texts(),
             QStringList{ QStringLiteral("配置文件读入失败：") + cut + QStringLiteral("\n文件已损坏：内容不完整或有误。") });
    QVERIFY(m_grid->sheetContent() == before);
}

// The header boxes take no more text than a sheet file keeps of a cell: typed or pasted, the rest is
// not taken, and the sheet saves.
void TestSheetFilesWindow::headerTextStopsWhereTheFileStopsKeepingIt()
{
    auto *customer = m_window->findChild<QLineEdit *>(QStringLiteral("customerEdit"));
    QVERIFY(customer);
    customer->setFocus();
    // Chinese comes through the input method, a word at a time; letters are typed key by key
    QInputMethodEvent typing;
    // The commit fills all but two characters of MaxCellTextLength, so of the seven characters
    // typed after it only C and o fit.
    typing.setCommitString(QString(SheetFile::MaxCellTextLength - 2, u'张'));
    QApplication::sendEvent(customer, &typing);
    QTest::keyClicks(customer, QStringLiteral("Co. Ltd"));
    const QString name = QString(SheetFile::MaxCellTextLength - 2, u'张') + QStringLiteral("Co");
    QCOMPARE(customer->text(), name);
    // The box writes to cell (0, 1), the customer cell.
    QCOMPARE(m_grid->GetCellText(0, 1), customer->text());

    const QString fileName = filePath(QStringLiteral("long.pz"));
    save(fileName);
    QCOMPARE(m_modals->texts(), QStringList());
    // Clearing the cell before loading shows that the box is refilled from the file.
    m_grid->SetCellText(0, 1, 1, QString());
    load(fileName);
    QCOMPARE(m_modals->texts(), QStringList());
    QCOMPARE(customer->text(), name);
}

void TestSheetFilesWindow::failedSaveIsToldAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("sheetTooLarge");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("reason"); // empty: any reason in the clerk's words
    // permission bits do not stop root, who runs these tests: the targets fail for every user
    QTest::newRow("directory that does not exist") << QStringLiteral("missing/sheet.pz") << false << false << QString();
    QTest::newRow("parent is a file") << QStringLiteral("old.pz/sheet.pz") << false << false << QString();
    // A cell one character over MaxCellTextLength is refused before writing; the reason counts
    // from 1, so cell (0, 1) is told as row 1, column 2.
    QTest::newRow("sheet the format cannot hold") << QStringLiteral("old.pz") << true << false
                                                  << QStringLiteral("第 1 行第 2 列的文字超过 10000 个字，请删短后再保存。");
#ifdef Q_OS_UNIX
    // The FullDisk guard is used only on Unix, so this row exists only there.
    QTest::newRow("disk full while writing over the old file") << QStringLiteral("old.pz") << false << true << QString();
#endif
}

void TestSheetFilesWindow::failedSaveIsToldAndKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, sheetTooLarge);
    QFETCH(bool, diskFull);
    QFETCH(QString, reason);
    const QString oldFile = filePath(QStringLiteral("old.pz"));
    // A file with known bytes is saved first; every case must leave it unchanged.
    save(oldFile);
    const QByteArray old = fileBytes(oldFile);
    QVERIFY(!old.isEmpty());

    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    if (sheetTooLarge)
        m_grid->SetCellText(0, 1, 1, QString(SheetFile::MaxCellTextLength + 1, u'张'));
    const QString fileName = filePath(target);
    m_modals->answer<QFileDialog>([fileName](QFileDialog *dialog) { confirmName(dialog, fileName); });
    // A replace question comes only when the target already exists, as old.pz does; answering Yes
    // lets the save go on and fail.
    if (QFile::exists(fileName))
        m_modals->answer<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    {
#ifdef Q_OS_UNIX
        // The guard is destroyed at the end of this block, right after the save call.
        std::optional<FullDisk> full;
        if (diskFull)
            QVERIFY(full.emplace().isFull());
#endif
        m_window->OnSaveSheetLinkMouseDown();
    }

    QVERIFY(m_modals->allAnswered());
    // the file's name, then the reason on a line of its own
    QCOMPARE(m_modals->texts().size(), 1);
    const QStringList lines = m_modals->texts().first().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("配置文件保存失败：") + fileName);
    // Without a fixed reason, the second line must be in the clerk's words and must not show the
    // catalogue directory path.
    if (reason.isEmpty())
        QVERIFY2(ClerksWords::inClerksWords(lines[1]) && !lines[1].contains(m_fixture->catalogue.directory()),
                 qPrintable(lines[1]));
    else
        QCOMPARE(lines[1], reason);
    QCOMPARE(fileBytes(oldFile), old);
    // nothing else was left behind, no directory and no temporary file
    QStringList entries = QDir(m_fixture->catalogue.directory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    entries.removeIf([](const QString &entry) { return entry.endsWith(QStringLiteral(".ini")); });
    QCOMPARE(entries, QStringList{ QStringLiteral("old.pz") });
}

void TestSheetFilesWindow::printoutCarriesCompanyTitleAndSheet_data()
{
    QTest::addColumn<QString>("company");
    QTest::newRow("company as at start-up") << QStringLiteral("澄岭电脑科技");
    QTest::newRow("company changed before printing") << QStringLiteral("华强北装机城");
    QTest::newRow("no company") << QString();
}

void TestSheetFilesWindow::printoutCarriesCompanyTitleAndSheet()
{
    QFETCH(QString, company);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    pickModel(QStringLiteral("音箱"), QStringLiteral("漫步者 R101"));
    // The company is set through its box just before printing; an empty one makes no title line.
    m_window->findChild<QLineEdit *>(QStringLiteral("companyEdit"))->setText(company);

    const QString pdf = filePath(QStringLiteral("printout.pdf"));
    QPageLayout layout;
    // The page layout is read before the output is switched to PDF, so the check is on the layout
    // the window gave the printer.
    m_modals->answer<QPrintPreviewDialog>([pdf, &layout](QPrintPreviewDialog *preview) {
        QPrinter *printer = preview->printer();
        layout = printer->pageLayout();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Printing through the preview widget writes the PDF before accept closes the dialog.
        preview->findChild<QPrintPreviewWidget *>()->print();
        preview->accept();
    });
    m_window->OnPrintSheetLinkMouseDown();
    QVERIFY(m_modals->allAnswered());
    QCOMPARE(m_modals->texts(), QStringList());
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));

    QProcess pdftotext;
    // The PDF is turned into UTF-8 text written to standard output, the final "-", so cells can be
    // found by their text.
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    QVERIFY(pdftotext.waitForFinished());
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Empty lines are dropped so the first line is the first text on the page.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // the title stands above the sheet, whose first cell is the customer label
    QCOMPARE(lines.first(), company.isEmpty() ? QStringLiteral("客户名称：") : company);
    // 1119.50 is 999.50 + 120.00, each at quantity 1.
    for (const QString &cell : { QStringLiteral("开单日期："), QStringLiteral("产品规格型号"), QStringLiteral("装机基本配件"),
                                 QStringLiteral("i5-12400"), QStringLiteral("999.50"), QStringLiteral("漫步者 R101"),
                                 QStringLiteral("120.00"), QStringLiteral("用户可选配件"),
                                 QStringLiteral("装机费用总计（单位：元）"), QStringLiteral("1119.50") })
        QVERIFY2(text.contains(cell), qPrintable(cell));
}

void TestSheetFilesWindow::failedPrintIsToldAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<int>("errorNumber");
    // EFBIG is the errno of a write past the file-size limit the FullDisk guard sets; ENOENT comes
    // from the missing folder.
    QTest::newRow("disk full while printing") << u"printout.pdf"_s << true << EFBIG;
    QTest::newRow("folder gone") << u"gone/printout.pdf"_s << false << ENOENT;
}

// A print to a PDF file that fails is told, with the file and the reason, and leaves no cut file.
void TestSheetFilesWindow::failedPrintIsToldAndLeavesNoFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, name);
    QFETCH(bool, diskFull);
    QFETCH(int, errorNumber);
    pickModel(QStringLiteral("CPU"), QStringLiteral("i5-12400"));
    const QString pdf = filePath(name);
    std::optional<FullDisk> full;
    // The guard is made inside the answer after the output file is set and reset right after
    // print, so only the print runs under it.
    m_modals->answer<QPrintPreviewDialog>([pdf, diskFull, &full](QPrintPreviewDialog *preview) {
        QPrinter *printer = preview->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        if (diskFull) {
            full.emplace();
            QVERIFY(full->isFull());
        }
        preview->findChild<QPrintPreviewWidget *>()->print();
        full.reset();
        preview->accept();
    });
    m_window->OnPrintSheetLinkMouseDown();
    QVERIFY(m_modals->allAnswered());

    QCOMPARE(m_modals->texts().size(), 1);
    const QStringList lines = m_modals->texts().constFirst().split(u'\n');
    QCOMPARE(lines.size(), 2);
    // The path in the message is shown with native separators.
    QCOMPARE(lines.at(0), u"打印失败："_s + QDir::toNativeSeparators(pdf));
    // The reason line is the system error text for the expected errno.
    QCOMPARE(lines.at(1), ReasonText::SystemError(errorNumber));
    // No partly written PDF is left on disk.
    QVERIFY(!QFile::exists(pdf));
#else
    QSKIP("needs a POSIX file-size limit");
#endif
}

QTEST_MAIN(TestSheetFilesWindow)
#include "tst_sheet_files_window.moc"
