// The real program with long text in its string field, on a virtual display, as a user has it:
// how long a keystroke takes to show with the field full, what the idle field costs while it has
// the focus and its cursor blinks, how long a refused paste of 1 MB takes to say so, and how the
// resident memory moves over 15 cycles of pasting
// (1 MB, which the field refuses, then a text at its limit) and pressing Rotate.
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FieldLimit = 4096;

// The string field on the screen: the window's client area at (192, 107), the Setup box at
// (432, 8), the field at (32, 48) inside it, 153 × 21.
constexpr int FieldX = 192 + 432 + 32, FieldY = 107 + 8 + 48, FieldW = 153, FieldH = 21;

class Program {
public:
    Program() {
        pid_ = x_.Start(TILTWRITER_EXE);
        window_ = x_.FindWindow("Tiltwriter", 20);
        if (window_ == 0) throw std::runtime_error("no window");
        x_.Run("xdotool windowfocus --sync " + std::to_string(window_));
        const std::string name = x_.Name();
        display_ = XOpenDisplay(name.c_str());
        std::string command = "DISPLAY=";
        command += name;
        command += " xdotool - >/dev/null 2>&1";
        keys_ = popen(command.c_str(), "w"); // one xdotool for every key: no start-up per key
        Settle();
    }
    ~Program() {
        pclose(keys_);
        XCloseDisplay(display_);
        x_.RequestClose(window_);
        x_.WaitForExit(pid_, 10);
        std::remove(ClipFile().c_str());
    }

    void Keys(const std::string &keys, int settleMs = 150) {
        std::fprintf(keys_, "key --delay 20 %s\n", keys.c_str());
        std::fflush(keys_);
        Settle(settleMs);
    }
    void Clipboard(const std::string &text) {
        std::ofstream(ClipFile(), std::ios::binary) << text;
        x_.Run("xclip -selection clipboard -i < " + ClipFile() + " >/dev/null 2>&1");
    }

    // Sends one key and waits until the field shows a change; the time that took.
    double KeyShown(const std::string &key) {
        const std::vector<unsigned long> before = Field();
        const auto start = Clock::now();
        std::fprintf(keys_, "key %s\n", key.c_str());
        std::fflush(keys_);
        while (Field() == before) {
            if (Clock::now() - start > std::chrono::seconds(5)) throw std::runtime_error("the key never showed");
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Sends the keys and waits until the screen at (x, y) changes: the time that took.
    double KeysUntilPixelChanges(const std::string &keys, int x, int y) {
        const unsigned long before = Pixel(x, y);
        const auto start = Clock::now();
        std::fprintf(keys_, "key %s\n", keys.c_str());
        std::fflush(keys_);
        while (Pixel(x, y) == before) {
            if (Clock::now() - start > std::chrono::seconds(10)) throw std::runtime_error("the screen never changed");
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // The processor time the program used, in seconds.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream rest(all.substr(all.rfind(')') + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    long ResidentKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }

    static void Settle(int ms = 150) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    std::string ClipFile() const { return "/tmp/tiltwriter-bench-clip-" + std::to_string(getpid()); }
    unsigned long Pixel(int x, int y) {
        XImage *image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
        if (image != nullptr) XDestroyImage(image);
        return pixel;
    }
    std::vector<unsigned long> Field() {
        XImage *image = XGetImage(display_, DefaultRootWindow(display_), FieldX, FieldY, FieldW, FieldH, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        if (image == nullptr) return pixels;
        pixels.reserve(FieldW * FieldH);
        for (int y = 0; y < FieldH; ++y)
            for (int x = 0; x < FieldW; ++x) pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    XDisplay x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    _XDisplay *display_ = nullptr;
    FILE *keys_ = nullptr;
};

// Chinese characters that code page 950 holds, as UTF-8.
std::string Chinese(int count) {
    const char *pieces[] = {"中", "文", "輸", "入", "旋", "轉", "字", "串"};
    std::string text;
    for (int i = 0; i < count; ++i) text += pieces[i % 8];
    return text;
}

Program &TheProgram() {
    static Program program;
    return program;
}

// The field, focused, holding `count` Chinese characters with the cursor at the end.
void FillField(Program &p, int count) {
    p.Keys("Tab Tab"); // from the button to the string field, its text selected
    p.Clipboard(Chinese(count));
    p.Keys("ctrl+a ctrl+v End", 400);
}

void BM_KeystrokeWithTheFieldFull(benchmark::State &state) {
    Program &p = TheProgram();
    FillField(p, FieldLimit - 64);
    bool typing = true;
    int typed = 0;
    for (auto _ : state) {
        // Type up to the limit and delete again, so every key changes the field.
        state.SetIterationTime(p.KeyShown(typing ? "x" : "BackSpace"));
        typed += typing ? 1 : -1;
        if (typed == 60) typing = false;
        if (typed == 0) typing = true;
        Program::Settle(30);
    }
}
BENCHMARK(BM_KeystrokeWithTheFieldFull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_IdleFocusedFieldFull(benchmark::State &state) {
    Program &p = TheProgram();
    for (auto _ : state) {
        const double cpuBefore = p.CpuSeconds();
        const auto start = Clock::now();
        Program::Settle(5000);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["core_percent"] = 100.0 * (p.CpuSeconds() - cpuBefore) / wall;
    }
}
BENCHMARK(BM_IdleFocusedFieldFull)->Unit(benchmark::kMillisecond)->Iterations(1);

// How long the window is busy with a paste of 1 MB that the field refuses: from the keys to the
// box that says so, which covers the middle of the white drawing area.
void BM_RefusedMegabytePaste(benchmark::State &state) {
    Program &p = TheProgram();
    p.Clipboard(std::string(1 << 20, 'w'));
    for (auto _ : state) {
        state.SetIterationTime(p.KeysUntilPixelChanges("ctrl+v", 192 + 210, 107 + 216));
        p.Keys("Return", 300); // dismisses the box
    }
}
BENCHMARK(BM_RefusedMegabytePaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FifteenPasteAndPressCycles(benchmark::State &state) {
    Program &p = TheProgram();
    const std::string megabyte(1 << 20, 'w');
    const std::string full = Chinese(FieldLimit);
    for (auto _ : state) {
        const long before = p.ResidentKiB();
        long highest = before;
        for (int cycle = 0; cycle < 15; ++cycle) {
            p.Clipboard(megabyte);
            p.Keys("ctrl+a ctrl+v", 300);
            p.Keys("Return"); // dismisses the box that refuses it
            p.Clipboard(full);
            p.Keys("ctrl+a ctrl+v", 300);
            p.Keys("Tab Tab Tab Return", 300); // to the button, and press it
            p.Keys("shift+Tab shift+Tab shift+Tab");
            highest = std::max(highest, p.ResidentKiB());
        }
        state.counters["rss_start_MiB"] = before / 1024.0;
        state.counters["rss_end_MiB"] = p.ResidentKiB() / 1024.0;
        state.counters["rss_growth_MiB"] = (p.ResidentKiB() - before) / 1024.0;
        state.counters["rss_highest_MiB"] = highest / 1024.0;
    }
}
BENCHMARK(BM_FifteenPasteAndPressCycles)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
