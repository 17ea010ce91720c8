// Font handles on Windows are GDI's own: the record comes back through GetObjectA.
#include "WinGdi.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>

bool GetFontRecord(HFONT font, LOGFONTA &record) {
    // The type is asked first, so that a pen's or bitmap's handle is turned away before its record
    // is read.
    if (font == nullptr || GetObjectType(font) != OBJ_FONT) return false;
    return GetObjectA(font, sizeof(LOGFONTA), &record) == sizeof(LOGFONTA);
}

LOGFONTW WideFontRecord(const LOGFONTA &record, UINT codePage) {
    LOGFONTW wide{};
    wide.lfHeight = record.lfHeight;
    wide.lfWidth = record.lfWidth;
    wide.lfEscapement = record.lfEscapement;
    wide.lfOrientation = record.lfOrientation;
    wide.lfWeight = record.lfWeight;
    wide.lfItalic = record.lfItalic;
    wide.lfUnderline = record.lfUnderline;
    wide.lfStrikeOut = record.lfStrikeOut;
    wide.lfCharSet = record.lfCharSet;
    wide.lfOutPrecision = record.lfOutPrecision;
    wide.lfClipPrecision = record.lfClipPrecision;
    wide.lfQuality = record.lfQuality;
    wide.lfPitchAndFamily = record.lfPitchAndFamily;
    // strnlen stops at 32 bytes, so a name that fills the field without a terminator is not read
    // past its end.
    const std::u16string face = AnsiToWide(std::string_view(record.lfFaceName, strnlen(record.lfFaceName, LF_FACESIZE)), codePage);
    // At most 31 units are copied into the zeroed record, so the wide name keeps its terminator; a
    // longer one is cut.
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, wide.lfFaceName);
    return wide;
}
