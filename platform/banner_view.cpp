#include "banner_view.h"

#include <QGuiApplication>
#include <QVBoxLayout>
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

// Chromium will not run its sandbox as root and ends the whole program instead. The engine reads this
// setting when it starts, at its first view; a root process has nothing left for the sandbox to guard.
void allowEngineToRunAsRoot()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace

BannerView::BannerView(QWidget *parent) : QWidget(parent) { }

BannerView::~BannerView() = default;

void BannerView::setAddress(const QUrl &address)
{
    m_address = address;
    if (!platformShowsPages())
        return;
    if (!m_view) {
        allowEngineToRunAsRoot();
        m_view = new QWebEngineView(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(QMargins());
        layout->addWidget(m_view);
        setFocusProxy(m_view);
        connect(m_view, &QWebEngineView::loadFinished, this, &BannerView::loadFinished);
    }
    m_view->load(address);
}
