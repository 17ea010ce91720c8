/*
 * Turns one request into a PNG in memory, together with the name of the face that drew it. The
 * request's values, with defaults for those it leaves out, go into one press on a reused surface;
 * the font record that comes back tells which face was chosen, and the surface's text chunks are
 * then adjusted to the request before encoding. The surface and the remembered font answers carry
 * over from picture to picture.
 */
#include "PictureRender.h"

#include "graphics/DrawPress.h"
#ifndef _WIN32
#include "graphics/FaceCache.h"
#include "graphics/FontMatcher.h"
#endif
#include "graphics/PictureFile.h"
#include "win32/CodePage.h"
#include "graphics/PlatformContext.h"
#include "win32/WinGdi.h"

#ifdef _WIN32
#include "graphics/TextRenderer.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>

namespace tw {

#ifndef _WIN32
// Whether fontconfig lists the face of that file and index under the family: the name a user
// gives may be any of a face's names, in any language.
bool PictureDrawer::HasFamily(const std::string &family, const std::string &file, int index) {
    FcConfig *config = Platform().Settings().Fonts.get();
    // Every failure here answers false, which the caller turns into "substituted".
    if (config == nullptr) return false;
    const FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    // The listed patterns carry just the properties named here, the two the loop reads. The cast
    // makes the end marker a pointer, which a variadic call needs.
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char *>(nullptr));
    if (objects == nullptr) return false;
    const FcFontSetPtr listed(FcFontList(config, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    for (int i = 0; listed && i < listed->nfont; ++i) {
        FcChar8 *path = nullptr;
        int at = 0;
        if (FcPatternGetString(listed->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        FcPatternGetInteger(listed->fonts[i], FC_INDEX, 0, &at);
        // The index tells apart the faces of one collection file, so the path alone is not enough;
        // a pattern without an index counts as 0.
        if (file == reinterpret_cast<const char *>(path) && at == index) return true;
    }
    return false;
}

#endif

DrawnPicture PictureDrawer::Draw(const PictureRequest &request) {
    const int side = SurfaceSide * request.Scale;
    if (surface_.GetWidth() != side) surface_.SetSize(side, side);
    surface_.SetPixelRatio(request.Scale);
    PressInput press;
    press.Text = request.Text.value_or(AnsiString());
    press.Escapement = request.Escapement.value_or(0);
    press.Color = request.Color.Value;
    press.Background = request.Background.Value;
    // The request's name is UTF-8, so it goes through UTF-16 to reach the drawing core's code
    // page.
    if (request.Font) press.Face = WideToAnsi(AnsiToWide(*request.Font, CP_UTF8));
    press.PointSize = request.PointSize.value_or(PressPointSize);
    // The image's size in the window's units: the canvas scales it to the picture's pixels.
    const LOGFONTA record = DrawPress(surface_, press);

    DrawnPicture drawn;
#ifdef _WIN32
    // The face GDI's font mapper chose; a family asked for and not found there is substituted.
    drawn.Face = TextRenderer::FaceName(record);
    // The comparison ignores case: "arial" answered by "Arial" is no substitute.
    if (request.Font && !drawn.Face.empty())
        drawn.FaceIsSubstitute = CompareStringOrdinal(reinterpret_cast<const wchar_t *>(AnsiToWide(drawn.Face, CP_UTF8).c_str()), -1,
                                                      reinterpret_cast<const wchar_t *>(AnsiToWide(*request.Font, CP_UTF8).c_str()), -1,
                                                      TRUE) != CSTR_EQUAL;
#else
    if (const Face *primary = Platform().Matcher().MatchPrimary(record)) {
        drawn.Face = primary->Family();
        if (request.Font) {
            auto known = substituted_.find(*request.Font);
            // Fontconfig is asked once per family as spelled; later pictures reuse the answer.
            if (known == substituted_.end())
                known = substituted_.emplace(*request.Font, !HasFamily(*request.Font, primary->File(), primary->Index())).first;
            drawn.FaceIsSubstitute = known->second;
        }
    }

#endif
    std::vector<PngText> texts = DescribePicture(surface_);
    for (PngText &text : texts) {
        if (text.Key == "Font Color") text.Value = request.Color.AsGiven;
        if (text.Key == "Background Color") text.Value = request.Background.AsGiven;
    }
    if (request.Font || request.PointSize) {
        // Before the closing "Software" chunk.
        auto at = std::find_if(texts.begin(), texts.end(), [](const PngText &t) { return t.Key == "Software"; });
        // Inserting may move the vector's storage, so the returned iterator is used next. The
        // order becomes Font, Font Size, Software.
        at = texts.insert(at, {"Font", drawn.Face});
        texts.insert(at + 1, {"Font Size", std::to_string(request.PointSize.value_or(PressPointSize))});
    }
    drawn.Png = EncodePng(surface_, texts).Value();
    return drawn;
}

} // namespace tw
