#pragma once

// The About window: a fixed window of texts over the secondary background, opened modally from the
// tray menu and closed only through its own close picture.

#include <memory>

#include "secondary_window.h"

namespace Ui {
class AboutWindow;
}

class AboutWindow final : public SecondaryWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutWindow)

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    ~AboutWindow() override;

    void OnAboutWindowCreated();
    void OnAboutWindowCloseButtonClicked();

private:
    std::unique_ptr<Ui::AboutWindow> ui;
};
