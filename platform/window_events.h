#pragma once

// The events of a top-level window as its handlers know them:
// - sizeChanged: every change of the window's state, so that a minimise from anywhere (the window's own
//   buttons, the taskbar, the window manager) and a restore both raise it, and every resize of the shown
//   window;
// - trayEvent: an action of the user on the window's tray icon, with its code (see tray_icon.h);
// - a close request from the window system (Alt+F4, a taskbar's close) never closes the window: it
//   minimises it, as the window's own close picture does, so the window goes to the tray; where the
//   desktop has no tray, a hidden window could be neither reached nor ended, so the request ends the
//   program instead.
// The program ends only through EndProgram: closing the window system's last window never ends it.

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;
class QWidget;
class QWindow;

class WindowEvents final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowEvents)

public:
    // Watches the window for its life. The tray menu is the menu that the window's tray icon offers.
    WindowEvents(QWidget *window, QMenu *trayMenu);

    // The events of the window; null for a window that nothing watches.
    static WindowEvents *of(const QWidget *window);

    // The window's one tray icon: created hidden at the first call, and the same icon afterwards. Tray
    // hosts that show an icon's menu themselves (StatusNotifierItem) are handed the tray menu with it.
    QSystemTrayIcon *trayIcon();

signals:
    void sizeChanged();
    void trayEvent(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void keepTrayIconReachable(QWindow *blocked);

    QWidget *m_window;
    bool m_shown = false;
    QPointer<QMenu> m_trayMenu;
    QSystemTrayIcon *m_trayIcon = nullptr;
};
