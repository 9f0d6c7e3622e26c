#pragma once

// A window's state and visibility, its icon, a control's width, and the end of the program.

#include <QByteArray>
#include <QString>

class QWidget;

// The two states the program tells apart; a window that is neither minimised nor hidden in the tray is
// Normal, whatever else the window system says of it.
enum class WindowState { Normal = 0, Minimised = 2 };

// Minimised while the window is minimised, also while it is hidden in the tray; Normal otherwise.
WindowState GetWindowState(const QWidget *window);

// The window takes the state; a change raises the window's size-changed event (see WindowEvents).
// Bringing a window back to Normal also puts it in front (PutWindowInFront).
void SetWindowState(QWidget *window, WindowState state);

// Raises the shown window above every other window of the display and gives it the keyboard's input,
// also when another program has taken it meanwhile and the program itself has had no input since.
void PutWindowInFront(QWidget *window);

// Shows or hides the window; its state stays as it was.
void SetWindowVisible(QWidget *window, bool visible);

// The window's icon from an icon file; its bytes are kept, so that the tray icon can be made from them.
void SetWindowIconFile(QWidget *window, const QString &iconPath);
// The bytes of the window's icon file; empty when the window has none.
QByteArray GetWindowIcon(const QWidget *window);

// The control's own width in pixels; minimising or hiding its window does not change it.
int GetControlWidth(const QWidget *control);

// Ends the program with the exit code, whatever windows are open (modal ones included): every event
// loop is left, so main() returns the code after the windows and the program paths have been destroyed
// in order. Returns to its caller, which must do nothing more.
void EndProgram(int exitCode);
