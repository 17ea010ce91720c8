// Many presses of "Rotate" through the program's own handler on its real window (Qt's offscreen
// platform): the time of one press, the font handles left alive, and how much the resident memory
// grows over 10,000 presses after a warm-up.
#include "TestPlatform.h"
#include "Unit1.h"
#include "app/Application.h"
#include "app/ProcessStartup.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_PressThroughTheHandler(benchmark::State &state) {
    Form1->ComboBox1->ItemIndex = 2; // "45"
    for (int i = 0; i < 1000; ++i) Form1->Button1Click(Form1->Button1);
    QApplication::processEvents();
    long before = ResidentKiB();
    for (auto _ : state) {
        Form1->Button1Click(Form1->Button1);
    }
    QApplication::processEvents();
    state.counters["font_handles"] = static_cast<double>(LiveFontHandleCount());
    state.counters["rss_growth_KiB"] = static_cast<double>(ResidentKiB() - before);
}
BENCHMARK(BM_PressThroughTheHandler)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    // The platform as the program sets it up, fonts and all.
    tw::ProcessStartup startup(argc, argv);
    Application->CreateForm<TForm1>(&Form1);
    Form1->Show();
    QApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
