#include "window_events.h"

#include <utility>

#include <QEvent>
#include <QWidget>

#include "tray_icon.h"
#include "window_state.h"

WindowEvents::WindowEvents(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WindowEvents::eventFilter(QObject *watched, QEvent *event)
{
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
