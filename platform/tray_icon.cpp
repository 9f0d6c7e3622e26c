#include "tray_icon.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include "window_events.h"

namespace {
std::optional<bool> trayAvailableOverride;
}

bool IsSystemTrayAvailable()
{
    return trayAvailableOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void OverrideSystemTrayAvailable(std::optional<bool> available)
{
    trayAvailableOverride = available;
}

void SetTrayIcon(QWidget *window, const QByteArray &icon, const QString &tip)
{
    WindowEvents *events = WindowEvents::of(window);
    Q_ASSERT_X(events, "SetTrayIcon", "the window's tray events need WindowEvents on the window");
    if (!events)
        return;
    QSystemTrayIcon *trayIcon = events->trayIcon();
    trayIcon->setIcon(QIcon(QPixmap::fromImage(QImage::fromData(icon))));
    trayIcon->setToolTip(tip);
    trayIcon->show();
}

QSystemTrayIcon *GetTrayIcon(const QWidget *window)
{
    return window->findChild<QSystemTrayIcon *>();
}

void PopUpTrayMenu(QWidget *window, QMenu *menu)
{
    Q_UNUSED(window);
    // the tray icon is where the user has just clicked
    if (!menu->isVisible())
        menu->popup(QCursor::pos());
}
