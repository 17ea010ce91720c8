// The first press of Rotate as a user meets it: in a fresh process, from the Enter key to the
// drawn surface on the screen, against a later press in the same process. Each iteration starts
// the program anew on a virtual display; keys go in through the X server's test extension, as a
// keyboard's would, and the clock stops when the server holds the drawn pixels.
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Where the window's drawing area lies on the screen: the window's client area at (192, 107),
// the panel 8 pixels in, the surface 2 pixels into the panel.
constexpr int SurfaceX = 192 + 8 + 2, SurfaceY = 107 + 8 + 2;

XDisplay &Display() {
    static XDisplay display;
    return display;
}

class Keyboard {
public:
    explicit Keyboard(const std::string &name) : display_(XOpenDisplay(name.c_str())) {}
    ~Keyboard() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Keyboard(const Keyboard &) = delete;
    Keyboard &operator=(const Keyboard &) = delete;

    void Tap(KeySym key, bool shift = false) {
        const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (shift) XTestFakeKeyEvent(display_, shiftCode, True, 0);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        if (shift) XTestFakeKeyEvent(display_, shiftCode, False, 0);
        XFlush(display_);
    }

    // Whether any pixel of the rectangle is not `colour` (0xRRGGBB).
    bool AnyPixelOtherThan(int x, int y, int width, int height, unsigned long colour) {
        XImage *image = XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool found = false;
        for (int j = 0; j < height && !found; ++j)
            for (int i = 0; i < width && !found; ++i) found = (XGetPixel(image, i, j) & 0xFFFFFF) != colour;
        XDestroyImage(image);
        return found;
    }

private:
    ::Display *display_;
};

// Seconds from now until the condition holds.
double Until(const std::function<bool()> &condition) {
    const auto start = Clock::now();
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One fresh program per iteration: the first press (Enter on the focused button draws the default
// string black on white) is the iteration's time; then five later presses, each with another
// background colour picked by keyboard first, so that every press changes the surface.
void BM_FirstPress(benchmark::State &state) {
    XDisplay &x = Display();
    Keyboard keys(x.Name());
    double first = 0, later = 0;
    int laterCount = 0;
    for (auto _ : state) {
        const pid_t pid = x.Start(TILTWRITER_EXE);
        const unsigned long window = x.FindWindow("Tiltwriter", 10);
        Until([&] { return x.PixelAt(192 + 600, 107 + 300) != 0; });
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // start-up has settled

        // The default string's cell starts at the centre and runs right along the baseline.
        const auto start = Clock::now();
        keys.Tap(XK_Return);
        Until([&] { return keys.AnyPixelOtherThan(SurfaceX + 206, SurfaceY + 206, 140, 34, 0xFFFFFF); });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        first += seconds;

        unsigned long background = 0xFFFFFF;
        for (int press = 0; press < 5; ++press) {
            keys.Tap(XK_Tab, true); // the background colour box
            keys.Tap(XK_Up);        // the colour above the current one
            keys.Tap(XK_Tab);       // back to the button
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            keys.Tap(XK_Return);
            const unsigned long was = background;
            later += Until([&] { return keys.AnyPixelOtherThan(SurfaceX + 4, SurfaceY + 4, 1, 1, was); });
            background = x.PixelAt(SurfaceX + 4, SurfaceY + 4) & 0xFFFFFF;
            ++laterCount;
        }

        x.RequestClose(window);
        if (x.WaitForExit(pid, 10) != 0) state.SkipWithError("the program did not end with status 0");
        Until([&] { return x.PixelAt(192 + 600, 107 + 300) == 0; });
    }
    if (laterCount == 0) return;
    const double firstMean = first / double(state.iterations()), laterMean = later / laterCount;
    state.counters["first_press_ms"] = firstMean * 1000;
    state.counters["later_press_ms"] = laterMean * 1000;
    state.counters["first_over_later"] = firstMean / laterMean;
}
BENCHMARK(BM_FirstPress)->Name("first press in a fresh process")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
