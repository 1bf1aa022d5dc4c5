// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Black-box probe for the benchmark: stamps the moment a program is started,
// sees top-level windows being mapped on the X server, presses keys through
// the XTEST extension and watches a file with inotify. All times are
// CLOCK_MONOTONIC nanoseconds, so they compare across processes.
//
//   xprobe stamp <file> -- <program> [args...]
//       writes "<pid> <now>" to <file>, then becomes the program (same pid).
//   xprobe wait-map <title> <timeout s> <ready file>
//       creates <ready file> once it listens, then prints "<window> <time>"
//       when a top-level window with exactly that title is mapped.
//   xprobe key <keysym> <timeout s> (--map <title> | --close-write) [--file <path>]
//       presses and releases the key in the focused window (or, given as
//       button1, the pointer's first button where the pointer is), waits until a
//       window with that title is mapped or the file is closed after writing,
//       and prints "<from press> <from first open of the file to its close>"
//       (the second figure is -1 when the file was not opened).
//
// Only what needs its own timing is here; bench/run.sh gives the focus with
// xdotool, churns a folder with the shell and counts wake-ups from /proc
// (figures.py).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace
{

long long now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "xprobe: %s\n", message.c_str());
    std::exit(1);
}

int usage()
{
    std::fprintf(stderr, "usage: xprobe stamp|wait-map|key ... (see source)\n");
    return 2;
}

Display* openDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        die("cannot open the X display");
    }
    return display;
}

// The window's title: _NET_WM_NAME in UTF-8, else WM_NAME.
std::string titleOf(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const auto& [property, type] :
         {std::pair{netName, utf8}, std::pair{XA_WM_NAME, XA_STRING}}) {
        Atom actualType = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                               &format, &items, &after, &data) == Success &&
            data != nullptr) {
            std::string title(reinterpret_cast<const char*>(data), items);
            XFree(data);
            if (actualType == type) {
                return title;
            }
        }
    }
    return {};
}

// Errors about windows that vanished between their map and our question are
// expected; nothing else is asked of the server that could fail.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Listens for top-level maps; returns the window once one with the title is
// mapped, or nothing at the deadline.
class MapWatch
{
public:
    MapWatch(Display* display, std::string title) : display_(display), title_(std::move(title))
    {
        XSetErrorHandler(ignoreErrors);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    int fd() const { return ConnectionNumber(display_); }

    // Handles the events that arrived; the time of the matching map, if any.
    std::optional<std::pair<Window, long long>> drain()
    {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                const long long at = now();
                if (titleOf(display_, event.xmap.window) == title_) {
                    return std::pair{event.xmap.window, at};
                }
            }
        }
        return std::nullopt;
    }

private:
    Display* display_;
    std::string title_;
};

int waitMap(const std::string& title, double timeout, const std::string& readyFile)
{
    Display* display = openDisplay();
    MapWatch watch(display, title);
    std::ofstream(readyFile) << "ready\n";
    const long long deadline = now() + static_cast<long long>(timeout * 1e9);
    while (now() < deadline) {
        if (const auto mapped = watch.drain()) {
            std::printf("%lu %lld\n", mapped->first, mapped->second);
            return 0;
        }
        pollfd pfd{watch.fd(), POLLIN, 0};
        poll(&pfd, 1, 100);
    }
    die("no window titled \"" + title + "\" was mapped");
}

int stamp(const std::string& file, char** program)
{
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial);
        out << getpid() << ' ' << now() << '\n';
        if (!out) {
            die("cannot write " + partial);
        }
    }
    std::filesystem::rename(partial, file);
    execvp(program[0], program);
    die(std::string("cannot start ") + program[0] + ": " + std::strerror(errno));
}

// XTEST from the library that xdotool brings along; no development package is
// needed for two functions. A key and a button are pressed alike.
using FakeEvent = int (*)(Display*, unsigned int, int, unsigned long);

FakeEvent fakeEvent(const char* name)
{
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    if (library == nullptr) {
        die("libXtst.so.6 is missing");
    }
    auto* function = reinterpret_cast<FakeEvent>(dlsym(library, name));
    if (function == nullptr) {
        die(std::string(name) + " is missing");
    }
    return function;
}

int key(int argc, char** argv)
{
    if (argc < 5) {
        return usage();
    }
    const std::string keysym = argv[2];
    const double timeout = std::atof(argv[3]);
    std::optional<std::string> mapTitle;
    bool closeWrite = false;
    std::string file;
    for (int i = 4; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--map" && i + 1 < argc) {
            mapTitle = argv[++i];
        } else if (arg == "--close-write") {
            closeWrite = true;
        } else if (arg == "--file" && i + 1 < argc) {
            file = argv[++i];
        } else {
            return usage();
        }
    }
    if (mapTitle.has_value() == closeWrite || (closeWrite && file.empty())) {
        return usage();
    }

    Display* display = openDisplay();
    const bool button = keysym == "button1";
    const unsigned int code =
        button ? 1 : XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    if (code == 0) {
        die("no key for " + keysym);
    }
    const FakeEvent press = fakeEvent(button ? "XTestFakeButtonEvent" : "XTestFakeKeyEvent");
    std::optional<MapWatch> watch;
    if (mapTitle) {
        watch.emplace(display, *mapTitle);
    }
    int notify = -1;
    if (!file.empty()) {
        notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notify < 0 || inotify_add_watch(notify, file.c_str(),
                                            IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
            die("cannot watch " + file);
        }
    }

    const long long pressed = now();
    press(display, code, True, 0);
    press(display, code, False, 0);
    XFlush(display);

    long long opened = -1;
    long long closed = -1;
    long long done = -1;
    const long long deadline = pressed + static_cast<long long>(timeout * 1e9);
    while (done < 0 && now() < deadline) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {notify, POLLIN, 0}};
        poll(fds, notify >= 0 ? 2 : 1, 100);
        if (notify >= 0) {
            alignas(inotify_event) char buffer[4096];
            ssize_t length = 0;
            while ((length = read(notify, buffer, sizeof buffer)) > 0) {
                const long long at = now();
                for (char* p = buffer; p < buffer + length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(p);
                    if ((event->mask & IN_OPEN) && opened < 0) {
                        opened = at;
                    } else if ((event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && opened >= 0 &&
                               closed < 0) {
                        closed = at;
                    }
                    if ((event->mask & IN_CLOSE_WRITE) && closeWrite) {
                        done = at;
                    }
                    p += sizeof(inotify_event) + event->len;
                }
            }
        }
        if (watch) {
            if (const auto mapped = watch->drain()) {
                done = mapped->second;
            }
        }
    }
    if (done < 0) {
        die(mapTitle ? "no window titled \"" + *mapTitle + "\" was mapped"
                     : file + " was not closed after writing");
    }
    std::printf("%lld %lld\n", done - pressed, opened >= 0 && closed >= 0 ? closed - opened : -1);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return usage();
    }
    const std::string_view command = argv[1];
    if (command == "stamp" && argc >= 5 && std::string_view(argv[3]) == "--") {
        return stamp(argv[2], argv + 4);
    }
    if (command == "wait-map" && argc == 5) {
        return waitMap(argv[2], std::atof(argv[3]), argv[4]);
    }
    if (command == "key") {
        return key(argc, argv);
    }
    return usage();
}
