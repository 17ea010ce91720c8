// Start-up of the whole program, from fork to the first painted window, against a minimal Qt
// Widgets window of the same size and against the same controls built straight on Qt, and the peak
// resident memory of each. Both run on one virtual
// display; the clock stops when the server holds a painted pixel inside the window.
#include "XDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

XDisplay &Display() {
    static XDisplay display;
    return display;
}

long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void Startup(benchmark::State &state, const char *path, const char *title) {
    XDisplay &x = Display();
    double peakKiB = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = x.Start(path);
        // A pixel inside the window that both programs paint in the window colour; the screen
        // around it is black until the window is painted.
        while (x.PixelAt(192 + 600, 107 + 300) == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        auto painted = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        peakKiB += PeakResidentKiB(pid);
        unsigned long window = x.FindWindow(title, 10);
        x.RequestClose(window);
        if (x.WaitForExit(pid, 10) != 0) state.SkipWithError("the program did not end with status 0");
        while (x.PixelAt(192 + 600, 107 + 300) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0 / static_cast<double>(state.iterations());
}

void BM_StartupTiltwriter(benchmark::State &state) { Startup(state, TILTWRITER_EXE, "Tiltwriter"); }
void BM_StartupMinimalQtWindow(benchmark::State &state) { Startup(state, MINIMAL_EXE, "Minimal"); }
void BM_StartupSameControlsOnPlainQt(benchmark::State &state) { Startup(state, PLAIN_EXE, "Plain"); }

BENCHMARK(BM_StartupMinimalQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupSameControlsOnPlainQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupTiltwriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
