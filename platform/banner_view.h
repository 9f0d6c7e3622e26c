#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// A web view that shows one banner page. It sits in a clip panel smaller than itself, placed so that only
// a page-sized part shows and its edges are cut off. It loads its page once and is never read from: a page
// that fails to load shows whatever the engine shows for it, and nothing else changes.
class BannerView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BannerView)

public:
    explicit BannerView(QWidget *parent = nullptr);
    ~BannerView() override;

    // Loads the page at the address; called once, as the window is created.
    void setAddress(const QUrl &address);
    QUrl address() const { return m_address; }

    // The engine's view; none on a platform without a screen (offscreen, minimal).
    QWebEngineView *webView() const { return m_view; }

signals:
    // The page has loaded, or failed to.
    void loadFinished(bool ok);

private:
    QUrl m_address;
    QWebEngineView *m_view = nullptr;
};
