// Starts a program and measures what its user waits for: the time from exec until its main window is
// mapped and answers the window system (a _NET_WM_PING comes back, so its event loop runs), then, once
// the program has settled, the memory of its whole process tree (the program and every process it
// started). Prints one line: "<seconds> <pss kB> <rss kB> <processes>". Ends the program afterwards.
//
//     startup_probe <settle seconds> <program> [arguments...]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

pid_t windowPid(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netWmPid)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
    free(reply);
    return pid;
}

// The process and all its descendants, from the parent links in /proc.
std::set<pid_t> processTree(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    if (DIR *proc = opendir("/proc")) {
        while (const dirent *entry = readdir(proc)) {
            const pid_t pid = atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line))
                continue;
            // the name in parentheses may hold blanks: the fields after it start behind the last ')'
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            char state;
            pid_t parent;
            fields >> state >> parent;
            children.emplace(parent, pid);
        }
        closedir(proc);
    }
    std::set<pid_t> tree { root };
    std::vector<pid_t> pending { root };
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        const auto [begin, end] = children.equal_range(pid);
        for (auto it = begin; it != end; ++it) {
            if (tree.insert(it->second).second)
                pending.push_back(it->second);
        }
    }
    return tree;
}

long rollupField(pid_t pid, const std::string &field)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <settle seconds> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const double settleSeconds = atof(argv[1]);

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "startup_probe: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t netWmPing = atom(c, "_NET_WM_PING");
    // top-level windows' map events, and the ping's answer, which Qt sends to the root window's
    // structure listeners
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(child, child);

    xcb_window_t window = XCB_WINDOW_NONE;
    double seconds = -1;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (windowPid(c, map->window, netWmPid) == child) {
                window = map->window;
                xcb_client_message_event_t ping {};
                ping.response_type = XCB_CLIENT_MESSAGE;
                ping.format = 32;
                ping.window = window;
                ping.type = wmProtocols;
                ping.data.data32[0] = netWmPing;
                ping.data.data32[1] = XCB_CURRENT_TIME;
                ping.data.data32[2] = window;
                xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ping));
                xcb_flush(c);
            }
        } else if (type == XCB_CLIENT_MESSAGE && window != XCB_WINDOW_NONE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == wmProtocols && message->data.data32[0] == netWmPing
                && message->data.data32[2] == window) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                free(event);
                break;
            }
        }
        free(event);
    }

    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    long pss = 0;
    long rss = 0;
    const std::set<pid_t> tree = processTree(child);
    for (const pid_t pid : tree) {
        pss += rollupField(pid, "Pss");
        rss += rollupField(pid, "Rss");
    }
    printf("%.4f %ld %ld %zu\n", seconds, pss, rss, tree.size());
    fflush(stdout);

    kill(-child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return seconds < 0 ? 1 : 0;
}
