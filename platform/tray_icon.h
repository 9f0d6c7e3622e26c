#pragma once

// The system tray: at most one icon per window, whose user actions raise the window's tray event
// (WindowEvents::trayEvent) with a code, and the pop-up menu of that icon.

#include <optional>

#include <QByteArray>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The codes of the tray event. The context action (the right button) asks for the tray menu; merely
// passing over the icon raises no event at all.
namespace TrayEventCode {
inline constexpr int Unknown = 0;
inline constexpr int Click = 1;
inline constexpr int DoubleClick = 2;
inline constexpr int ContextMenu = 3;
inline constexpr int MiddleClick = 4;
}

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
