#pragma once

#include "graphics/PlatformContext.h"
#include "win32/WinGdi.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {

// The test font files (TestFontFiles) and nothing else, so that what the tests see does not depend
// on what else the machine has installed. Loaded once per test process.
FontConfiguration TestFonts();
// A configuration without a single font: no face matches any record.
FontConfiguration NoFonts();

// The settings tests start from: the test fonts, code page 950, 96 pixels per inch, the program's
// bitmap limit and name.
PlatformSettings TestSettings();

// A platform context of a test's own, current for the object's life: the test settings as
// `change` leaves them. It takes over the current context's system colours, which the desktop's
// palette set. The controls' context (the error reporter, the message box) is not the drawing
// core's: one made before stays current across it (TestControls makes one).
//     tw::test::TestPlatform utf8([](PlatformSettings &s) { s.AnsiCodePage = CP_UTF8; });
class TestPlatform {
public:
    TestPlatform() : TestPlatform([](PlatformSettings &) {}) {}
    template <class Change>
    explicit TestPlatform(Change change) : context_(Adjusted(std::move(change))) {
        TakeOverSystemColors();
    }

    PlatformContext &Context() { return context_; }

private:
    template <class Change>
    PlatformSettings Adjusted(Change change) {
        enclosingColors_ = CurrentSystemColors();
        PlatformSettings settings = TestSettings();
        change(settings);
        return settings;
    }
    static std::vector<COLORREF> CurrentSystemColors();
    void TakeOverSystemColors();

    std::vector<COLORREF> enclosingColors_; // by index, 0..30; empty without an enclosing context
    PlatformContext context_;
};

// Changes for TestPlatform, one setting each: TestPlatform utf8(WithCodePage(CP_UTF8));
inline auto WithCodePage(UINT codePage) {
    return [codePage](PlatformSettings &s) { s.AnsiCodePage = codePage; };
}
inline auto WithPixelsPerInch(int pixelsPerInch) {
    return [pixelsPerInch](PlatformSettings &s) { s.PixelsPerInch = pixelsPerInch; };
}
// No face matches any record: giving a canvas font a handle and TextOut raise an Exception that
// says so, and text measures 0.
inline auto WithoutFonts() {
    return [](PlatformSettings &s) { s.Fonts = NoFonts(); };
}
// Every bitmap picture of a pixel or more is refused with EOutOfResources.
inline auto WithoutBitmapMemory() {
    return [](PlatformSettings &s) { s.BitmapPixelLimit = 0; };
}
// Images take their windows to have the device pixel ratio `ratio` returns whenever asked.
inline auto WithDevicePixelRatio(std::function<double()> ratio) {
    return [ratio = std::move(ratio)](PlatformSettings &s) { s.DevicePixelRatio = ratio; };
}

} // namespace tw::test

// What the tests look at inside the text path of the current context.

// How many font handles are alive: what tests count to catch a leak.
std::size_t LiveFontHandleCount();
// Forgets every rendered glyph, so the next text is rendered afresh; faces stay open.
void ClearGlyphCacheForTesting();
// How many times a font file has been opened.
std::size_t FontFileOpenCountForTesting();
// The family name of the face the record's text is drawn in (its primary face); empty when none.
std::string MatchedFamilyForTesting(const LOGFONTA &record);
