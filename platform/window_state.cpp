#include "window_state.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

constexpr char iconFileProperty[] = "voruzeIconFile";

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool windowManagerActivates(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t activeWindow)
{
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + count, activeWindow) != atoms + count;
    }
    std::free(reply);
    return found;
}

// Qt asks the X server for the focus with the time of the last input the program saw; the server
// refuses that once another program has taken the focus since, and a later start of the program asks
// it to come forward without any input of its own. Asked for at the present time, the focus is given.
void takeXFocus(QWidget *window)
{
    // other platforms (offscreen among them) may answer for X11 without a connection to one
    if (QGuiApplication::platformName() != u"xcb" || !window->isVisible())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    if (windowManagerActivates(connection, root, activeWindow)) {
        // the window manager hands the focus over; source 2: the user asked for it outside the program
        xcb_client_message_event_t request = {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = activeWindow;
        request.data.data32[0] = 2;
        request.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
    } else {
        // without a window manager the window is mapped once its map request, sent before, is done
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

} // namespace

WindowState GetWindowState(const QWidget *window)
{
    return window->windowState().testFlag(Qt::WindowMinimized) ? WindowState::Minimised : WindowState::Normal;
}

void SetWindowState(QWidget *window, WindowState state)
{
    const bool minimised = state == WindowState::Minimised;
    window->setWindowState(window->windowState().setFlag(Qt::WindowMinimized, minimised));
    if (!minimised)
        PutWindowInFront(window);
}

void PutWindowInFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
    takeXFocus(window);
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
