#pragma once

#include <utility>

#include <QString>

class QDialog;

// Shows the window modally and returns once it has been closed.
void RunModal(QDialog &window);

// Creates the window anew from its layout, shows it modally and returns once it has been closed; the
// window and everything its controls showed end with it.
template <typename Window, typename... Args>
void LoadWindowModal(Args &&...args)
{
    Window window(std::forward<Args>(args)...);
    RunModal(window);
}

// Ends a window that LoadWindowModal shows; its LoadWindowModal returns.
void CloseWindow(QDialog *window);

// A message box with one button that closes it. The flags are always 0; a left-out title leaves the
// box's title to the platform.
void ShowMessageBox(const QString &text, int flags = 0, const QString &title = QString());
