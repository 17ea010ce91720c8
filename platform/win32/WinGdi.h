#pragma once

#ifdef _WIN32
#include "WindowsApi.h"
#else
#include "WinTypes.h"

#include <cstddef>

// The logical font record, field for field as Win32 lays it out: five LONGs, eight BYTEs and a
// 32-byte face name, 60 bytes in all.
constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA must keep the Win32 layout");
static_assert(offsetof(LOGFONTA, lfFaceName) == 28, "LOGFONTA must keep the Win32 layout");

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE CHINESEBIG5_CHARSET = 136;

// Output precisions.
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;

// Clip precisions.
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;

// Qualities.
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;

// Pitches (low two bits of lfPitchAndFamily) and families (high four bits).
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Device capabilities.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Font handles. CreateFontIndirectA records the description and returns a new handle (null for a
// null record); GetObjectA copies min(c, 60) bytes of that description to pv and returns the count,
// or 0 and copies nothing for an unknown handle (a null pv returns the size the record needs);
// DeleteObject frees the handle and returns nonzero, or 0 for an unknown handle.
HFONT CreateFontIndirectA(const LOGFONTA *lplf);
int GetObjectA(HGDIOBJ h, int c, LPVOID pv);
BOOL DeleteObject(HGDIOBJ ho);
#endif

// The record a live font handle was made from, for the text renderer; false for an unknown handle.
bool GetFontRecord(HFONT font, LOGFONTA &record);

#ifdef _WIN32
// The record as CreateFontIndirectW takes it: every field as it is, the face name converted from
// the code page (CP_ACP: the platform's ANSI code page, 950 in the program) rather than from the
// system's, which CreateFontIndirectA would read it in.
LOGFONTW WideFontRecord(const LOGFONTA &record, UINT codePage = CP_ACP);
#endif

namespace tw {

// One font handle and the duty to delete it: DeleteObject runs when the owner goes, or takes
// another handle. Moved, never copied, so that exactly one owner deletes each handle.
class FontHandle {
public:
    FontHandle() = default;
    explicit FontHandle(HFONT handle) : handle_(handle) {}
    ~FontHandle() { Reset(); }
    FontHandle(FontHandle &&other) noexcept : handle_(other.Release()) {}
    FontHandle &operator=(FontHandle &&other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    FontHandle(const FontHandle &) = delete;
    FontHandle &operator=(const FontHandle &) = delete;

    HFONT Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Takes `handle` in place of the one held, which is deleted unless it is the same handle.
    void Reset(HFONT handle = nullptr) {
        if (handle_ != nullptr && handle_ != handle) DeleteObject(handle_);
        handle_ = handle;
    }
    // Gives the handle up without deleting it.
    HFONT Release() {
        HFONT handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    HFONT handle_ = nullptr;
};

} // namespace tw
