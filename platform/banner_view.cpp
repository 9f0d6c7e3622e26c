#include "banner_view.h"

#include <utility>

#include <QGuiApplication>
#include <QQuickWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Nobody sees a page on a platform without a screen, so the view stays empty there rather than start
// a browser engine with its helper processes.
bool platformShowsPages()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

// Settings the engine reads once, as it starts at its first view.
void prepareEngine()
{
    static const bool prepared = [] {
        // Pages of one site share one renderer process, so both banners cost one. Chromium reports
        // every graphics set-up it falls back from: only a fatal error reaches the terminal. Flags the
        // user gives come after these and win.
        QByteArray flags = "--process-per-site --log-level=3";
        if (const QByteArray own = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"); !own.isEmpty())
            flags += ' ' + own;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
#ifdef Q_OS_UNIX
        // Chromium will not run its sandbox as root and ends the whole program instead; a root process
        // has nothing left for the sandbox to guard.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
        return true;
    }();
    Q_UNUSED(prepared)
}

QtMessageHandler messageHandlerBeforeEngine = nullptr;

// The engine tells of the sandbox left off above as it starts: that is no news.
void quietEngineStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg && message == u"Sandboxing disabled by user.")
        return;
    if (messageHandlerBeforeEngine)
        messageHandlerBeforeEngine(type, context, message);
}

} // namespace

BannerView::BannerView(QWidget *parent) : QWidget(parent)
{
    if (!platformShowsPages())
        return;
    // The web view draws through the window's OpenGL, and a window shown without such a child is made
    // anew once it gets one (it blinks and loses its state). A stand-in that draws the same way gives
    // the window that kind of drawing from its first showing; the web view takes its place.
    m_standIn = new QQuickWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(m_standIn);
}

BannerView::~BannerView() = default;

void BannerView::setAddress(const QUrl &address)
{
    m_address = address;
    if (m_view)
        m_view->load(address);
}

void BannerView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // the engine takes a while to start: let this drawing reach the screen first
    if (!m_viewRequested && platformShowsPages()) {
        m_viewRequested = true;
        QTimer::singleShot(0, this, &BannerView::createView);
    }
}

void BannerView::createView()
{
    prepareEngine();
    // the engine starts as the first page loads
    messageHandlerBeforeEngine = qInstallMessageHandler(quietEngineStart);
    m_view = new QWebEngineView(this);
    // a page that cannot be loaded leaves the banner empty instead of showing the browser's error page
    m_view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    layout()->replaceWidget(m_standIn, m_view);
    delete std::exchange(m_standIn, nullptr);
    setFocusProxy(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &BannerView::loadFinished);
    if (!m_address.isEmpty())
        m_view->load(m_address);
    qInstallMessageHandler(messageHandlerBeforeEngine);
}
