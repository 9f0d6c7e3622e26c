/*
 * Reads the X server's window tree through xcb, over a connection opened for each query.
 * shownWindowsOf walks the tree depth first from the root and keeps each viewable window whose
 * _NET_WM_PID matches, together with its screen rectangle and whether it is typed as a tooltip.
 * isStackedAbove and hasFocus climb from a window to the root through query-tree parents. Stacking
 * is judged by the order of the root's children. Each reply is freed through ReplyPointer, and a
 * failed request gives an empty or false result rather than an error.
 */
#include "x_windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace {

// xcb hands each reply to the caller to release with free, so std::free is the deleter.
template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // With only_if_exists 0 the server creates a missing atom. A failed request gives
    // XCB_ATOM_NONE, which the tooltip check treats as having no tooltip type.
    const auto reply = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The values of a window's property of 32-bit values, the first 32 of them; none where it has none.
QList<quint32> values(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // Offset 0 and length 32, counted in 4-byte units, ask for at most 32 values. The byte length
    // divided by 4 gives the count: 8 bytes give 2 values.
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 32), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *first = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(first, first + xcb_get_property_value_length(reply.get()) / 4);
}

struct Walk
{
    xcb_connection_t *connection;
    xcb_window_t root;
    xcb_atom_t pidAtom;
    xcb_atom_t typeAtom;
    xcb_atom_t tooltipAtom;
    quint32 pid;
    QList<ShownWindow> found;

    void visit(xcb_window_t window)
    {
        // value(0) yields 0 when the property is missing, so a window without a PID matches only
        // when pid is 0. A matching window's children are still searched.
        if (values(connection, window, pidAtom, XCB_ATOM_CARDINAL).value(0) == pid)
            take(window);
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return; // gone meanwhile
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            visit(children[i]);
    }

    void take(xcb_window_t window)
    {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        // A window that is unmapped, or whose ancestor is unmapped, is not viewable and is
        // skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return;
        const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        // The geometry reply's position is relative to the parent, so the window's origin is
        // translated to root coordinates instead.
        const auto onScreen = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
        if (!geometry || !onScreen)
            return;
        const bool isTooltip = tooltipAtom != XCB_ATOM_NONE
            && values(connection, window, typeAtom, XCB_ATOM_ATOM).contains(tooltipAtom);
        found.append({ QRect(onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height), isTooltip, window });
    }
};

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A connection of its own: what a test asks never mixes with the test program's own X traffic.
Connection openConnection()
{
    // With null arguments xcb_connect uses the DISPLAY environment variable. On error the
    // connection is reset, so callers get a null pointer.
    Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        connection.reset();
    return connection;
}

// The window itself and the windows that hold it, up to the root window, innermost first; empty when it
// is gone.
QList<xcb_window_t> ancestry(xcb_connection_t *connection, xcb_window_t window)
{
    QList<xcb_window_t> windows{ window };
    for (;;) {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return {};
        // Only the root has no parent, so the list always ends with the root.
        if (tree->parent == XCB_WINDOW_NONE)
            return windows;
        windows << (window = tree->parent);
    }
}

} // namespace

QList<ShownWindow> shownWindowsOf(qint64 pid)
{
    const Connection connection = openConnection();
    if (!connection)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    Walk walk{ connection.get(),
               screen->root,
               atom(connection.get(), "_NET_WM_PID"),
               atom(connection.get(), "_NET_WM_WINDOW_TYPE"),
               atom(connection.get(), "_NET_WM_WINDOW_TYPE_TOOLTIP"),
               quint32(pid),
               {} };
    walk.visit(screen->root);
    return walk.found;
}

bool isStackedAbove(quint32 upper, quint32 lower)
{
    const Connection connection = openConnection();
    if (!connection)
        return false;
    const QList<xcb_window_t> upperAncestry = ancestry(connection.get(), upper);
    const QList<xcb_window_t> lowerAncestry = ancestry(connection.get(), lower);
    // Fewer than two entries means the window is gone or is the root itself, which has no
    // top-level window to compare.
    if (upperAncestry.size() < 2 || lowerAncestry.size() < 2)
        return false;
    // the children of the root window, bottom first
    const xcb_window_t root = upperAncestry.last();
    const auto tree = owned(xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const QList<xcb_window_t> stacking(children, children + xcb_query_tree_children_length(tree.get()));
    // The second-last ancestry entry is the root's child that holds the window, such as a frame:
    // the ancestry [w, frame, root] gives frame.
    const qsizetype upperPlace = stacking.indexOf(upperAncestry.at(upperAncestry.size() - 2));
    const qsizetype lowerPlace = stacking.indexOf(lowerAncestry.at(lowerAncestry.size() - 2));
    return upperPlace >= 0 && lowerPlace >= 0 && upperPlace > lowerPlace;
}

bool hasFocus(quint32 window)
{
    const Connection connection = openConnection();
    if (!connection)
        return false;
    const auto focus = owned(
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    // a focus that follows the pointer, or none, is on no window of its own
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return false;
    // The window is found in the focused window's ancestry also when focus is on one of its
    // descendants.
    return ancestry(connection.get(), focus->focus).contains(window);
}
