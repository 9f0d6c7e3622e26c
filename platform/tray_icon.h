#pragma once

// The system tray: at most one icon per window, whose user actions raise the window's tray event
// (WindowTray::trayEvent) with a code, and the pop-up menu of that icon.

#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;
class QWindow;

// The codes of the tray event. The context action (the right button) asks for the tray menu; merely
// passing over the icon raises no event at all.
namespace TrayEventCode {
inline constexpr int Unknown = 0;
inline constexpr int Click = 1;
inline constexpr int DoubleClick = 2;
inline constexpr int ContextMenu = 3;
inline constexpr int MiddleClick = 4;
}

// The tray of a top-level window: its one icon, the menu the icon offers, and the icon's reachability
// while a modal window blocks the program's windows.
class WindowTray final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowTray)

public:
    // The tray of the window for its life. The menu is the menu that the window's tray icon offers.
    WindowTray(QWidget *window, QMenu *menu);

    // The tray of the window; null for a window that has none.
    static WindowTray *of(const QWidget *window);

    // The window's one tray icon: created hidden at the first call, and the same icon afterwards. Tray
    // hosts that show an icon's menu themselves (StatusNotifierItem) are handed the menu with it.
    QSystemTrayIcon *icon();

signals:
    // An action of the user on the tray icon, with its code.
    void trayEvent(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void keepIconReachable(QWindow *blocked);

    QPointer<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
};

// Whether the desktop has a system tray to put an icon in.
bool IsSystemTrayAvailable();
// Replaces what the desktop says, for tests on platforms without a tray; nullopt asks the desktop again.
void OverrideSystemTrayAvailable(std::optional<bool> available);

// Afterwards the window has one icon with that picture (the bytes of an icon or picture file; empty
// for none) and tip in the tray; set again, not added, when it has one already.
void SetTrayIcon(QWidget *window, const QByteArray &icon, const QString &tip);

// The window's tray icon, or null while it has none.
QSystemTrayIcon *GetTrayIcon(const QWidget *window);

// Pops the menu up as the pop-up menu of the window's tray icon, unless the tray has shown it already
// for the same action; choosing an item triggers its action.
void PopUpTrayMenu(QWidget *window, QMenu *menu);
