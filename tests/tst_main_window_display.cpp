// The main window on a real display: its outline leaves out exactly the #FF00FF corner pixels of its
// background picture, which show what lies beneath, and each banner shows its page cut to the clip panel,
// without a frame or scroll bar of the web view. The mouse wheel, rolled over any part of a long sheet,
// scrolls its body under the fixed rows and column.

#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "application_setup.h"
#include "banner_view.h"
#include "main_window_fixture.h"
#include "sheet_grid.h"
#include "x_input.h"

namespace {

const QRgb outlineColour = qRgb(0xFF, 0x00, 0xFF);
// the background colours of the two banner pages
const QRgb sidePageColour = qRgb(0x1D, 0x4F, 0x91);
const QRgb bottomPageColour = qRgb(0xFF, 0xF4, 0xC2);

// the corner squares that hold every #FF00FF pixel of the background picture
constexpr int cornerSize = 6;

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QString describe(QPoint point, QRgb seen, QRgb expected)
{
    return QStringLiteral("(%1,%2) shows %3, expected %4")
        .arg(point.x())
        .arg(point.y())
        .arg(QColor(seen).name(), QColor(expected).name());
}

// Where the screen shows something but the page's colour on an edge of the clip panel, or the page's colour
// just outside it. The top and bottom edges are sampled only outside the columns from textFrom to textTo,
// where the page's text may reach the edge.
QString bannerMismatch(const QImage &screen, const QWidget *panel, QRgb page, int textFrom, int textTo)
{
    const QRect inside(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    const QRect outside = inside.adjusted(-1, -1, 1, 1);
    auto check = [&](QPoint point, bool onPage) -> QString {
        const QRgb seen = screen.pixel(point);
        if ((seen == page) != onPage)
            return onPage ? describe(point, seen, page)
                          : QStringLiteral("(%1,%2) outside the clip panel shows the page").arg(point.x()).arg(point.y());
        return QString();
    };
    for (int x = outside.left(); x <= outside.right(); ++x) {
        for (const int y : { outside.top(), outside.bottom() }) {
            if (QString error = check({ x, y }, false); !error.isEmpty())
                return error;
        }
        const int column = x - inside.left();
        if (x < inside.left() || x > inside.right() || (column >= textFrom && column < textTo))
            continue;
        for (const int y : { inside.top(), inside.bottom() }) {
            if (QString error = check({ x, y }, true); !error.isEmpty())
                return error;
        }
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (const int x : { outside.left(), outside.right() }) {
            if (QString error = check({ x, y }, false); !error.isEmpty())
                return error;
        }
        for (const int x : { inside.left(), inside.right() }) {
            if (QString error = check({ x, y }, true); !error.isEmpty())
                return error;
        }
    }
    return QString();
}

} // namespace

class TestMainWindowDisplay final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void outline();
    void banners();
    void wheelScrollsTheSheetBody();
    void unloadablePageLeavesBannerEmpty();

private:
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return m_fixture.control<T>(name);
    }
    QString outlineMismatch(const QImage &screen) const;

    MainWindowFixture m_fixture;
    QImage m_beneath;
    QImage m_picture;
    bool m_bannersLoaded = false;
    WId m_shownWindowId = 0;
};

void TestMainWindowDisplay::initTestCase()
{
    const QDir programDirectory(m_fixture.catalogue.directory());
    const QDir pages(QStringLiteral(VORUZE_BANNER_PAGES_DIR));
    QVERIFY(programDirectory.mkdir(QStringLiteral("ruangg")));
    for (const QString &page : { QStringLiteral("250x250.htm"), QStringLiteral("728X15.htm") })
        QVERIFY(QFile::copy(pages.filePath(page), programDirectory.filePath(QStringLiteral("ruangg/") + page)));

    m_picture = QImage(QStringLiteral(":/pictures/main_background.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(m_picture.size(), QSize(758, 550));
    m_beneath = grabScreen();

    // a sheet longer than the grid shows
    QString categories;
    for (int i = 0; i < 40; ++i)
        categories += QStringLiteral("[配件%1]\n必选=%2\n").arg(i).arg(i % 2 ? u"假" : u"真");
    m_fixture.catalogue.writeCategories(categories);

    m_fixture.start();
    MainWindow *window = m_fixture.window.get();
    QSignalSpy sideLoaded(control<BannerView>(QStringLiteral("sideBannerView")), &BannerView::loadFinished);
    QSignalSpy bottomLoaded(control<BannerView>(QStringLiteral("bottomBannerView")), &BannerView::loadFinished);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_shownWindowId = window->winId();

    // a banner site set at build time lies outside this test's reach
    if (!control<BannerView>(QStringLiteral("sideBannerView"))->address().isLocalFile())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!sideLoaded.isEmpty() && !bottomLoaded.isEmpty(), 30000);
    QVERIFY(sideLoaded.first().first().toBool());
    QVERIFY(bottomLoaded.first().first().toBool());
    // the web views come in after the window is shown, and it stays the window it was
    QCOMPARE(window->winId(), m_shownWindowId);
    m_bannersLoaded = true;
}

void TestMainWindowDisplay::cleanupTestCase()
{
    m_fixture.window.reset();
}

// Where the screen differs, within the corner squares, from the picture, or from what lay beneath the
// window wherever the picture holds #FF00FF.
QString TestMainWindowDisplay::outlineMismatch(const QImage &screen) const
{
    const QPoint origin = m_fixture.window->pos();
    const int right = m_picture.width() - cornerSize;
    const int bottom = m_picture.height() - cornerSize;
    for (const QPoint corner : { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) }) {
        for (int y = 0; y < cornerSize; ++y) {
            for (int x = 0; x < cornerSize; ++x) {
                const QPoint inPicture = corner + QPoint(x, y);
                const QPoint onScreen = origin + inPicture;
                const QRgb pictured = m_picture.pixel(inPicture);
                const QRgb expected = pictured == outlineColour ? m_beneath.pixel(onScreen) : pictured;
                if (screen.pixel(onScreen) != expected)
                    return describe(onScreen, screen.pixel(onScreen), expected);
            }
        }
    }
    return QString();
}

void TestMainWindowDisplay::outline()
{
    QCOMPARE(m_fixture.window->pos(), QPoint(50, 50));

    int outlinePixels = 0;
    for (int y = 0; y < m_picture.height(); ++y) {
        for (int x = 0; x < m_picture.width(); ++x)
            outlinePixels += m_picture.pixel(x, y) == outlineColour;
    }
    QCOMPARE(outlinePixels, 32);
    QTRY_COMPARE(outlineMismatch(grabScreen()), QString());
}

void TestMainWindowDisplay::banners()
{
    if (!m_bannersLoaded)
        QSKIP("the banner pages come from a site set at build time");

    // the side page's text stays clear of the edges; the bottom page's line runs through the middle
    QTRY_COMPARE(bannerMismatch(grabScreen(), control(QStringLiteral("sideBannerPanel")), sidePageColour, 0, 0),
                 QString());
    QTRY_COMPARE(
        bannerMismatch(grabScreen(), control(QStringLiteral("bottomBannerPanel")), bottomPageColour, 150, 578),
        QString());
}

void TestMainWindowDisplay::wheelScrollsTheSheetBody()
{
    auto *grid = control<SheetGrid>(QStringLiteral("sheetGrid"));
    QScrollBar *bar = grid->verticalScrollBar();
    const int notch = QApplication::wheelScrollLines() * bar->singleStep();
    QVERIFY(bar->maximum() > 2 * notch);
    // the row the clerk sees at a point of the grid: the row of the topmost view there
    const auto rowAt = [grid](QPoint point) {
        QWidget *under = grid->childAt(point);
        auto *view = under ? qobject_cast<QTableView *>(under->parentWidget()) : nullptr;
        return view ? view->rowAt(view->viewport()->mapFrom(grid, point).y()) : -1;
    };
    const QRect area = grid->viewport()->geometry();
    const int rowHeight = grid->rowHeight(0);
    const QPoint body(area.x() + grid->columnWidth(0) + 20, area.y() + 8 * rowHeight);
    const QPoint fixedColumn(area.x() + 10, area.y() + 8 * rowHeight);
    const QPoint fixedRows(area.x() + grid->columnWidth(0) + 20, area.y() + rowHeight / 2);
    const QPoint corner(area.x() + 10, area.y() + rowHeight / 2);
    QList<QPoint> points{ body, fixedColumn, fixedRows, corner };
    if (bar->isVisible())
        points << bar->mapTo(grid, bar->rect().center());
    const int bodyTop = rowAt(body) - bar->value();

    for (const QPoint point : std::as_const(points)) {
        const QPoint onScreen = grid->mapToGlobal(point);
        const auto roll = [&](int button, int expected) {
            clickAt(onScreen, button);
            QTRY_COMPARE(bar->value(), expected);
            QCOMPARE(rowAt(body), bodyTop + expected);
            QCOMPARE(rowAt(fixedColumn), bodyTop + expected);
            QCOMPARE(rowAt(fixedRows), 0);
            QCOMPARE(rowAt(corner), 0);
        };
        // at the top, rolling up does nothing: the next notch down moves one notch from the top
        bar->setValue(0);
        clickAt(onScreen, 4);
        roll(5, notch);
        roll(5, 2 * notch);
        roll(4, notch);
        // at the bottom, rolling down does nothing
        bar->setValue(bar->maximum());
        clickAt(onScreen, 5);
        roll(4, bar->maximum() - notch);
    }
}

// A page that cannot be loaded leaves its banner empty, not showing the browser's error page.
void TestMainWindowDisplay::unloadablePageLeavesBannerEmpty()
{
    QWidget window;
    window.resize(300, 100);
    auto *banner = new BannerView(&window);
    banner->setGeometry(0, 0, 300, 100);
    QSignalSpy loaded(banner, &BannerView::loadFinished);
    banner->setAddress(
        QUrl::fromLocalFile(QDir(m_fixture.catalogue.directory()).filePath(QStringLiteral("ruangg/missing.htm"))));
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QVERIFY(!loaded.first().first().toBool());

    std::optional<QString> text;
    banner->webView()->page()->toPlainText([&text](const QString &pageText) { text = pageText; });
    QTRY_VERIFY(text);
    QCOMPARE(*text, QString());
}

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    TestMainWindowDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window_display.moc"
