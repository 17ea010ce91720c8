// How the PNG files of the presses cost and weigh under each encoder setting: the 17 presses of
// the angle list (the default string, black on white, and at 45 degrees yellow on navy), encoded
// with each choice of row filter, zlib level and zlib strategy. Time per picture, and the file's
// size as a counter ("bytes").
#include "Press.h"
#include "TestPlatform.h"
#include "graphics/PictureFile.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::unique_ptr<TBitmap>> &Presses() {
    static tw::test::TestPlatform platform;
    static std::vector<std::unique_ptr<TBitmap>> presses = [] {
        std::vector<std::unique_ptr<TBitmap>> made;
        for (int angle : Angles) made.push_back(ExpectedPress(DefaultString, angle, clBlack, clWhite));
        made.push_back(ExpectedPress(DefaultString, 45, clYellow, clNavy));
        return made;
    }();
    return presses;
}

void Encode(benchmark::State &state, tw::PngCompression compression) {
    const auto &presses = Presses();
    const std::vector<tw::PngText> texts = tw::DescribePicture(*presses[0]);
    std::size_t bytes = 0, pictures = 0;
    for (auto _ : state) {
        for (const auto &press : presses) {
            const std::vector<unsigned char> file = tw::EncodePng(*press, texts, compression).Value();
            bytes += file.size();
            ++pictures;
        }
    }
    state.SetItemsProcessed(std::int64_t(pictures));
    state.counters["bytes"] = double(bytes) / double(pictures);
    state.counters["us/picture"] = benchmark::Counter(double(pictures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Filter {
    const char *Name;
    int Flags;
};
struct Strategy {
    const char *Name;
    int Value;
};

const bool registered = [] {
    const Filter filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB}, {"up", PNG_FILTER_UP},
                              {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
    const Strategy strategies[] = {{"default", Z_DEFAULT_STRATEGY}, {"filtered", Z_FILTERED}, {"rle", Z_RLE}};
    for (const Filter &filter : filters)
        for (const Strategy &strategy : strategies)
            for (int level : {1, 2, 3, 4, 5, 6, 9}) {
                const std::string name = std::string("encode/filter:") + filter.Name + "/strategy:" + strategy.Name +
                                         "/level:" + std::to_string(level);
                benchmark::RegisterBenchmark(name.c_str(), Encode, tw::PngCompression{filter.Flags, level, strategy.Value})
                    ->Unit(benchmark::kMicrosecond);
            }
    benchmark::RegisterBenchmark("encode/chosen", Encode, tw::DefaultPngCompression())->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
