// The main window on a real display: its outline leaves out exactly the #FF00FF corner pixels of its
// background picture, which show what lies beneath, and each banner shows its page cut to the clip panel,
// without a frame or scroll bar of the web view.

#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "application_setup.h"
#include "banner_view.h"
#include "main_window_fixture.h"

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
