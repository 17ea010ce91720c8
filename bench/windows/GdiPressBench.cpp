// The cost of one press's drawing on GDI (under Wine on this machine, or on Windows): the fill of
// the 413 × 413 DIB section, a new font handle made from the record, and TextOutW of the default
// string through the system's font mapper, at a few angles; a press in a new background each
// time; a 100,000-character string; the fill alone; and a PNG file made of the picture by the
// Windows Imaging Component. The rounds of all cases are interleaved, so that a slow moment of the
// machine falls on every case alike; each case prints its median and its fastest round.
//     bench_gdi_press [rounds]        (under Wine: scripts/wine-run.sh --prefix DIR bench_gdi_press.exe)
#include "Press.h"

#include "graphics/PictureFile.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/PlatformContext.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string Name;
    int Repeats; // presses per round
    std::function<void(TBitmap &)> Run;
    std::vector<double> Microseconds; // per press, one entry per round
};

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / frequency * 1e6;
}

} // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    tw::PlatformContext platform;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    std::string longString;
    for (int i = 0; i < 25000; ++i) longString += DefaultString;
    const TColor backgrounds[] = {clWhite, clNavy, clCream, clMoneyGreen};

    std::vector<Case> cases;
    for (int angle : {0, 45, 90, 135}) {
        cases.push_back({"warm press, angle " + std::to_string(angle), 50,
                         [angle](TBitmap &s) { Press(s, angle, clBlack, clWhite); }, {}});
    }
    cases.push_back({"press in a new background, angle 45", 50, [&, n = 0](TBitmap &s) mutable {
                         Press(s, 45, clBlack, backgrounds[n++ % 4]);
                     }, {}});
    cases.push_back({"100,000-character string, angle 45", 5,
                     [&](TBitmap &s) { Press(s, 45, clBlack, clWhite, longString); }, {}});
    cases.push_back({"fill alone", 200, [](TBitmap &s) {
                         s.Canvas->Brush->Color = clNavy;
                         s.Canvas->FillRect(Rect(0, 0, 413, 413));
                     }, {}});
    cases.push_back({"PNG file of the picture (WIC)", 20, [](TBitmap &s) {
                         static bool drawn = false;
                         if (!drawn) Press(s, 45, clBlack, clWhite), drawn = true;
                         volatile std::size_t size = tw::EncodePicture(s).Value().size();
                         (void)size;
                     }, {}});

    std::vector<std::unique_ptr<TBitmap>> surfaces;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        surfaces.push_back(std::make_unique<TBitmap>());
        surfaces.back()->SetSize(413, 413);
        cases[i].Run(*surfaces.back()); // warm up: the face found and opened once
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Case &c = cases[(i + std::size_t(round)) % cases.size()];
            TBitmap &surface = *surfaces[(i + std::size_t(round)) % cases.size()];
            const double start = Now();
            for (int r = 0; r < c.Repeats; ++r) c.Run(surface);
            c.Microseconds.push_back((Now() - start) / c.Repeats);
        }
    }
    std::printf("%-40s %12s %12s   (%d rounds)\n", "case", "median us", "fastest us", rounds);
    for (Case &c : cases) {
        std::sort(c.Microseconds.begin(), c.Microseconds.end());
        std::printf("%-40s %12.1f %12.1f\n", c.Name.c_str(), c.Microseconds[c.Microseconds.size() / 2], c.Microseconds.front());
    }
    CoUninitialize();
    return 0;
}
