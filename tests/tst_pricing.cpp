#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "main_window.h"
#include "sheet_grid.h"
#include "test_catalogue.h"

// The clerk prices the sheet in the running grid: starts the edit of a cell, picks or types, ends it.
class tst_Pricing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dropDownOffersNoneThenTheCatalogue_data();
    void dropDownOffersNoneThenTheCatalogue();
    void pickingAModelPricesTheRow();
    void clickAndKeyboardBothOpenTheList();
    void pickingNoneEmptiesThePrice();
    void sameModelAgainReadsTheCurrentPrice();
    void emptyModelKeepsThePrice();
    void quantityEditRecomputesWithoutLookUp();
    void numberCellsRefuseWhatIsNoNumber_data();
    void numberCellsRefuseWhatIsNoNumber();
    void noEditInFixedLockedOrComputedCells_data();
    void noEditInFixedLockedOrComputedCells();
    void exactMoney();

private:
    void start();
    QComboBox *openModelList(int row);
    void pick(const QString &entry);
    void typeInto(int row, int column, const QString &text);
    QString label() const { return m_label->text(); }

    std::unique_ptr<TestCatalogue> m_catalogue;
    std::unique_ptr<MainWindow> m_window;
    SheetGrid *m_grid = nullptr;
    QLabel *m_label = nullptr;
};

// rows after start-up: 4 basic group, 5 CPU, 6 内存, 7 optional group, 8 音箱, 9 total
static constexpr int CpuRow = 5;
static constexpr int MemoryRow = 6;
static constexpr int SpeakerRow = 8;
static constexpr int TotalRow = 9;

void tst_Pricing::init()
{
    m_catalogue = std::make_unique<TestCatalogue>();
    m_catalogue->writeCategories(QStringLiteral("[CPU]\n必选=真\n[内存]\n必选=真\n[音箱]\n必选=假\n"));
    m_catalogue->write(QStringLiteral("CPU"),
                       QStringLiteral("[i5-13400F]\n价格=1099\n[]\n价格=1\n[R7 7800X3D]\n价格=2499.5\n"));
    m_catalogue->write(QStringLiteral("内存"), QStringLiteral("[DDR5 16G]\n价格=0.1\n[DDR5 32G]\n价格=0.2\n"));
}

void tst_Pricing::cleanup()
{
    m_window.reset();
    m_catalogue.reset();
}

void tst_Pricing::start()
{
    m_window = std::make_unique<MainWindow>(m_catalogue->paths(), m_catalogue->directory());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_grid = m_window->findChild<SheetGrid *>(QStringLiteral("sheetGrid"));
    m_label = m_window->findChild<QLabel *>(QStringLiteral("totalAmountLabel"));
    QVERIFY(m_grid && m_label);
}

QComboBox *tst_Pricing::openModelList(int row)
{
    m_grid->setCurrentCell(row, 1);
    QTest::keyClick(m_grid, Qt::Key_F2);
    auto *combo = m_grid->viewport()->findChild<QComboBox *>();
    // the list opens as the edit starts
    if (combo && !QTest::qWaitFor([combo] { return combo->view()->isVisible(); }))
        return nullptr;
    return combo;
}

void tst_Pricing::pick(const QString &entry)
{
    auto *combo = m_grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!m_grid->viewport()->findChild<QComboBox *>());
}

void tst_Pricing::typeInto(int row, int column, const QString &text)
{
    m_grid->setCurrentCell(row, column);
    QTest::keyClick(m_grid, Qt::Key_F2);
    auto *edit = m_grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!m_grid->viewport()->findChild<QLineEdit *>());
}

void tst_Pricing::dropDownOffersNoneThenTheCatalogue_data()
{
    QTest::addColumn<QString>("itemFile");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("file order, empty names left out")
        << QStringLiteral("[b]\n价格=1\n[]\n价格=2\n[a]\n价格=3\n") << QStringList { u"无"_qs, u"b"_qs, u"a"_qs };
    QTest::newRow("a section named 无 is listed again")
        << QStringLiteral("[无]\n价格=5\n[x]\n价格=6\n") << QStringList { u"无"_qs, u"无"_qs, u"x"_qs };
    QTest::newRow("no item file") << QString() << QStringList { u"无"_qs };
}

void tst_Pricing::dropDownOffersNoneThenTheCatalogue()
{
    QFETCH(QString, itemFile);
    QFETCH(QStringList, entries);
    if (!itemFile.isEmpty())
        m_catalogue->write(QStringLiteral("音箱"), itemFile);
    start();

    QComboBox *combo = openModelList(SpeakerRow);
    QVERIFY(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
}

void tst_Pricing::pickingAModelPricesTheRow()
{
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("R7 7800X3D"));

    QCOMPARE(m_grid->GetCellText(CpuRow, 1), QStringLiteral("R7 7800X3D"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QStringLiteral("2499.5")); // stored as typed in the catalogue
    QCOMPARE(m_grid->displayText(CpuRow, 2), QStringLiteral("2499.50")); // shown with two decimals
    QCOMPARE(m_grid->GetCellText(CpuRow, 4), QStringLiteral("2499.50"));
    QCOMPARE(m_grid->GetCellText(TotalRow, 4), QStringLiteral("2499.50"));
    QCOMPARE(label(), QStringLiteral("2499.50 元"));

    openModelList(MemoryRow);
    pick(QStringLiteral("DDR5 32G"));
    QCOMPARE(label(), QStringLiteral("2499.70 元"));
}

void tst_Pricing::clickAndKeyboardBothOpenTheList()
{
    start();
    // one click on a model cell opens its list
    const QRect cell = m_grid->visualRect(m_grid->model()->index(MemoryRow, 1));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto *combo = m_grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    pick(QStringLiteral("DDR5 16G"));
    QCOMPARE(label(), QStringLiteral("0.10 元"));

    // typing on a model cell starts its edit too; Enter ends it
    m_grid->setCurrentCell(CpuRow, 1);
    QTest::keyClick(m_grid, Qt::Key_I);
    combo = m_grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    pick(QStringLiteral("i5-13400F"));
    QCOMPARE(label(), QStringLiteral("1099.10 元"));
}

void tst_Pricing::pickingNoneEmptiesThePrice()
{
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("i5-13400F"));
    QCOMPARE(label(), QStringLiteral("1099.00 元"));

    openModelList(CpuRow);
    pick(QStringLiteral("无"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 1), QStringLiteral("无"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QString());
    QCOMPARE(m_grid->GetCellText(CpuRow, 4), QString());
    QCOMPARE(label(), QStringLiteral("0.00 元"));
}

void tst_Pricing::sameModelAgainReadsTheCurrentPrice()
{
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("i5-13400F"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QStringLiteral("1099"));

    m_catalogue->write(QStringLiteral("CPU"), QStringLiteral("[i5-13400F]\n价格=999\n"));
    openModelList(CpuRow);
    pick(QStringLiteral("i5-13400F"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QStringLiteral("999"));
    QCOMPARE(label(), QStringLiteral("999.00 元"));
}

void tst_Pricing::emptyModelKeepsThePrice()
{
    start();
    m_grid->SetCellText(CpuRow, 2, 1, QStringLiteral("5"));
    QComboBox *combo = openModelList(CpuRow);
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), -1); // an empty cell is no entry of the list
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_VERIFY(!m_grid->viewport()->findChild<QComboBox *>());

    QCOMPARE(m_grid->GetCellText(CpuRow, 1), QString());
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QStringLiteral("5"));
    // no recalculation either: the label shows the total cell as it stands, empty since the rebuild
    QCOMPARE(label(), QStringLiteral(" 元"));
}

void tst_Pricing::quantityEditRecomputesWithoutLookUp()
{
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("R7 7800X3D"));
    m_catalogue->write(QStringLiteral("CPU"), QStringLiteral("[R7 7800X3D]\n价格=1\n"));

    typeInto(CpuRow, 3, QStringLiteral("3"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 3), QStringLiteral("3"));
    QCOMPARE(m_grid->GetCellText(CpuRow, 2), QStringLiteral("2499.5")); // not looked up again
    QCOMPARE(m_grid->GetCellText(CpuRow, 4), QStringLiteral("7498.50"));
    QCOMPARE(label(), QStringLiteral("7498.50 元"));

    // a typed unit price counts the same way
    typeInto(MemoryRow, 2, QStringLiteral("0.125"));
    QCOMPARE(m_grid->GetCellText(MemoryRow, 4), QStringLiteral("0.13"));
    QCOMPARE(label(), QStringLiteral("7498.63 元"));
}

void tst_Pricing::numberCellsRefuseWhatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("decimal number") << QStringLiteral("2.5") << QStringLiteral("2.5");
    QTest::newRow("letters are not taken") << QStringLiteral("abc") << QStringLiteral("1");
    QTest::newRow("no sign") << QStringLiteral("-2") << QStringLiteral("2");
    QTest::newRow("one point only") << QStringLiteral("1.2.3") << QStringLiteral("1.23");
    QTest::newRow("point alone is refused") << QStringLiteral(".") << QStringLiteral("1");
    QTest::newRow("empty is refused") << QString() << QStringLiteral("1");
}

void tst_Pricing::numberCellsRefuseWhatIsNoNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    start();
    typeInto(SpeakerRow, 3, typed);
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 3), kept);
}

void tst_Pricing::noEditInFixedLockedOrComputedCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("header value cell") << 0 << 1;
    QTest::newRow("title row") << 3 << 2;
    QTest::newRow("category column") << CpuRow << 0;
    QTest::newRow("group row model cell") << 4 << 1;
    QTest::newRow("total row caption") << TotalRow << 1;
    QTest::newRow("line total") << CpuRow << 4;
    QTest::newRow("grand total") << TotalRow << 4;
}

void tst_Pricing::noEditInFixedLockedOrComputedCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    start();
    QSignalSpy begin(m_grid, &SheetGrid::beginEdit);
    QSignalSpy end(m_grid, &SheetGrid::endEdit);
    const QString before = m_grid->GetCellText(row, column);

    m_grid->setCurrentCell(row, column);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QTest::keyClick(m_grid, Qt::Key_7);
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());

    QVERIFY(!m_grid->viewport()->findChild<QLineEdit *>());
    QVERIFY(!m_grid->viewport()->findChild<QComboBox *>());
    QCOMPARE(begin.count(), 0);
    QCOMPARE(end.count(), 0);
    QCOMPARE(m_grid->GetCellText(row, column), before);
}

void tst_Pricing::exactMoney()
{
    // prices that binary floating point cannot hold total exactly
    start();
    openModelList(MemoryRow);
    pick(QStringLiteral("DDR5 16G"));
    typeInto(CpuRow, 2, QStringLiteral("0.2"));
    QCOMPARE(label(), QStringLiteral("0.30 元"));

    // a thousand lines of 99999.99 total exactly
    QString categories;
    for (int i = 0; i < 1000; ++i)
        categories += QStringLiteral("[配件%1]\n必选=真\n").arg(i);
    m_catalogue->writeCategories(categories);
    m_window->RebuildSheetBody();
    for (int row = 5; row < 1005; ++row)
        m_grid->SetCellText(row, 2, 1, QStringLiteral("99999.99"));
    m_grid->RecalculateFormulas();
    QCOMPARE(m_grid->GetCellText(m_grid->GetRowCount() - 1, 4), QStringLiteral("99999990.00"));
}

QTEST_MAIN(tst_Pricing)
#include "tst_pricing.moc"
