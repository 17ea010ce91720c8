/*
 * Keeps a font's description and its GDI handle in step, in both directions. Attribute setters
 * store a value and go through Changed, which drops a handle that no longer fits; the next
 * GetHandle builds a new one. SetHandle works the other way and fills the description from the
 * handle it is given. Heights are stored in pixels, and point sizes are computed from them on
 * demand.
 */
#include "TFont.h"

#include "../win32/WinBase.h"
#include "Screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr int DefaultSize = 8;
const char *const DefaultName = "MS Sans Serif";

// -(number × numerator ÷ denominator), rounded, without overflowing at the edge of the range.
int NegatedMulDiv(int number, int numerator, int denominator) {
    // MulDiv rounds to the nearest integer through a 64-bit product. 8 points at 96 pixels per
    // inch are 10.67, so the height is -11; back again, -11 × 72 ÷ 96 is -8.25, so the size reads
    // 8.
    const int value = MulDiv(number, numerator, denominator);
    // INT32_MIN has no positive counterpart in an int, so its negation would overflow.
    return value == INT32_MIN ? INT32_MAX : -value;
}
} // namespace

TFont::TFont()
    : name_(DefaultName), style_(), charset_(DEFAULT_CHARSET), pitch_(fpDefault), color_(clWindowText),
      pixelsPerInch_(ScreenPixelsPerInch()) {
    // Needs pixelsPerInch_, which the initialiser list has set by now.
    height_ = NegatedMulDiv(DefaultSize, pixelsPerInch_, 72);
}

TFont::~TFont() = default;

void TFont::Assign(const TFont &source) {
    // Without this, assigning a font to itself would drop its handle, and with it an escapement
    // that the description cannot hold.
    if (&source == this) return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    charset_ = source.charset_;
    pitch_ = source.pitch_;
    pixelsPerInch_ = source.pixelsPerInch_;
    color_ = source.color_;
    // One call after all the fields are copied, so OnChange sees the complete new font.
    Changed(true);
}

AnsiString TFont::GetName() const { return name_; }
void TFont::SetName(const AnsiString &value) {
    name_ = value;
    Changed(true);
}

int TFont::GetSize() const { return NegatedMulDiv(height_, 72, pixelsPerInch_); }
void TFont::SetSize(int value) {
    height_ = NegatedMulDiv(value, pixelsPerInch_, 72);
    Changed(true);
}

int TFont::GetHeight() const { return height_; }
void TFont::SetHeight(int value) {
    height_ = value;
    Changed(true);
}

TFontStyles TFont::GetStyle() const { return style_; }
void TFont::SetStyle(const TFontStyles &value) {
    style_ = value;
    Changed(true);
}

TFontCharset TFont::GetCharset() const { return charset_; }
void TFont::SetCharset(TFontCharset value) {
    charset_ = value;
    Changed(true);
}

TFontPitch TFont::GetPitch() const { return pitch_; }
void TFont::SetPitch(TFontPitch value) {
    pitch_ = value;
    Changed(true);
}

TColor TFont::GetColor() const { return color_; }
void TFont::SetColor(TColor value) {
    color_ = value;
    // A LOGFONT carries no colour, so the handle still fits.
    Changed(false);
}

HFONT TFont::GetHandle() {
    if (!handle_) {
        const LOGFONTA record = Describe();
        handle_.Reset(CreateFontIndirectA(&record));
    }
    return handle_.Get();
}

void TFont::SetHandle(HFONT value) {
    // The fields below are written directly, not through the setters: those call Changed(true),
    // which would drop the handle just given. A null value leaves the description alone, and the
    // next GetHandle builds from it.
    handle_.Reset(value);
    // The description follows the handle's record; the handle itself stays.
    LOGFONTA record;
    if (value != nullptr && GetFontRecord(value, record)) {
        // The length is bounded because a face name that fills the array may have no terminator.
        const std::size_t length = strnlen(record.lfFaceName, LF_FACESIZE);
        name_.assign(record.lfFaceName, length);
        height_ = record.lfHeight;
        TFontStyles style;
        // Weights are reduced to bold or not: 600 counts as normal here, though DrawingRecord
        // still reports 600 while the handle is held.
        if (record.lfWeight >= FW_BOLD) style << fsBold;
        if (record.lfItalic) style << fsItalic;
        if (record.lfUnderline) style << fsUnderline;
        if (record.lfStrikeOut) style << fsStrikeOut;
        style_ = style;
        charset_ = record.lfCharSet;
        // The low two bits hold the pitch; the family bits above them are not kept.
        switch (record.lfPitchAndFamily & 0x03) {
        case FIXED_PITCH: pitch_ = fpFixed; break;
        case VARIABLE_PITCH: pitch_ = fpVariable; break;
        default: pitch_ = fpDefault; break;
        }
    }
    if (OnChange) OnChange();
    if (OnHandleGiven && value != nullptr && GetFontRecord(value, record)) OnHandleGiven(record);
}

int TFont::GetPixelsPerInch() const { return pixelsPerInch_; }
void TFont::SetPixelsPerInch(int value) {
    // Zero or less is ignored, since GetSize divides by this. The pixel height stays, so the
    // handle still fits but the size reads differently: height -11 is 8 points at 96 and 4 at 192.
    if (value > 0) pixelsPerInch_ = value;
}

LOGFONTA TFont::Describe() const {
    LOGFONTA record{};
    record.lfHeight = height_;
    record.lfWidth = 0;
    record.lfEscapement = 0;
    record.lfOrientation = 0;
    record.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    record.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
    record.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
    record.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
    record.lfCharSet = charset_;
    record.lfOutPrecision = OUT_DEFAULT_PRECIS;
    record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    record.lfQuality = DEFAULT_QUALITY;
    switch (pitch_) {
    case fpFixed: record.lfPitchAndFamily = FIXED_PITCH; break;
    case fpVariable: record.lfPitchAndFamily = VARIABLE_PITCH; break;
    default: record.lfPitchAndFamily = DEFAULT_PITCH; break;
    }
    // Leaves room for the terminator, which the zeroed record already supplies; a 40-character
    // name keeps its first 31.
    const std::size_t length = std::min<std::size_t>(name_.size(), LF_FACESIZE - 1);
    std::memcpy(record.lfFaceName, name_.data(), length);
    return record;
}

LOGFONTA TFont::DrawingRecord() const {
    LOGFONTA record;
    // Prefers the handle's own record because it can carry an escapement or width that Describe
    // sets to 0.
    if (handle_ && GetFontRecord(handle_.Get(), record)) return record;
    return Describe();
}

void TFont::Changed(bool descriptionChanged) {
    // Comes before OnChange, so a listener that reads the handle gets one made from the new
    // description.
    if (descriptionChanged) handle_.Reset();
    if (OnChange) OnChange();
}
