#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "main_window.h"
#include "test_catalogue.h"

// A main window in a program directory of its own: the test writes its catalogue, then starts the window,
// which runs start-up there.
struct MainWindowFixture
{
    TestCatalogue catalogue;
    std::unique_ptr<MainWindow> window;

    void start() { window = std::make_unique<MainWindow>(catalogue.paths(), catalogue.directory()); }

    // A control of the window by its name.
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
};
