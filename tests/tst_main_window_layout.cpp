// The main window as the clerk finds it: every control in its place with its text and look, the window's
// own settings, the grid as the form creates it, the stacking of overlapping controls, and the mouse-down
// events of the controls that have none of their own.

#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "ui_main_window.h"

#include "banner_view.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "mouse_down_source.h"
#include "picture_button.h"
#include "sheet_grid.h"

namespace {

// Reference colours for the data rows and the grid check; panelGrey is the one background shared
// by the command panel and every one of its six links.
const QColor black(0x00, 0x00, 0x00);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor red(0xFF, 0x00, 0x00);
const QColor darkRed(0x80, 0x00, 0x00);
const QColor navy(0x00, 0x00, 0x80);
const QColor panelGrey(0xEC, 0xEC, 0xEC);

// the text a control shows: a label's or an edit box's text, a group box's caption
QString shownText(const QWidget *control)
{
    // qobject_cast also matches subclasses, so a type derived from one of these three reports that
    // type's text. Any other widget shows an empty string, which is why rows for frames, pictures
    // and banner views expect `none`.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    return QString();
}

// Sentinel for the cursor column: -1 is no Qt::CursorShape value, so rows that keep the default
// skip the cursor comparison.
constexpr int anyCursor = -1;

} // namespace

// init builds a new fixture and window before every test function and cleanup destroys it, so
// focus, shown state and position never carry from one test into the next.
class TestMainWindowLayout final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void window();
    void pictures();
    void tabOrder();
    void trayMenu();
    void banners();
    void gridAsCreated();
    void overlappingControls_data();
    void overlappingControls();
    void mouseDownWithoutOwnEvent_data();
    void mouseDownWithoutOwnEvent();

private:
    // Forwards to the fixture's lookup by object name. T defaults to QWidget, so most calls give
    // only the name.
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return m_fixture->control<T>(name);
    }

    // Owns the fixture and, through it, the window; reset in cleanup.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Non-owning pointer into the fixture's window, valid only between init and cleanup.
    MainWindow *m_window = nullptr;
};

void TestMainWindowLayout::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_fixture->start();
    // The pointer is read after start(), once the fixture has set up its window.
    m_window = m_fixture->window.get();
    // Polishing applies style, fonts and palettes now, so the font and palette checks see final
    // values without the window ever being shown.
    m_window->ensurePolished();
}

void TestMainWindowLayout::cleanup()
{
    // Destroying the fixture also destroys the window it holds, so m_window dangles until the next
    // init overwrites it.
    m_fixture.reset();
}

void TestMainWindowLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fontFamily"); // empty: the platform's default font
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("textColour"); // invalid: none given
    QTest::addColumn<QColor>("backColour"); // invalid: none given
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("cursor");

    const QString window = QStringLiteral("MainWindow");
    const QString none;
    const QColor unset;
    // QTest streams values by position, so the order here must match the addColumn calls exactly.
    // visible and cursor default so that only the hidden date box and the two title buttons spell
    // them out.
    auto row = [](const char *name, const char *kind, const QString &parent, QRect geometry, const QString &text,
                  const QString &family, int pixelSize, bool bold, QColor textColour, QColor backColour,
                  bool visible = true, int cursor = anyCursor) {
        // The row's name doubles as the control's object name.
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind) << parent << geometry << text
                            << family << pixelSize << bold << textColour << backColour << visible << cursor;
    };
    const QString hei = QStringLiteral("黑体");
    const QString song = QStringLiteral("宋体");

    // title strip
    row("logoPicture", "QLabel", window, { 10, 5, 25, 20 }, none, none, 0, false, unset, unset);
    row("titleCaption", "TransparentLabel", window, { 40, 8, 184, 16 }, QStringLiteral("澄岭电脑科技 - 装机单"),
        hei, 14, true, white, unset);
    row("minimiseButton", "PictureButton", window, { 705, 9, 15, 15 }, none, none, 0, false, unset, unset, true,
        Qt::ArrowCursor);
    row("closeButton", "PictureButton", window, { 730, 9, 15, 15 }, none, none, 0, false, unset, unset, true,
        Qt::PointingHandCursor);

    // customer line
    row("customerCaption", "TransparentLabel", window, { 13, 34, 40, 16 }, QStringLiteral("客户："), song, 12,
        false, black, unset);
    row("customerEdit", "QLineEdit", window, { 48, 33, 80, 18 }, none, none, 0, false, black, white);
    row("phoneCaption", "TransparentLabel", window, { 148, 34, 41, 16 }, QStringLiteral("电话："), none, 0, false,
        black, unset);
    row("phoneEdit", "QLineEdit", window, { 185, 33, 110, 18 }, none, none, 0, false, black, white);
    row("addressCaption", "TransparentLabel", window, { 313, 34, 36, 16 }, QStringLiteral("地址："), none, 0,
        false, black, unset);
    row("addressEdit", "QLineEdit", window, { 352, 33, 126, 18 }, none, none, 0, false, black, white);

    // sheet panel
    const QString sheetPanel = QStringLiteral("sheetPanel");
    // Children listed with sheetPanel as parent use its coordinates. The grid fills the top 436
    // pixels, and the clerk line sits in the 24-pixel strip from 436 to 460.
    row("sheetPanel", "QFrame", window, { 11, 56, 470, 460 }, none, none, 0, false, unset, white);
    row("sheetGrid", "SheetGrid", sheetPanel, { 0, 0, 470, 436 }, none, none, 0, false, black, white);
    row("clerkCaption", "TransparentLabel", sheetPanel, { 5, 436, 56, 24 }, QStringLiteral("开单人："), none, 0,
        false, black, unset);
    row("clerkEdit", "QLineEdit", sheetPanel, { 52, 439, 80, 18 }, none, none, 0, false, black, white);

    // total line
    row("totalCaption", "TransparentLabel", window, { 337, 496, 44, 16 }, QStringLiteral("总金额："), none, 0,
        false, black, unset);
    row("totalAmountLabel", "TransparentLabel", window, { 391, 496, 80, 16 }, QStringLiteral("0.00 元"), none, 0,
        false, darkRed, unset);

    // promotion box
    row("promotionGroup", "QGroupBox", window, { 484, 30, 262, 270 }, QStringLiteral("宣传"), song, 12, true, red,
        white);
    row("sideBannerPanel", "QWidget", QStringLiteral("promotionGroup"), { 5, 16, 250, 248 }, none, none, 0, false,
        unset, unset);
    // The negative offset and 272×272 size overhang the 250×248 panel on every side, so the
    // panel's bounds cut off the view's edges; the bottom view below does the same.
    row("sideBannerView", "BannerView", QStringLiteral("sideBannerPanel"), { -2, -3, 272, 272 }, none, none, 0,
        false, unset, unset);

    // command panel and its links
    row("commandPanel", "QFrame", window, { 484, 312, 262, 56 }, none, none, 0, false, unset, panelGrey);
    // The links take the window as parent, not commandPanel, although each lies inside its
    // rectangle. For example, rebuildSheetLink covers x 490–559 and y 320–335, inside the panel's
    // 484–745 and 312–367. overlappingControls checks that they stack above it.
    row("rebuildSheetLink", "TextLink", window, { 490, 320, 70, 16 }, QStringLiteral("配置列表"), none, 0, false,
        navy, panelGrey);
    row("categoriesLink", "TextLink", window, { 580, 320, 70, 16 }, QStringLiteral("硬件分类"), none, 0, false,
        navy, panelGrey);
    row("itemsLink", "TextLink", window, { 669, 320, 70, 16 }, QStringLiteral("硬件信息"), none, 0, false, navy,
        panelGrey);
    row("saveSheetLink", "TextLink", window, { 490, 344, 70, 16 }, QStringLiteral("保存配置"), none, 0, false,
        navy, panelGrey);
    row("loadSheetLink", "TextLink", window, { 580, 344, 70, 16 }, QStringLiteral("读入配置"), none, 0, false,
        navy, panelGrey);
    row("printSheetLink", "TextLink", window, { 669, 344, 70, 16 }, QStringLiteral("打印配置"), none, 0, false,
        navy, panelGrey);

    // header settings box
    const QString headerSettingsGroup = QStringLiteral("headerSettingsGroup");
    row("headerSettingsGroup", "QGroupBox", window, { 484, 392, 262, 65 }, QStringLiteral("表头设置"), hei, 14,
        true, red, white);
    row("companyCaption", "TransparentLabel", headerSettingsGroup, { 12, 24, 64, 24 },
        QStringLiteral("单位设置："), song, 12, true, black, unset);
    row("companyEdit", "QLineEdit", headerSettingsGroup, { 76, 24, 168, 24 }, QStringLiteral("澄岭电脑科技"), hei,
        14, true, black, white);

    // bottom banner
    row("bottomBannerPanel", "QWidget", window, { 16, 528, 728, 15 }, none, none, 0, false, unset, unset);
    row("bottomBannerView", "BannerView", QStringLiteral("bottomBannerPanel"), { -2, -2, 748, 35 }, none, none, 0,
        false, unset, unset);

    // hidden
    row("dateBox", "DateBox", window, { 520, 16, 80, 16 }, none, none, 0, false, unset, unset, false);
}

void TestMainWindowLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, fontFamily);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, textColour);
    QFETCH(QColor, backColour);
    QFETCH(bool, visible);
    QFETCH(int, cursor);

    QWidget *widget = control(name);
    QVERIFY(widget);
    // className is the exact most-derived class, so a subclass of the expected kind still fails.
    QCOMPARE(QByteArray(widget->metaObject()->className()), kind);
    // Top-level controls expect "MainWindow", so this also pins the window's own object name.
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    // Geometry is relative to the parent named in the row, not to the window.
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(shownText(widget), text);

    const QFont font = widget->font();
    // An empty family means no font was set, so the font must equal the application's font for
    // this widget's class in every attribute.
    if (fontFamily.isEmpty()) {
        QCOMPARE(font, QApplication::font(widget));
    } else {
        QCOMPARE(font.family(), fontFamily);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
    }
    if (textColour.isValid())
        QCOMPARE(widget->palette().color(widget->foregroundRole()), textColour);
    if (backColour.isValid())
        QCOMPARE(widget->palette().color(widget->backgroundRole()), backColour);
    // Tells whether the control would show once the window does.
    QCOMPARE(widget->isVisibleTo(m_window), visible);
    if (cursor != anyCursor)
        QCOMPARE(int(widget->cursor().shape()), cursor);
}

void TestMainWindowLayout::window()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("voruze"));
    // Checked before showing; after show() the position is checked again below.
    QCOMPARE(m_window->geometry(), QRect(50, 50, 758, 550));
    QCOMPARE(m_window->minimumSize(), QSize(758, 550));
    // Equal minimum and maximum sizes fix the window at 758×550.
    QCOMPARE(m_window->maximumSize(), QSize(758, 550));
    QVERIFY(m_window->isWindow());
    QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The mask strips hint flags such as FramelessWindowHint, so only the window type itself is
    // compared.
    QCOMPARE(m_window->windowFlags() & Qt::WindowType_Mask, Qt::Window); // a window of its own: in the taskbar
    QVERIFY(!m_window->findChild<QMenuBar *>());

    // the outline leaves out exactly the 32 #FF00FF pixels of the background picture
    const QRgb outlineColour = qRgb(0xFF, 0x00, 0xFF);
    // The picture must match the window's size, so each pixel maps one-to-one onto window
    // coordinates.
    const QImage picture(QStringLiteral(":/pictures/main_background.bmp"));
    QCOMPARE(picture.size(), m_window->size());
    int outlinePixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            outlinePixels += picture.pixel(x, y) == outlineColour;
    }
    QCOMPARE(outlinePixels, 32);
    // The area the mask removes. Iterating a QRegion yields non-overlapping rectangles, so each
    // left-out pixel is counted once.
    const QRegion leftOut = QRegion(m_window->rect()) - m_window->mask();
    int leftOutPixels = 0;
    for (const QRect &part : leftOut) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                // Every left-out pixel must be outline colour. Together with equal counts at the
                // end, the mask removes exactly the 32 key pixels, no more and no fewer.
                QCOMPARE(picture.pixel(x, y), outlineColour);
                ++leftOutPixels;
            }
        }
    }
    QCOMPARE(leftOutPixels, outlinePixels);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->pos(), QPoint(50, 50));
    // Showing neither moves the window nor maximises or minimises it.
    QCOMPARE(m_window->windowState(), Qt::WindowNoState);
}

void TestMainWindowLayout::pictures()
{
    QVERIFY(m_window->windowIcon().availableSizes().contains(QSize(48, 48)));

    const auto *logo = control<QLabel>(QStringLiteral("logoPicture"));
    // The logo picture fills its 25×20 label exactly.
    QCOMPARE(logo->pixmap().size(), logo->size());

    const struct {
        const char *button;
        QString normal;
        QString hover;
    } buttons[] = {
        { "minimiseButton", QStringLiteral(":/pictures/minimise.jpg"), QStringLiteral(":/pictures/minimise_hover.jpg") },
        { "closeButton", QStringLiteral(":/pictures/close.jpg"), QStringLiteral(":/pictures/close_hover.jpg") },
    };
    for (const auto &expected : buttons) {
        const auto *button = control<PictureButton>(QString::fromLatin1(expected.button));
        // The buttons keep picture paths, compared here as resource path strings. Both pictures
        // must load at the button's 15×15 size.
        QCOMPARE(button->normalPicture(), expected.normal);
        QCOMPARE(button->hoverPicture(), expected.hover);
        QCOMPARE(QPixmap(expected.normal).size(), button->size());
        QCOMPARE(QPixmap(expected.hover).size(), button->size());
    }
}

void TestMainWindowLayout::tabOrder()
{
    m_window->show();
    // Focus and key events need an active window; without one, setFocus may leave focusWidget()
    // empty.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    control(QStringLiteral("customerEdit"))->setFocus();
    // Each Tab is sent to the current focus widget, so every step starts where the last one
    // landed. The chain moves from window-level edits into sheetPanel and then into
    // headerSettingsGroup.
    for (const char *next : { "phoneEdit", "addressEdit", "clerkEdit", "companyEdit" }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
}

void TestMainWindowLayout::trayMenu()
{
    // The menu is found by name among the window's children.
    const auto *menu = control<QMenu>(QStringLiteral("trayMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("菜单"));
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("aboutMenuItem"));
    QCOMPARE(items.at(0)->text(), QStringLiteral("关于"));
    QCOMPARE(items.at(1)->objectName(), QStringLiteral("exitMenuItem"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("退出"));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Showing the window does not pop the menu up.
    QVERIFY(!menu->isVisible());
}

void TestMainWindowLayout::banners()
{
    const QDir programDirectory(m_fixture->catalogue.directory());
    const struct {
        const char *view;
        QString page;
    } banners[] = {
        { "sideBannerView", QStringLiteral("ruangg/250x250.htm") },
        { "bottomBannerView", QStringLiteral("ruangg/728X15.htm") },
    };
    for (const auto &banner : banners) {
        const auto *view = control<BannerView>(QString::fromLatin1(banner.view));
        QVERIFY(view);
        const QUrl address = view->address();
        // On failure, the actual address is printed. endsWith holds for web and local addresses
        // alike; the local case is then narrowed further.
        QVERIFY2(address.toString().endsWith(banner.page), qPrintable(address.toString()));
        // built without a banner site, the pages are the program's own, in its directory
        if (address.isLocalFile())
            QCOMPARE(address.toLocalFile(), programDirectory.filePath(banner.page));
        // a platform without a screen starts no browser engine
        QVERIFY(!view->webView());
    }
}

void TestMainWindowLayout::gridAsCreated()
{
    // A bare QWidget set up from the generated form shows the grid as the form declares it, before
    // anything the main window does at start-up.
    QWidget form;
    Ui::MainWindow ui;
    ui.setupUi(&form);
    form.ensurePolished();

    const SheetGrid *grid = ui.sheetGrid;
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->columnCount(), 5);
    QCOMPARE(grid->fixedRowCount(), 4);
    QCOMPARE(grid->fixedColumnCount(), 1);
    for (int row = 0; row < grid->rowCount(); ++row)
        QCOMPARE(grid->rowHeight(row), 24);
    for (int column = 0; column < grid->columnCount(); ++column)
        QCOMPARE(grid->columnWidth(column), 94);
    // 470 equals the sheetGrid width in controls_data, so no frame or scroll bar takes space from
    // the five 94-pixel columns.
    QCOMPARE(grid->viewport()->width(), 5 * 94);
    QCOMPARE(grid->palette().color(QPalette::Base), white);
    QCOMPARE(grid->palette().color(QPalette::Text), black);

    // the rows start-up appends take the same height
    const auto *sheet = control<SheetGrid>(QStringLiteral("sheetGrid"));
    for (int row = 0; row < sheet->rowCount(); ++row)
        QCOMPARE(sheet->rowHeight(row), 24);
}

void TestMainWindowLayout::overlappingControls_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");

    // Every pair places the upper control inside the lower one, both parented to the window. For
    // example, totalCaption covers x 337–380 and y 496–511, inside sheetPanel's 11–480 and 56–515.
    for (const char *link : { "rebuildSheetLink", "categoriesLink", "itemsLink", "saveSheetLink", "loadSheetLink",
                              "printSheetLink" })
        QTest::newRow(link) << QString::fromLatin1(link) << QStringLiteral("commandPanel");
    QTest::newRow("totalCaption") << QStringLiteral("totalCaption") << QStringLiteral("sheetPanel");
    QTest::newRow("totalAmountLabel") << QStringLiteral("totalAmountLabel") << QStringLiteral("sheetPanel");
}

void TestMainWindowLayout::overlappingControls()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);

    const QWidget *upperControl = control(upper);
    const QRect place = upperControl->geometry();
    QVERIFY(control(lower)->geometry().contains(place));
    // childAt returns the topmost and deepest child at the point, so the upper control must be
    // stacked above the lower one and have no child covering its centre.
    QCOMPARE(m_window->childAt(place.center()), upperControl);
}

void TestMainWindowLayout::mouseDownWithoutOwnEvent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");

    // Points are in each control's own coordinates and lie where no child covers them. (200,448)
    // is below the grid's 436 pixels and right of clerkEdit's 52–131. (130,267) is below
    // sideBannerPanel, which ends at y 263.
    QTest::newRow("titleCaption") << QStringLiteral("titleCaption") << QPoint(20, 8);
    QTest::newRow("sheetPanel below the grid") << QStringLiteral("sheetPanel") << QPoint(200, 448);
    QTest::newRow("promotionGroup") << QStringLiteral("promotionGroup") << QPoint(130, 267);
}

void TestMainWindowLayout::mouseDownWithoutOwnEvent()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QWidget *widget = control(name);
    // Confirms the press lands on the control itself and not on a child.
    QCOMPARE(widget->childAt(point), nullptr);
    QSignalSpy mouseDown(MouseDownSource::of(widget), &MouseDownSource::mouseDown);

    // A right-button click comes first and must emit nothing.
    QTest::mousePress(widget, Qt::RightButton, {}, point);
    QTest::mouseRelease(widget, Qt::RightButton, {}, point);
    QCOMPARE(mouseDown.count(), 0);

    // the event comes as the left button goes down, and dragging then moves nothing
    QTest::mousePress(widget, Qt::LeftButton, {}, point);
    QCOMPARE(mouseDown.count(), 1);
    // The signal's two arguments are the press position in the control's coordinates.
    QCOMPARE(mouseDown.at(0).at(0).toInt(), point.x());
    QCOMPARE(mouseDown.at(0).at(1).toInt(), point.y());
    QTest::mouseMove(widget, point + QPoint(40, 30));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point + QPoint(40, 30));
    QCOMPARE(mouseDown.count(), 1);
    // The window stays where init put it, at 50,50, as window() also checks.
    QCOMPARE(m_window->pos(), QPoint(50, 50));
}

// QTEST_MAIN creates the QApplication and runs each slot, wrapped in init and cleanup, once per
// data row.
QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
