// Times one key press to the window's answer: waits until the window's
// pixels hold still, presses the key through XTEST (as a real keyboard
// would), and polls the pixels until they change. Prints the delay in
// milliseconds, then lets the key go. With an area, only the pixels of
// that part of the window count.
//
//   key_to_screen WINDOW_ID KEY [WxH+X+Y]   (KEY as X names it: z, Return, ...)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void SleepMs(double ms) {
    timespec pause{};
    pause.tv_sec = static_cast<time_t>(ms / 1000);
    pause.tv_nsec = static_cast<long>((ms - pause.tv_sec * 1000.0) * 1e6);
    nanosleep(&pause, nullptr);
}

struct Area {
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
};

// The area's pixels, or an empty vector when they cannot be read.
std::vector<char> Grab(Display* display, Window window, const Area& area) {
    XImage* image = XGetImage(display, window, area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<char> pixels(
        image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * area.h);
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: key_to_screen WINDOW_ID KEY [WxH+X+Y]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "key_to_screen: no display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const KeySym symbol = XStringToKeysym(argv[2]);
    const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    XWindowAttributes attributes{};
    if (key == 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
        std::fprintf(stderr, "key_to_screen: no key %s or no window %s\n", argv[2], argv[1]);
        return 2;
    }
    Area area{0, 0, static_cast<unsigned>(attributes.width),
              static_cast<unsigned>(attributes.height)};
    constexpr int kWhole = XValue | YValue | WidthValue | HeightValue;
    if (argc == 4 &&
        (XParseGeometry(argv[3], &area.x, &area.y, &area.w, &area.h) & kWhole) != kWhole) {
        std::fprintf(stderr, "key_to_screen: not an area: %s\n", argv[3]);
        return 2;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    // Still: the same pixels for half a second, within ten seconds.
    std::vector<char> still = Grab(display, window, area);
    double stillSince = NowMs();
    const double giveUp = stillSince + 10000;
    while (NowMs() - stillSince < 500) {
        if (NowMs() > giveUp) {
            std::fprintf(stderr, "key_to_screen: the window never holds still\n");
            return 1;
        }
        SleepMs(20);
        std::vector<char> now = Grab(display, window, area);
        if (now != still) {
            still = std::move(now);
            stillSince = NowMs();
        }
    }

    const double pressed = NowMs();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XFlush(display);
    double answered = 0;
    while (answered == 0 && NowMs() - pressed < 2000) {
        if (Grab(display, window, area) != still) {
            answered = NowMs();
        } else {
            SleepMs(0.25);
        }
    }
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    if (answered == 0) {
        std::fprintf(stderr, "key_to_screen: no answer within 2 s\n");
        return 1;
    }
    std::printf("%.2f\n", answered - pressed);
    return 0;
}
