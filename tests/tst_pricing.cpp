#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "clerk.h"
#include "main_window_fixture.h"
#include "message_box_catcher.h"
#include "sheet_grid.h"

// The clerk prices the sheet in the running grid: starts the edit of a cell, picks or types, ends it.
class tst_Pricing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dropDownOffersNoneThenTheCatalogue_data();
    void dropDownOffersNoneThenTheCatalogue();
    void modelListShowsLongNamesApart_data();
    void modelListShowsLongNamesApart();
    void pickingAModelPricesTheRow();
    void clickAndKeyboardBothOpenTheList();
    void pickingNoneEmptiesThePrice();
    void sameModelAgainReadsTheCurrentPrice();
    void emptyModelKeepsThePrice();
    void totalShowsAFigureBeforeAnyPrice();
    void quantityEditRecomputesWithoutLookUp();
    void numberCellsRefuseWhatIsNoNumber_data();
    void numberCellsRefuseWhatIsNoNumber();
    void cataloguePriceIsPlacedAsShown_data();
    void cataloguePriceIsPlacedAsShown();
    void unusablePriceIsNotPlacedAndTold_data();
    void unusablePriceIsNotPlacedAndTold();
    void figureTooLargeIsRefusedAndTold_data();
    void figureTooLargeIsRefusedAndTold();
    void quantityMakingTheLineTotalTooLargeIsToldSo();
    void totalLabelShowsTheWholeAmount_data();
    void totalLabelShowsTheWholeAmount();
    void noEditInFixedLockedOrComputedCells_data();
    void noEditInFixedLockedOrComputedCells();
    void exactMoney();
    void windowClosesWithAnEditOpen();

private:
    void start();
    QComboBox *openModelList(int row);
    void pick(const QString &entry) { clerk::pickFromCellList(m_grid, entry); }
    void typeInto(int row, int column, const QString &text) { clerk::typeIntoCell(m_grid, row, column, text); }
    QString label() const { return m_label->text(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    TestCatalogue *m_catalogue = nullptr;
    MainWindow *m_window = nullptr;
    SheetGrid *m_grid = nullptr;
    QLabel *m_label = nullptr;
};

// what the clerk reads of a line total or grand total that would be too large to count
static const QString totalTooLarge = u"这一行的金额（单价 × 数量）或总金额会太大，超出可计算的范围。"_qs;

// rows after start-up: 4 basic group, 5 CPU, 6 内存, 7 optional group, 8 音箱, 9 total
static constexpr int CpuRow = 5;
static constexpr int MemoryRow = 6;
static constexpr int SpeakerRow = 8;
static constexpr int TotalRow = 9;

void tst_Pricing::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_catalogue = &m_fixture->catalogue;
    m_catalogue->writeCategories(QStringLiteral("[CPU]\n必选=真\n[内存]\n必选=真\n[音箱]\n必选=假\n"));
    m_catalogue->write(QStringLiteral("CPU"),
                       QStringLiteral("[i5-13400F]\n价格=1099\n[]\n价格=1\n[R7 7800X3D]\n价格=2499.5\n"));
    m_catalogue->write(QStringLiteral("内存"), QStringLiteral("[DDR5 16G]\n价格=0.1\n[DDR5 32G]\n价格=0.2\n"));
}

void tst_Pricing::cleanup()
{
    m_fixture.reset();
}

void tst_Pricing::start()
{
    m_fixture->startShown();
    m_window = m_fixture->window.get();
    m_grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    m_label = m_fixture->control<QLabel>(QStringLiteral("totalAmountLabel"));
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

void tst_Pricing::modelListShowsLongNamesApart_data()
{
    QTest::addColumn<bool>("widerThanTheScreen");
    QTest::newRow("names wider than the cell") << false;
    QTest::newRow("names wider than the screen") << true;
}

// Two models whose names differ only inside read apart in the list, however long they are: the list is
// as wide as they need, within the screen, and what does not fit on the screen is cut at the end.
void tst_Pricing::modelListShowsLongNamesApart()
{
    QFETCH(bool, widerThanTheScreen);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QString head = u"华硕 DUAL RTX "_qs;
    QString tail = u" SUPER 12G"_qs;
    if (widerThanTheScreen) {
        // the difference stands past the middle of the screen, a long tail after it
        const QFontMetrics metrics(QApplication::font());
        while (metrics.horizontalAdvance(head) < screen.width() * 2 / 3)
            head += u"超频版"_qs;
        tail = tail.repeated(30);
    }
    const QStringList alike{ head + u"4060"_qs + tail, head + u"4070"_qs + tail };
    QString items = QStringLiteral("[%1]\n价格=3299\n[%2]\n价格=4599\n").arg(alike.at(0), alike.at(1));
    for (int i = 0; i < 30; ++i) // more than the list shows at once: it scrolls
        items += QStringLiteral("[型号%1]\n价格=1\n").arg(i);
    m_catalogue->write(QStringLiteral("音箱"), items);
    start();

    const QRect cell = m_grid->visualRect(m_grid->model()->index(SpeakerRow, 1));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto *combo = m_grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());

    QWidget *popup = list->window();
    QVERIFY(popup->width() >= cell.width());
    // within the screen (where a window has no frame, the offscreen platform sets it in by the frame it
    // would have)
    QVERIFY2(popup->width() <= screen.width() && popup->x() >= screen.x(), qPrintable(QDebug::toString(popup->geometry())));
    QList<QImage> shown;
    for (const QString &name : alike) {
        const QModelIndex entry = list->model()->index(combo->findText(name), 0);
        QVERIFY(entry.isValid());
        const QRect rect = list->visualRect(entry);
        if (widerThanTheScreen) {
            QCOMPARE(popup->width(), screen.width());
        } else {
            // the whole name fits between the entry's margins
            const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            QVERIFY2(list->fontMetrics().horizontalAdvance(name) + margins <= rect.width(),
                     qPrintable(QStringLiteral("%1 px for %2").arg(rect.width()).arg(name)));
        }
        shown.append(list->viewport()->grab(rect).toImage());
    }
    QVERIFY(shown.at(0) != shown.at(1));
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
    // no recalculation either: the label shows the total cell as counted at the rebuild
    QCOMPARE(label(), QStringLiteral("0.00 元"));
}

// An edit that ends without a pick, before any price is placed, leaves a figure in the label.
void tst_Pricing::totalShowsAFigureBeforeAnyPrice()
{
    start();
    QCOMPARE(label(), QStringLiteral("0.00 元"));
    const auto modelCell = [this](int row) { return m_grid->visualRect(m_grid->model()->index(row, 1)).center(); };
    // a double-click on the model cell: the first click opens its list, and the second, outside the open
    // list, goes to the list (which has the mouse) and closes it; the edit stays open
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, modelCell(CpuRow));
    auto *combo = m_grid->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QWidget *list = combo->view()->window();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(m_grid->viewport()->mapToGlobal(modelCell(CpuRow))));
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(m_grid->viewport()->findChild<QComboBox *>(), combo);
    // a click on another model cell ends that edit, without a pick
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, modelCell(MemoryRow));
    QTRY_COMPARE(m_grid->GetCurrentRow(), MemoryRow);

    QCOMPARE(m_grid->GetCellText(CpuRow, 1), QString());
    QCOMPARE(label(), QStringLiteral("0.00 元"));
    QCOMPARE(m_grid->GetCellText(TotalRow, 4), QStringLiteral("0.00"));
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

    // a typed unit price counts the same way, as shown: its third decimal is not taken
    typeInto(MemoryRow, 2, QStringLiteral("0.125"));
    QCOMPARE(m_grid->GetCellText(MemoryRow, 2), QStringLiteral("0.12"));
    QCOMPARE(m_grid->GetCellText(MemoryRow, 4), QStringLiteral("0.12"));
    QCOMPARE(label(), QStringLiteral("7498.62 元"));
}

void tst_Pricing::numberCellsRefuseWhatIsNoNumber_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("other"); // typed first into the other factor of the line total
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("lineTotal");

    constexpr int price = 2;
    constexpr int quantity = 3;
    QTest::newRow("price with decimals") << price << u"3"_qs << u"2.5"_qs << u"2.5"_qs << u"7.50"_qs;
    QTest::newRow("price takes two decimals at most") << price << u"3"_qs << u"555.555"_qs << u"555.55"_qs << u"1666.65"_qs;
    QTest::newRow("price with a trailing point") << price << u"3"_qs << u"12."_qs << u"12."_qs << u"36.00"_qs;
    QTest::newRow("price: one point only") << price << u"3"_qs << u"1.2.3"_qs << u"1.23"_qs << u"3.69"_qs;
    QTest::newRow("price of eighteen digits")
        << price << u"3"_qs << u"1234567890123456.789"_qs << u"1234567890123456.78"_qs << u"3703703670370370.34"_qs;
    QTest::newRow("price: no nineteenth digit")
        << price << u"0"_qs << u"12345678901234567890"_qs << u"123456789012345678"_qs << u"0.00"_qs;
    QTest::newRow("whole quantity") << quantity << u"2"_qs << u"3"_qs << u"3"_qs << u"6.00"_qs;
    QTest::newRow("quantity takes no decimals") << quantity << u"2"_qs << u"1.5"_qs << u"15"_qs << u"30.00"_qs;
    QTest::newRow("letters are not taken") << quantity << u"2"_qs << u"abc"_qs << u"1"_qs << u"2.00"_qs;
    QTest::newRow("no sign") << quantity << u"2"_qs << u"-2"_qs << u"2"_qs << u"4.00"_qs;
    QTest::newRow("point alone is refused") << price << u"3"_qs << u"."_qs << QString() << QString();
    QTest::newRow("empty is refused") << quantity << u"2"_qs << QString() << u"1"_qs << u"2.00"_qs;
}

void tst_Pricing::numberCellsRefuseWhatIsNoNumber()
{
    QFETCH(int, column);
    QFETCH(QString, other);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, lineTotal);
    start();
    typeInto(SpeakerRow, column == 2 ? 3 : 2, other);
    typeInto(SpeakerRow, column, typed);
    QCOMPARE(m_grid->GetCellText(SpeakerRow, column), kept);
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 4), lineTotal);
    QCOMPARE(label(), (lineTotal.isEmpty() ? u"0.00"_qs : lineTotal) + u" 元"_qs);
}

// rows: the price in the item file; the cell as placed, as shown, and the line total for quantity 3
void tst_Pricing::cataloguePriceIsPlacedAsShown_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("lineTotal");

    QTest::newRow("whole price kept as stored") << u"1099"_qs << u"1099"_qs << u"1099.00"_qs << u"3297.00"_qs;
    QTest::newRow("one decimal kept as stored") << u"2499.5"_qs << u"2499.5"_qs << u"2499.50"_qs << u"7498.50"_qs;
    QTest::newRow("third decimal 5 rounds up") << u"555.555"_qs << u"555.56"_qs << u"555.56"_qs << u"1666.68"_qs;
    QTest::newRow("third decimal 4 rounds down") << u"0.124"_qs << u"0.12"_qs << u"0.12"_qs << u"0.36"_qs;
    QTest::newRow("rounding carries over") << u"99.995"_qs << u"100.00"_qs << u"100.00"_qs << u"300.00"_qs;
    QTest::newRow("leading point") << u".5"_qs << u".5"_qs << u"0.50"_qs << u"1.50"_qs;
}

void tst_Pricing::cataloguePriceIsPlacedAsShown()
{
    QFETCH(QString, price);
    QFETCH(QString, placed);
    QFETCH(QString, shown);
    QFETCH(QString, lineTotal);
    m_catalogue->write(QStringLiteral("音箱"), QStringLiteral("[R1]\n价格=%1\n").arg(price));
    start();
    typeInto(SpeakerRow, 3, QStringLiteral("3"));
    openModelList(SpeakerRow);
    pick(QStringLiteral("R1"));

    QCOMPARE(m_grid->GetCellText(SpeakerRow, 2), placed);
    QCOMPARE(m_grid->displayText(SpeakerRow, 2), shown);
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 4), lineTotal);
    QCOMPARE(label(), lineTotal + u" 元"_qs);
}

void tst_Pricing::unusablePriceIsNotPlacedAndTold_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("reason");
    const QString noNumber = u"单价只能由数字和至多一个小数点组成（如 1299 或 1299.50）。"_qs;
    const QString tooLarge = u"单价太大，整数部分最多 16 位，否则装机单算不出金额。"_qs;
    QTest::newRow("thousands separator") << u"1,299"_qs << noNumber;
    QTest::newRow("letters") << u"abc"_qs << noNumber;
    QTest::newRow("full-width digits") << u"１２９９"_qs << noNumber;
    QTest::newRow("negative") << u"-5"_qs << noNumber;
    QTest::newRow("sign") << u"+5"_qs << noNumber;
    QTest::newRow("exponent") << u"1e3"_qs << noNumber;
    QTest::newRow("two points") << u"1.2.3"_qs << noNumber;
    QTest::newRow("seventeen whole digits") << u"12345678901234567"_qs << tooLarge;
    QTest::newRow("nineteen digits") << u"1234567890123456789"_qs << tooLarge;
    QTest::newRow("38 digits") << QString(38, u'9') << tooLarge;
}

void tst_Pricing::unusablePriceIsNotPlacedAndTold()
{
    QFETCH(QString, price);
    QFETCH(QString, reason);
    m_catalogue->write(QStringLiteral("音箱"), QStringLiteral("[漫步者 R1]\n价格=%1\n").arg(price));
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("i5-13400F"));
    typeInto(SpeakerRow, 2, QStringLiteral("7"));
    QCOMPARE(label(), QStringLiteral("1106.00 元"));

    MessageBoxCatcher catcher;
    openModelList(SpeakerRow);
    pick(QStringLiteral("漫步者 R1"));
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 1), QStringLiteral("漫步者 R1"));
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 2), QString());
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 4), QString());
    QCOMPARE(label(), QStringLiteral("1099.00 元"));
    // the clerk is told which model of which category, once the cell editor has closed
    QTRY_COMPARE(catcher.texts().size(), 1);
    QCOMPARE(catcher.texts().constFirst(),
             u"配件库中“音箱”类的型号“漫步者 R1”的价格“%1”不能用：%2\n单价未填入。"_qs.arg(price, reason));
    QVERIFY(m_window->isVisible());
}

// A figure the money type cannot hold (more than 18 digits) is refused where it comes in, and the clerk
// is told; the sheet keeps what it had, so that every figure it shows is counted.
void tst_Pricing::figureTooLargeIsRefusedAndTold_data()
{
    QTest::addColumn<bool>("lookedUp"); // the speaker's price from the catalogue, else typed
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("keptPrice");
    QTest::addColumn<QString>("total");

    QTest::newRow("typed: line total of 19 digits")
        << false << u"100000000"_qs << u"100000000"_qs << u"5"_qs << u"500001099.00"_qs;
    QTest::newRow("typed: grand total of 20 digits")
        << false << u"9999999999999999.99"_qs << u"1"_qs << u"5"_qs << u"1104.00"_qs;
    QTest::newRow("typed: eighteen digits fit")
        << false << u"99999999.99"_qs << u"100000000"_qs << u"99999999.99"_qs << u"9999999999001099.00"_qs;
    QTest::newRow("looked up: line total of 19 digits")
        << true << u"100000000"_qs << u"100000000"_qs << QString() << u"1099.00"_qs;
    QTest::newRow("looked up: fits") << true << u"100000000"_qs << u"1000"_qs << u"100000000"_qs << u"100000001099.00"_qs;
}

void tst_Pricing::figureTooLargeIsRefusedAndTold()
{
    QFETCH(bool, lookedUp);
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, keptPrice);
    QFETCH(QString, total);
    m_catalogue->write(QStringLiteral("音箱"), QStringLiteral("[大音箱]\n价格=%1\n").arg(price));
    start();
    openModelList(CpuRow);
    pick(QStringLiteral("i5-13400F"));
    typeInto(SpeakerRow, 2, QStringLiteral("5"));
    typeInto(SpeakerRow, 3, quantity);

    MessageBoxCatcher catcher;
    if (lookedUp) {
        openModelList(SpeakerRow);
        pick(QStringLiteral("大音箱"));
    } else {
        typeInto(SpeakerRow, 2, price);
    }
    const bool refused = keptPrice != price;
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 2), keptPrice);
    QCOMPARE(m_grid->GetCellText(TotalRow, 4), total);
    QCOMPARE(label(), total + u" 元"_qs);
    if (refused) {
        QTRY_COMPARE(catcher.texts().size(), 1);
        QCOMPARE(catcher.texts().constFirst(),
                 lookedUp ? u"配件库中“音箱”类的型号“大音箱”的价格“%1”不能用：%2\n单价未填入。"_qs.arg(price, totalTooLarge)
                          : u"输入的数字未被采用：%1\n该格保留原来的数字。"_qs.arg(totalTooLarge));
    } else {
        QCoreApplication::processEvents();
        QCOMPARE(catcher.texts(), QStringList());
    }
}

// A quantity far below 18 digits is refused for the line total it would give, and the clerk is told so.
void tst_Pricing::quantityMakingTheLineTotalTooLargeIsToldSo()
{
    start();
    typeInto(SpeakerRow, 2, QStringLiteral("100000"));
    typeInto(SpeakerRow, 3, QStringLiteral("2"));

    MessageBoxCatcher catcher;
    typeInto(SpeakerRow, 3, QStringLiteral("123456789012345"));
    QCOMPARE(m_grid->GetCellText(SpeakerRow, 3), QStringLiteral("2"));
    QCOMPARE(label(), QStringLiteral("200000.00 元"));
    QTRY_COMPARE(catcher.texts(), QStringList { u"输入的数字未被采用：%1\n该格保留原来的数字。"_qs.arg(totalTooLarge) });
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

void tst_Pricing::totalLabelShowsTheWholeAmount_data()
{
    QTest::addColumn<QString>("price");
    QTest::newRow("small") << u"1"_qs;
    QTest::newRow("six digits") << u"899500"_qs;
    QTest::newRow("largest") << u"9999999999999999.99"_qs;
}

void tst_Pricing::totalLabelShowsTheWholeAmount()
{
    QFETCH(QString, price);
    start();
    auto *caption = m_window->findChild<QLabel *>(QStringLiteral("totalCaption"));
    const QRect formBox = m_label->geometry();
    const QRect captionBox = caption->geometry();
    typeInto(SpeakerRow, 2, price);
    typeInto(SpeakerRow, 2, price); // and again: the label does not creep on
    QCOMPARE(label(), m_grid->GetCellText(TotalRow, 4) + u" 元"_qs);

    // the whole text fits the label, which keeps its right edge and stays in the window, its caption
    // whole beside it
    QVERIFY(m_label->fontMetrics().horizontalAdvance(label()) <= m_label->width());
    QCOMPARE(m_label->geometry().right(), formBox.right());
    QVERIFY(m_label->geometry().left() > m_window->findChild<QWidget *>(QStringLiteral("clerkEdit"))->geometry().right());
    QVERIFY(caption->geometry().right() < m_label->geometry().left());
    QCOMPARE(caption->geometry().right() + 1, m_label->geometry().left() - (formBox.left() - captionBox.right() - 1));
    QCOMPARE(caption->size(), captionBox.size());

    // a rebuild gives the label its place in the form again
    m_window->RebuildSheetBody();
    QCOMPARE(m_label->geometry(), formBox);
}

// The program ends (through its tray menu) with whatever edit the clerk left open: tearing the window
// down ends that edit, and nothing of the main window may answer it then.
void tst_Pricing::windowClosesWithAnEditOpen()
{
    start();
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    m_grid->setCurrentCell(CpuRow, 3);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QLineEdit *editor = m_grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTRY_VERIFY(editor->hasFocus());
    m_fixture->window.reset();
}

QTEST_MAIN(tst_Pricing)
#include "tst_pricing.moc"
