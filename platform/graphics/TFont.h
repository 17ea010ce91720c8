#pragma once

#include "../runtime/AnsiString.h"
#include "../runtime/Property.h"
#include "../win32/WinGdi.h"
#include "TColor.h"

#include <functional>

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles, as a bit mask.
class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) bits_ |= s;
    }
    bool Contains(TFontStyle s) const { return (bits_ & s) != 0; }
    bool Empty() const { return bits_ == 0; }
    TFontStyles &operator<<(TFontStyle s) { bits_ |= s; return *this; }
    TFontStyles &operator>>(TFontStyle s) { bits_ &= ~unsigned(s); return *this; }
    bool operator==(const TFontStyles &) const = default;

private:
    unsigned bits_ = 0;
};

enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = BYTE;

// A font description (face, height, style, character set, pitch, colour) and the font handle made
// from it. Reading Handle makes a handle from the description when the font holds none (escapement
// 0, default precisions and quality) and keeps it. Writing Handle gives the font a handle it owns
// from then on: the description follows the handle's record, and the handle is deleted when an
// attribute other than Color is next written, when another handle is given, or with the font.
// Whoever draws with the font (a canvas) hears of each handle given through OnHandleGiven, after
// OnChange; what it raises there passes on to the writer of Handle, and the font keeps the handle.
class TFont {
public:
    TFont();
    ~TFont();
    TFont(const TFont &) = delete;
    TFont &operator=(const TFont &) = delete;

    // Copies the description and colour of another font (not its handle).
    void Assign(const TFont &source);

    AnsiString GetName() const;
    void SetName(const AnsiString &value);
    int GetSize() const;     // points: -Height * 72 / PixelsPerInch, to the nearest integer
    void SetSize(int value); // Height = -(value * PixelsPerInch / 72), to the nearest integer
    int GetHeight() const;   // pixels; negative: the em height, positive: the cell height
    void SetHeight(int value);
    TFontStyles GetStyle() const;
    void SetStyle(const TFontStyles &value);
    TFontCharset GetCharset() const;
    void SetCharset(TFontCharset value);
    TFontPitch GetPitch() const;
    void SetPitch(TFontPitch value);
    TColor GetColor() const;
    void SetColor(TColor value);
    HFONT GetHandle();
    void SetHandle(HFONT value);
    int GetPixelsPerInch() const;
    void SetPixelsPerInch(int value);

    // The record a handle made from the description now would carry.
    LOGFONTA Describe() const;
    // The record text is drawn with: the held handle's, or Describe() while the font holds none
    // (reading it makes no handle).
    LOGFONTA DrawingRecord() const;

    Property<&TFont::GetName, &TFont::SetName> Name{this};
    Property<&TFont::GetSize, &TFont::SetSize> Size{this};
    Property<&TFont::GetHeight, &TFont::SetHeight> Height{this};
    Property<&TFont::GetStyle, &TFont::SetStyle> Style{this};
    Property<&TFont::GetCharset, &TFont::SetCharset> Charset{this};
    Property<&TFont::GetPitch, &TFont::SetPitch> Pitch{this};
    Property<&TFont::GetColor, &TFont::SetColor> Color{this};
    Property<&TFont::GetHandle, &TFont::SetHandle> Handle{this};
    Property<&TFont::GetPixelsPerInch, &TFont::SetPixelsPerInch> PixelsPerInch{this};

    // Called after every change of the description or colour.
    std::function<void()> OnChange;
    // Called when Handle is written, with the record of the handle given.
    std::function<void(const LOGFONTA &record)> OnHandleGiven;

private:
    void Changed(bool descriptionChanged);

    AnsiString name_;
    int height_;
    TFontStyles style_;
    TFontCharset charset_;
    TFontPitch pitch_;
    TColor color_;
    int pixelsPerInch_;
    tw::FontHandle handle_;
};
