#pragma once

#include <QDialog>

// What the program's small windows (categories, items, About) share: no system frame, the secondary
// background picture, 380x250 at (50,50) on the screen, no taskbar button. Such a window is closed only
// through its own close button: the Esc key does not close it.
class SecondaryWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SecondaryWindow(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
