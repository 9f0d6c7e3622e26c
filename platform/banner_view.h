#pragma once

#include <QUrl>
#include <QWidget>

class QQuickWidget;
class QWebEngineView;

// A web view that shows one banner page. It sits in a clip panel smaller than itself, placed so that only
// a page-sized part shows and its edges are cut off. It loads its page once and is never read from; a
// page that fails to load leaves the banner empty, and nothing else changes.
//
// The web engine starts only once the banner has been drawn on screen: the window comes up at once and
// its banners a moment later. All banners share one page process (they come from one site).
class BannerView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BannerView)

public:
    explicit BannerView(QWidget *parent = nullptr);
    ~BannerView() override;

    // Sets the page to show; called once, as the window is created.
    void setAddress(const QUrl &address);
    QUrl address() const { return m_address; }

    // The engine's view, from the banner's first showing on; none on a platform without a screen
    // (offscreen, minimal).
    QWebEngineView *webView() const { return m_view; }

signals:
    // The page has loaded, or failed to.
    void loadFinished(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createView();

    QUrl m_address;
    QQuickWidget *m_standIn = nullptr;
    QWebEngineView *m_view = nullptr;
    bool m_viewRequested = false;
};
