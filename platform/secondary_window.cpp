#include "secondary_window.h"

#include <QKeyEvent>

#include "window_platform.h"

SecondaryWindow::SecondaryWindow(QWidget *parent) : QDialog(parent)
{
    // a tool window has no taskbar button, on every platform
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(380, 250);
    move(50, 50);
    SetWindowBackgroundPicture(this, QStringLiteral(":/pictures/secondary_background.bmp"));
}

void SecondaryWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}
