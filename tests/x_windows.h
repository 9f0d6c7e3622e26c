#pragma once

// The windows another process shows on the X display, read from the server's window tree.
//
// A search by xdotool sometimes misses a window that stays mapped all along, when windows come and go
// during its walk of the tree (as they do while a program starts); a test that waits for a window and
// then looks at it again would see it vanish. Here every window is asked about on its own: one that
// disappears meanwhile is left out, and nothing else is.

#include <QList>
#include <QRect>

struct ShownWindow
{
    QRect geometry; // on the screen
    bool isTooltip = false;
    quint32 id = 0; // the X window
};

// The viewable windows of the process, its own and those embedded elsewhere (a tray icon), in the
// order of the tree.
QList<ShownWindow> shownWindowsOf(qint64 pid);

// Whether the server stacks the first window above the second, comparing the top-level windows that hold
// them (with a window manager, their frames). False when either is gone.
bool isStackedAbove(quint32 upper, quint32 lower);

// Whether the keyboard focus is on the window or on a window inside it.
bool hasFocus(quint32 window);
