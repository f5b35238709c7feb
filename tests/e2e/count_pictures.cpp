// count_pictures WINDOW_ID TRACE PICTURES: waits for PICTURES pictures to
// reach the window and prints how many lines TRACE grew by between the first
// and the last of them: "PASSES PICTURES". A game writes a trace line a
// pass, so this is the passes it ran per picture shown, whatever the load
// of the machine makes of the frame rate. The pictures are counted by the X
// server's DAMAGE extension: one report per drawing into the window (a
// present draws the whole picture at once). Gives up after a minute
// without a picture.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long LinesOf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    long lines = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            lines += buffer[i] == '\n';
        }
    }
    return lines;
}

bool ParseNumber(const char* text, unsigned long& number) {
    char* end = nullptr;
    number = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long window = 0;
    unsigned long wanted = 0;
    if (argc != 4 || !ParseNumber(argv[1], window) || !ParseNumber(argv[3], wanted) || wanted < 2) {
        std::fprintf(stderr, "usage: count_pictures WINDOW_ID TRACE PICTURES(>=2)\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "count_pictures: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "count_pictures: the display has no DAMAGE extension\n");
        return 1;
    }
    // One report each time the damage goes from none to some; subtracting
    // it after each report lets the next drawing report again.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    unsigned long pictures = 0;
    long first = 0, last = 0;
    const int fd = ConnectionNumber(display);
    while (pictures < wanted) {
        if (XPending(display) == 0) {
            pollfd readable{fd, POLLIN, 0};
            if (poll(&readable, 1, 60000) <= 0) {
                std::fprintf(stderr, "count_pictures: no picture for a minute after %lu\n",
                             pictures);
                return 1;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify) {
            continue;
        }
        XDamageSubtract(display, damage, None, None);
        XFlush(display);
        ++pictures;
        (pictures == 1 ? first : last) = LinesOf(argv[2]);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    std::printf("%ld %lu\n", last - first, pictures - 1);
    return 0;
}
