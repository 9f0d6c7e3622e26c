#include "window_events.h"

#include <utility>

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include "tray_icon.h"
#include "window_state.h"

namespace {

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

WindowEvents::WindowEvents(QWidget *window, QMenu *trayMenu)
    : QObject(window), m_window(window), m_trayMenu(trayMenu)
{
    window->installEventFilter(this);
}

WindowEvents *WindowEvents::of(const QWidget *window)
{
    return window->findChild<WindowEvents *>(QString(), Qt::FindDirectChildrenOnly);
}

QSystemTrayIcon *WindowEvents::trayIcon()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(this);
        // An XEmbed tray (Qt's own icon window) pops this menu up itself before it reports the right
        // click; a StatusNotifierItem host shows it itself and reports nothing. PopUpTrayMenu leaves a
        // menu that is already up alone, so the menu comes up once either way.
        m_trayIcon->setContextMenu(m_trayMenu);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { emit trayEvent(trayEventCode(reason)); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    return m_trayIcon;
}

bool WindowEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked && watched->isWindowType()) {
        keepTrayIconReachable(static_cast<QWindow *>(watched));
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
    if (watched != m_window)
        return false;

    switch (event->type()) {
    case QEvent::Resize:
        // the size a window is given before it is first shown is no change of size
        if (m_window->isVisible())
            emit sizeChanged();
        break;
    case QEvent::Show:
        // the first display counts as a change of size, so that the window opens laid out as it will
        // stay; later shows (a restore from the tray) come with their own change of state
        if (!std::exchange(m_shown, true))
            emit sizeChanged();
        break;
    case QEvent::WindowStateChange:
        emit sizeChanged();
        break;
    case QEvent::Close:
        event->ignore();
        if (IsSystemTrayAvailable())
            SetWindowState(m_window, WindowState::Minimised);
        else
            EndProgram(0);
        return true;
    default:
        break;
    }
    return false;
}

// An application-modal window (a catalogue window, the About window) blocks every other window of the
// program. On X11 with an XEmbed tray that includes Qt's own tray icon window, whose clicks would then
// be dropped: the tray menu could not even end the program. Made a transient of the modal window, the
// tray icon window takes its clicks again; the modal window still blocks the program's other windows.
// (A StatusNotifierItem icon, and the tray icons of other systems, are no window of the program.)
void WindowEvents::keepTrayIconReachable(QWindow *blocked)
{
    if (blocked->objectName() == u"QSystemTrayIconSysWindow")
        blocked->setTransientParent(QGuiApplication::modalWindow());
}
