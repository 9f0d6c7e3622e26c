// Waits until a system tray host has taken up the tray of the display's first screen: it owns the
// screen's tray selection, and only then can a tray icon be embedded. Exits 0 once it has, 1 when the
// given number of seconds has passed without it, 2 when the display cannot be reached.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <xcb/xcb.h>

int main(int argc, char *argv[])
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(argc > 1 ? std::atoi(argv[1]) : 10);

    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 2;
    }
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom) {
        xcb_disconnect(connection);
        return 2;
    }
    const xcb_atom_t selection = atom->atom;
    std::free(atom);

    int result = 1;
    for (;;) {
        xcb_get_selection_owner_reply_t *owner
            = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
        if (!owner) {
            result = 2;
            break;
        }
        const bool owned = owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
        if (owned) {
            result = 0;
            break;
        }
        if (steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(milliseconds(50));
    }
    xcb_disconnect(connection);
    return result;
}
