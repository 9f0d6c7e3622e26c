#include "tray_icon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

namespace {

std::optional<bool> trayAvailableOverride;

int trayEventCode(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context: return TrayEventCode::ContextMenu;
    case QSystemTrayIcon::Trigger: return TrayEventCode::Click;
    case QSystemTrayIcon::DoubleClick: return TrayEventCode::DoubleClick;
    case QSystemTrayIcon::MiddleClick: return TrayEventCode::MiddleClick;
    case QSystemTrayIcon::Unknown: break;
    }
    return TrayEventCode::Unknown;
}

} // namespace

WindowTray::WindowTray(QWidget *window, QMenu *menu) : QObject(window), m_menu(menu) { }

WindowTray *WindowTray::of(const QWidget *window)
{
    return window->findChild<WindowTray *>(QString(), Qt::FindDirectChildrenOnly);
}

QSystemTrayIcon *WindowTray::icon()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        // An XEmbed tray (Qt's own icon window) pops this menu up itself before it reports the right
        // click; a StatusNotifierItem host shows it itself and reports nothing. PopUpTrayMenu leaves a
        // menu that is already up alone, so the menu comes up once either way.
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { emit trayEvent(trayEventCode(reason)); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    return m_icon;
}

bool WindowTray::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked && watched->isWindowType()) {
        keepIconReachable(static_cast<QWindow *>(watched));
        return false;
    }
    // Qt's own icon window pops the menu up at a right press, but a second right press soon after the
    // first at the same place (a menu item chosen with the keys, then the icon clicked again) reaches it
    // as a double click, with which it does nothing: that press is a right click all the same.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == u"QSystemTrayIconSys"
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        emit trayEvent(TrayEventCode::ContextMenu);
        return true;
    }
    return false;
}

// An application-modal window (a catalogue window, the About window) blocks every other window of the
// program. On X11 with an XEmbed tray that includes Qt's own tray icon window, whose clicks would then
// be dropped: the tray menu could not even end the program. Made a transient of the modal window, the
// tray icon window takes its clicks again; the modal window still blocks the program's other windows.
// (A StatusNotifierItem icon, and the tray icons of other systems, are no window of the program.)
void WindowTray::keepIconReachable(QWindow *blocked)
{
    if (blocked->objectName() == u"QSystemTrayIconSysWindow")
        blocked->setTransientParent(QGuiApplication::modalWindow());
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
    WindowTray *tray = WindowTray::of(window);
    Q_ASSERT_X(tray, "SetTrayIcon", "the window's tray icon needs WindowTray on the window");
    if (!tray)
        return;
    QSystemTrayIcon *trayIcon = tray->icon();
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
