#include "window_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace {
constexpr char iconFileProperty[] = "voruzeIconFile";
}

WindowState GetWindowState(const QWidget *window)
{
    return window->windowState().testFlag(Qt::WindowMinimized) ? WindowState::Minimised : WindowState::Normal;
}

void SetWindowState(QWidget *window, WindowState state)
{
    const bool minimised = state == WindowState::Minimised;
    window->setWindowState(window->windowState().setFlag(Qt::WindowMinimized, minimised));
    if (!minimised) {
        window->raise();
        window->activateWindow();
    }
}

void SetWindowVisible(QWidget *window, bool visible)
{
    window->setVisible(visible);

    // An X11 window manager keeps acting on a minimised window after it has been hidden (an icon
    // state that is set late, an iconic start-up hint), and Qt reports that back as a fresh minimise
    // once the window has been shown again, which would hide it again at once. A window hidden while
    // minimised therefore gives up its native window and comes back in a fresh one, mapped in the
    // normal state; its own state stays minimised until SetWindowState changes it.
    QWindow *handle = window->windowHandle();
    if (!visible && handle && GetWindowState(window) == WindowState::Minimised
        && QGuiApplication::platformName() == u"xcb") {
        handle->destroy();
        handle->setWindowStates(window->windowState() & ~Qt::WindowMinimized);
    }
}

void SetWindowIconFile(QWidget *window, const QString &iconPath)
{
    QFile file(iconPath);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    window->setProperty(iconFileProperty, bytes);

    QPixmap picture;
    picture.loadFromData(bytes);
    window->setWindowIcon(QIcon(picture));
}

QByteArray GetWindowIcon(const QWidget *window)
{
    return window->property(iconFileProperty).toByteArray();
}

int GetControlWidth(const QWidget *control)
{
    return control->width();
}

void EndProgram(int exitCode)
{
    // QCoreApplication::exit leaves every running event loop of the thread, the modal windows' nested
    // ones included, and makes any loop started afterwards return at once; std::exit instead would skip
    // the destructors of main()'s windows and program paths.
    QCoreApplication::exit(exitCode);
}
