// What a picture file says about the press that drew it, the same on every system.
#include "PictureFile.h"

#include "../win32/CodePage.h"
#include "PlatformContext.h"
#include "TBitmap.h"

#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {

std::string ColorText(TColor color) {
    if (auto ident = ColorToIdent(color)) return std::string(*ident);
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

std::string AngleText(int escapement) {
    // A press sets whole degrees; anything finer is written with its tenth.
    char text[24];
    if (escapement % 10 == 0)
        std::snprintf(text, sizeof text, "%d", escapement / 10);
    else
        std::snprintf(text, sizeof text, "%s%d.%d", escapement < 0 ? "-" : "", std::abs(escapement / 10),
                      std::abs(escapement % 10));
    return text;
}

} // namespace

std::vector<PngText> DescribePicture(const TBitmap &picture) {
    const TPictureNote &note = picture.Note();
    std::vector<PngText> texts;
    if (note.HasText) {
        // A text chunk ends at its first NUL: one in the string stands there as U+FFFD, so that
        // the chunk holds all of what the picture shows.
        std::string text = WideToAnsi(AnsiToWide(note.Text), CP_UTF8);
        for (std::size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', nul))
            text.replace(nul, 1, "\xEF\xBF\xBD");
        texts.push_back({"String", std::move(text)});
        texts.push_back({"Angle", AngleText(note.Escapement)});
        texts.push_back({"Font Color", ColorText(note.TextColor)});
    }
    if (note.Background) texts.push_back({"Background Color", ColorText(*note.Background)});
    texts.push_back({"Software", Platform().ProgramName()});
    return texts;
}

Result<std::vector<unsigned char>> EncodePicture(const TBitmap &picture) { return EncodePng(picture, DescribePicture(picture)); }

} // namespace tw
