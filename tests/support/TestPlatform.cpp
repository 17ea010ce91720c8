#include "TestPlatform.h"

// On Windows the fonts are those of the tests' own Wine prefix (scripts/wine-run.sh), which GDI's
// font mapper finds itself, and the text path is the system's: what the tests look at inside
// ours is not there.
#ifndef _WIN32
#include "TestWorld.h"

#include "graphics/FaceCache.h"
#include "graphics/FontMatcher.h"
#include "graphics/GlyphCache.h"
#include "win32/FontHandleTable.h"
#include "win32/WinUser.h"

#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace tw::test {

namespace {

#ifndef _WIN32
// A configuration of its own: no font directories, no rules, no cache, only these files.
FontConfiguration Load(bool withFonts) {
    FcConfig *config = FcConfigCreate();
    if (config == nullptr) {
        std::fputs("tests: fontconfig cannot make a configuration\n", stderr);
        std::abort();
    }
    if (withFonts)
        for (const std::string &file : TestFontFiles())
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(file.c_str()))) {
                std::fprintf(stderr, "tests: the font file %s is missing (bash scripts/install-deps.sh test)\n", file.c_str());
                std::abort();
            }
    return AdoptFontConfiguration(config);
}
#endif

// The current context, or null before the first one: looked at without stopping the program.
PlatformContext *Current() { return PlatformContext::Current(); }

} // namespace

#ifndef _WIN32
FontConfiguration TestFonts() {
    static const FontConfiguration fonts = Load(true);
    return fonts;
}

FontConfiguration NoFonts() {
    static const FontConfiguration fonts = Load(false);
    return fonts;
}
#endif

PlatformSettings TestSettings() {
    PlatformSettings settings;
#ifndef _WIN32
    settings.Fonts = TestFonts();
#endif
    settings.AnsiCodePage = 950;
    settings.PixelsPerInch = 96;
    // The program's own name, so that a picture file written here is the program's byte for byte.
    settings.ProgramName = "Tiltwriter";
    return settings;
}

std::vector<COLORREF> TestPlatform::CurrentSystemColors() {
    std::vector<COLORREF> colors;
    if (Current() != nullptr)
        for (int index = 0; index <= COLOR_MENUBAR; ++index) colors.push_back(GetSysColor(index));
    return colors;
}

void TestPlatform::TakeOverSystemColors() {
    std::vector<int> indexes;
    for (int index = 0; index < static_cast<int>(enclosingColors_.size()); ++index) indexes.push_back(index);
    if (!indexes.empty()) SetSysColors(static_cast<int>(indexes.size()), indexes.data(), enclosingColors_.data());
}

} // namespace tw::test

#ifndef _WIN32
std::size_t LiveFontHandleCount() { return tw::Platform().FontHandles().Count(); }

void ClearGlyphCacheForTesting() { tw::Platform().Glyphs().Clear(); }

std::size_t FontFileOpenCountForTesting() { return tw::Platform().Faces().OpenCount(); }

std::string MatchedFamilyForTesting(const LOGFONTA &record) {
    tw::Face *face = tw::Platform().Matcher().MatchPrimary(record);
    return face == nullptr ? std::string() : face->Family();
}
#endif
