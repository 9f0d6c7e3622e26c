#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include "main_window.h"
#include "program_paths.h"

// A main window in a program directory of its own: the test puts its catalogue into programDirectory,
// then starts the window, which runs start-up there.
struct MainWindowFixture
{
    QTemporaryDir programDirectory;
    ProgramPaths paths;
    std::unique_ptr<MainWindow> window;

    void start() { window = std::make_unique<MainWindow>(paths, programDirectory.path()); }

    // A control of the window by its name.
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
};
