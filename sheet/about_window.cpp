#include "about_window.h"

#include "ui_about_window.h"

#include "modal_window.h"
#include "picture_button.h"

AboutWindow::AboutWindow(QWidget *parent) : SecondaryWindow(parent), ui(std::make_unique<Ui::AboutWindow>())
{
    ui->setupUi(this);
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
