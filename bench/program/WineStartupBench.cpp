// Start-up under Wine of the Windows build's Tiltwriter.exe, from the start of the process to
// its painted window on the screen, against a minimal Win32 window of the same size and frame
// (bench/wine/MinimalWindow.cpp). Both run in one Wine prefix on one virtual display, the Wine
// server kept running, in interleaved runs; the clock stops when the X server holds a white pixel
// inside the client area, where the screen is black until the window is painted. Prints each
// program's median and the ratio of the medians.
//     bench_wine_startup [runs]
#include "XDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Inside the client area of both windows (inside Tiltwriter's drawing surface).
constexpr int ProbeX = 192 + 300, ProbeY = 107 + 250;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds from the start to the painted window; negative on failure.
double StartOnce(XDisplay &x, const std::string &exe, const std::string &title) {
    const auto start = Clock::now();
    const pid_t pid = x.Start(WINE_RUN, {"--prefix", WINE_PREFIX_DIR, exe});
    while (x.PixelAt(ProbeX, ProbeY) != 0xFFFFFF) {
        if (Clock::now() - start > std::chrono::seconds(60)) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const unsigned long window = x.FindWindow(title, 10);
    x.RequestClose(window);
    if (x.WaitForExit(pid, 20) != 0) return -1;
    while (x.PixelAt(ProbeX, ProbeY) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    XDisplay x;
    // The Wine server for the whole measurement, and one unmeasured run of each to make the
    // prefix and warm the caches.
    const std::string server = std::string("WINEPREFIX=") + WINE_PREFIX_DIR + "/drive TMPDIR=" + WINE_PREFIX_DIR + "/tmp wineserver";
    StartOnce(x, MINIMAL_WIN32_EXE, "Minimal");
    std::system((server + " -p").c_str());
    StartOnce(x, TILTWRITER_WINDOWS_EXE, "Tiltwriter");
    std::vector<double> minimal, tiltwriter;
    for (int i = 0; i < runs; ++i) {
        const double m = StartOnce(x, MINIMAL_WIN32_EXE, "Minimal");
        const double t = StartOnce(x, TILTWRITER_WINDOWS_EXE, "Tiltwriter");
        if (m < 0 || t < 0) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 1;
        }
        minimal.push_back(m);
        tiltwriter.push_back(t);
    }
    std::system((server + " -k").c_str());
    const double m = Median(minimal), t = Median(tiltwriter);
    std::printf("minimal Win32 window: median %.1f ms over %d runs\n", m, runs);
    std::printf("Tiltwriter.exe:       median %.1f ms over %d runs\n", t, runs);
    std::printf("ratio: %.3f\n", m > 0 ? t / m : 0.0);
    return 0;
}
