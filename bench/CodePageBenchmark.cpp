// Conversion of a long text between UTF-16 and code page 950, as the string field does at every
// change: text that 950 holds, text that it cannot hold (Hangul), and the way back to UTF-16.
#include "win32/CodePage.h"
#include "graphics/PlatformContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t OneMegabyte = 1 << 20;

std::u16string Repeated(char16_t first, char16_t count) {
    std::u16string text(OneMegabyte / sizeof(char16_t), u' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(first + i % count);
    return text;
}

void BM_WideToAnsi(benchmark::State &state, std::u16string text) {
    std::size_t bytes = 0;
    for (auto _ : state) bytes = WideToAnsi(text).size();
    state.counters["out_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK_CAPTURE(BM_WideToAnsi, hangul_1MB_not_in_950, Repeated(0xAC00, 11172))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WideToAnsi, chinese_1MB, Repeated(0x4E00, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WideToAnsi, ascii_1MB, Repeated(u'a', 26))->Unit(benchmark::kMillisecond);

void BM_AnsiToWide(benchmark::State &state) {
    const std::string text = WideToAnsi(Repeated(0x4E00, 2000));
    for (auto _ : state) benchmark::DoNotOptimize(AnsiToWide(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiToWide)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tw::PlatformContext platform; // code page 950, as the program's
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
