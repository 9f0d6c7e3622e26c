#pragma once

// The events of a top-level window as its handlers know them:
// - sizeChanged: every change of the window's state, so that a minimise from anywhere (the window's own
//   buttons, the taskbar, the window manager) and a restore both raise it, and every resize of the shown
//   window;
// - a close request from the window system (Alt+F4, a taskbar's close) never closes the window: it
//   minimises it, as the window's own close picture does, so the window goes to the tray; where the
//   desktop has no tray, a hidden window could be neither reached nor ended, so the request ends the
//   program instead.
// The program ends only through EndProgram: closing the window system's last window never ends it.

#include <QObject>

class QWidget;

class WindowEvents final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowEvents)

public:
    // Watches the window for its life.
    explicit WindowEvents(QWidget *window);

signals:
    void sizeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_shown = false;
};
