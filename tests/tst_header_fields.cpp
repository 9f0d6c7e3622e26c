// The five header edit boxes, each copied whole into its header cell at every change, as the clerk types
// and deletes; no other cell changes, and a rebuild of the sheet body keeps the header.

#include <memory>

#include <QLineEdit>
#include <QTest>

#include "clerk.h"
#include "main_window_fixture.h"
#include "sheet_grid.h"
#include "sheet_layout.h"
#include "text_link.h"

namespace {

// The header is rows 0 to 2 and columns 0 to 4, and headerCells reads exactly this block.
constexpr int headerRows = 3;
constexpr int columns = 5;

using Cells = QList<QStringList>;

// The texts of the three header rows.
Cells headerCells(const SheetGrid *grid)
{
    Cells cells;
    for (int row = 0; row < headerRows; ++row) {
        QStringList texts;
        for (int column = 0; column < columns; ++column)
            texts << grid->GetCellText(row, column);
        cells << texts;
    }
    return cells;
}

} // namespace

class TestHeaderFields final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingAndDeleting_data();
    void typingAndDeleting();
    void rebuildKeepsHeader();

private:
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return m_fixture->control<T>(name);
    }

    // Built fresh in each init, with its own catalogue of two categories, and destroyed in
    // cleanup, so every test starts from a newly started window.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Points into the fixture's window, so it is valid only between init and cleanup.
    SheetGrid *m_grid = nullptr;
};

void TestHeaderFields::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    // The catalogue is written before start, so the window starts up with these categories.
    m_fixture->catalogue.writeCategories(QStringLiteral("[CPU]\n必选=真\n[音箱]\n必选=假\n"));
    m_fixture->start();
    m_fixture->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->window.get()));
    m_grid = control<SheetGrid>(QStringLiteral("sheetGrid"));
    QVERIFY(m_grid);
}

void TestHeaderFields::cleanup()
{
    m_fixture.reset();
}

void TestHeaderFields::typingAndDeleting_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("customer") << QStringLiteral("customerEdit") << 0 << 1 << QStringLiteral("张 Wei 先生");
    QTest::newRow("phone") << QStringLiteral("phoneEdit") << 1 << 1 << QStringLiteral("0571-8688 9999");
    // The address cell is row 0, column 3, and the leading and trailing blanks must reach it
    // unchanged.
    QTest::newRow("address, merged with column 4, keeps its blanks")
        << QStringLiteral("addressEdit") << 0 << 3 << QStringLiteral(" 文三路 8号 ");
    QTest::newRow("clerk") << QStringLiteral("clerkEdit") << 2 << 1 << QStringLiteral("小李");
    // The company box starts with text, which the test deletes before it types this text.
    QTest::newRow("company, which starts filled") << QStringLiteral("companyEdit") << 2 << 3
                                                  << QStringLiteral("澄岭 PC & Co.");
}

void TestHeaderFields::typingAndDeleting()
{
    QFETCH(QString, edit);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    auto *box = control<QLineEdit>(edit);
    QVERIFY(box);
    box->setFocus();
    // Before any key is pressed, the cell already holds the box's start-up text.
    QCOMPARE(m_grid->GetCellText(row, column), box->text());

    // everything but the box's own cell stays as start-up left it, the date cell and column 4 included
    Cells expected = headerCells(m_grid);
    // Copies the box's own current cell into the expected block, so the comparison judges only the
    // other fourteen header cells.
    const auto checkOtherCells = [&] {
        expected[row][column] = m_grid->GetCellText(row, column);
        return headerCells(m_grid) == expected;
    };

    // End puts the cursor after the last character, so each Backspace removes one character from
    // the end.
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
        // Checked after every key, so the cell must follow each change and not just the final
        // text.
        QCOMPARE(m_grid->GetCellText(row, column), box->text());
    }
    QCOMPARE(m_grid->GetCellText(row, column), QString());

    for (qsizetype typed = 1; typed <= text.size(); ++typed) {
        clerk::typeCharacter(box, text.at(typed - 1));
        // After each character the cell holds exactly what has been typed so far; for the phone
        // row, the third key leaves 057.
        QCOMPARE(m_grid->GetCellText(row, column), text.left(typed));
    }
    QVERIFY(checkOtherCells());

    while (!box->text().isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(m_grid->GetCellText(row, column), box->text());
    }
    QCOMPARE(m_grid->GetCellText(row, column), QString());
    QVERIFY(checkOtherCells());
}

void TestHeaderFields::rebuildKeepsHeader()
{
    const struct {
        const char *edit;
        const char *text;
    } fields[] = {
        { "customerEdit", "Wang" }, { "phoneEdit", "13800" }, { "addressEdit", "No. 8" },
        { "clerkEdit", "Li" },      { "companyEdit", " Ltd" },
    };
    for (const auto &field : fields)
        QTest::keyClicks(control<QLineEdit>(QString::fromLatin1(field.edit)), QString::fromLatin1(field.text));

    const Cells before = headerCells(m_grid);
    QCOMPARE(before[0][1], QStringLiteral("Wang"));
    // The company box started filled, so the typed text is appended to its start-up text.
    QCOMPARE(before[2][3], QStringLiteral("澄岭电脑科技 Ltd"));
    // Row 1, column 3 is not edited here but starts non-empty, and the rebuild must keep it too.
    QVERIFY(!before[1][3].isEmpty());

    // a body cell that only a rebuild clears shows that the link rebuilt the sheet
    m_grid->SetCellText(FirstBodyRow, 0, 1, QStringLiteral("left over"));
    auto *rebuildLink = control<TextLink>(QStringLiteral("rebuildSheetLink"));
    // With no position given, QTest presses and releases at the centre of the link.
    QTest::mousePress(rebuildLink, Qt::LeftButton);
    QTest::mouseRelease(rebuildLink, Qt::LeftButton);
    QCOMPARE(m_grid->GetCellText(FirstBodyRow, 0), QString());
    // The whole header, both typed texts and start-up cells, must be identical after the rebuild.
    QCOMPARE(headerCells(m_grid), before);
}

QTEST_MAIN(TestHeaderFields)
#include "tst_header_fields.moc"
