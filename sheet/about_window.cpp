#include "about_window.h"

#include <QKeyEvent>

#include "ui_about_window.h"

#include "modal_window.h"
#include "picture_button.h"
#include "window_platform.h"

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::AboutWindow>())
{
    ui->setupUi(this);
    // a tool window: no frame, no taskbar button
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(size());
    // the form keeps only the size of a top-level window
    move(50, 50);
    SetWindowBackgroundPicture(this, QStringLiteral(":/pictures/secondary_background.bmp"));
    // the form's compiler drops the CR of a CR LF, so this text is laid out here
    ui->noteLine1Caption->setText(QStringLiteral("     制作该软件原本是为自己使用，现分享给大家，希望\r\n"));

    connect(ui->closeButton, &PictureButton::clicked, this, &AboutWindow::OnAboutWindowCloseButtonClicked);

    OnAboutWindowCreated();
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::OnAboutWindowCreated()
{
}

void AboutWindow::OnAboutWindowCloseButtonClicked()
{
    CloseWindow(this);
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    // only the close picture closes the window
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}
