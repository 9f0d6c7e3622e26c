#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QDialog;
class QListWidget;

// What the window tests look at on a window, and the checks that every secondary window shares.

// The control of that object name; the test program stops when the window has none.
template <typename Control>
Control *controlOf(const QWidget *window, const QString &name)
{
    auto *found = window->findChild<Control *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The texts of the list's entries, in list order.
QStringList entriesOf(const QListWidget *list);

// Frameless, without a taskbar button, 380x250 at (50,50) with the title; Esc leaves it open, and its
// close button, with that cursor over it (a hand, unless said otherwise), closes it.
void verifySecondaryWindow(QDialog *window, const QString &title,
                           Qt::CursorShape closeCursor = Qt::PointingHandCursor);

// The control of that object name lies at that place in window coordinates and shows the text (a label's
// or button's text, a group box's title).
void verifyControl(const QWidget *window, const QString &name, const QRect &placeInWindow, const QString &text);

// The control of that object name has its own font, by family and pixel size, and its text colour.
void verifyLook(const QWidget *window, const QString &name, const QString &family, int pixelSize, bool bold,
                const QString &textColour);
