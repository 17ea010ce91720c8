// Text on Windows: GDI draws it. The record becomes a font of GDI's, which the system's font mapper
// matches to a face; TextOutW draws the text, converted from the platform's code page, turned by
// the record's escapement about the top-left corner of its cell.
//
// The face name is converted from the platform's code page (950) too: CreateFontIndirectA would
// read the record's Big5 name in the system's ANSI code page, so that on a Windows of another
// language 標楷體 became a name no face has. The font drawn with is made with CreateFontIndirectW
// from the same record, field for field, with the name as the program meant it.
#include "../TextRenderer.h"

#include "../../win32/CodePage.h"
#include "../../win32/WinGdi.h"
#include "../TBitmap.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cstring>
#include <string>

namespace tw {

namespace {

// A GDI font made from a record, selected into a device context for as long as it lives; none
// when the system has no room for another font.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTA &record) : dc_(dc), font_(Create(record)) {
        if (font_ != nullptr) previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        if (font_ == nullptr) return;
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    bool Made() const { return font_ != nullptr; }
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;

    // The metrics of the face the mapper chose; false when it chose none.
    bool Metrics(TEXTMETRICW &metrics) const { return GetTextMetricsW(dc_, &metrics) != 0; }

private:
    static HFONT Create(const LOGFONTA &record) {
        const LOGFONTW wide = WideFontRecord(record);
        return CreateFontIndirectW(&wide);
    }

    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};

// A memory device context for measuring, when no picture is at hand; null when the system has
// no room for one.
class MeasuringContext {
public:
    MeasuringContext() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MeasuringContext() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    MeasuringContext(const MeasuringContext &) = delete;
    MeasuringContext &operator=(const MeasuringContext &) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Whether the face the mapper chose for the record may draw it: any face at all, and a TrueType
// one where the record asks for TrueType only.
bool Drawable(const SelectedFont &font, const LOGFONTA &record) {
    if (!font.Made()) return false;
    TEXTMETRICW metrics{};
    if (!font.Metrics(metrics)) return false;
    if (record.lfOutPrecision == OUT_TT_ONLY_PRECIS) return (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    return true;
}

// What a press that no face can draw says: the face asked for, and that a font is missing.
Status NoFace(const LOGFONTA &record) {
    const std::string kind = record.lfOutPrecision == OUT_TT_ONLY_PRECIS ? "TrueType " : "";
    return Status::Failed(Fault::NoFace, NoFaceMessage(record) + ". Install a " + kind + "font in Windows' Fonts folder.");
}

Status OutOfResources() { return Status::Failed(Fault::OutOfResources); }

std::wstring WideOf(std::string_view text) {
    const std::u16string wide = AnsiToWide(text);
    return {wide.begin(), wide.end()};
}

int Count(const std::wstring &text) { return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size()); }

} // namespace

Status TextRenderer::Prepare(const TextCaches &, const LOGFONTA &record) {
    MeasuringContext dc;
    if (dc.Get() == nullptr) return OutOfResources();
    SelectedFont font(dc.Get(), record);
    if (!font.Made()) return OutOfResources();
    if (!Drawable(font, record)) return NoFace(record);
    return {};
}

Status TextRenderer::Draw(const TextCaches &, TBitmap &bitmap, int x, int y, std::string_view text, const LOGFONTA &record, COLORREF color,
                          std::optional<COLORREF> background) {
    HDC dc = bitmap.DeviceContext();
    if (dc == nullptr) return {};
    SelectedFont font(dc, record);
    if (!font.Made()) return OutOfResources();
    if (!text.empty() && !Drawable(font, record)) return NoFace(record);
    const std::wstring wide = WideOf(text);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, color & 0x00FFFFFFu);
    if (background) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, *background & 0x00FFFFFFu);
    } else {
        SetBkMode(dc, TRANSPARENT);
    }
    TextOutW(dc, x, y, wide.c_str(), Count(wide));
    GdiFlush();
    return {};
}

int TextRenderer::Width(const TextCaches &, std::string_view text, const LOGFONTA &record) {
    MeasuringContext dc;
    if (dc.Get() == nullptr) return 0;
    SelectedFont font(dc.Get(), record);
    if (!Drawable(font, record)) return 0;
    const std::wstring wide = WideOf(text);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.Get(), wide.c_str(), Count(wide), &size)) return 0;
    return size.cx;
}

int TextRenderer::Height(const TextCaches &, const LOGFONTA &record) {
    MeasuringContext dc;
    if (dc.Get() == nullptr) return 0;
    SelectedFont font(dc.Get(), record);
    TEXTMETRICW metrics{};
    if (!Drawable(font, record) || !font.Metrics(metrics)) return 0;
    return metrics.tmHeight;
}

std::string TextRenderer::FaceName(const LOGFONTA &record) {
    MeasuringContext dc;
    if (dc.Get() == nullptr) return {};
    SelectedFont font(dc.Get(), record);
    if (!Drawable(font, record)) return {};
    wchar_t face[LF_FACESIZE]{};
    const int length = GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    if (length <= 0) return {};
    return WideToAnsi(std::u16string(face, face + std::wcslen(face)), CP_UTF8);
}

} // namespace tw
