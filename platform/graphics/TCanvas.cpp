#include "TCanvas.h"

#include "TBitmap.h"
#include "PlatformContext.h"
#include "TextRenderer.h"
#include "../runtime/Translation.h"
#include "../win32/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <optional>

namespace {

// A coordinate or length of the canvas in pixels of a picture of that pixel ratio, rounded, so
// that rectangles which meet at ratio 1 still meet.
int ToPixels(long long value, double ratio) {
    if (ratio == 1) return static_cast<int>(value);
    const double scaled = std::round(double(value) * ratio);
    return static_cast<int>(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}
} // namespace

TCanvas::TCanvas(TBitmap &bitmap, tw::PlatformContext &context)
    : bitmap_(bitmap), context_(context), text_(context.Text()), font_(std::make_unique<TFont>()), brush_(std::make_unique<TBrush>()) {
    // Before anything is drawn with a new font: a press that no face can draw ends when it gives
    // the canvas its font, with the reason, before its fill, and leaves the picture as it was.
    font_->OnHandleGiven = [this](const LOGFONTA &record) { tw::TextRenderer::Prepare(Text(), record).OrRaise(); };
}

const tw::TextCaches &TCanvas::Text() const {
    context_.Check();
    return text_;
}

void TCanvas::FillRect(const TRect &rect) {
    if (brush_->GetStyle() == bsClear) return;
    const double ratio = bitmap_.GetPixelRatio();
    const int left = std::max(ToPixels(rect.Left, ratio), 0), top = std::max(ToPixels(rect.Top, ratio), 0);
    const int right = std::min(ToPixels(rect.Right, ratio), bitmap_.GetWidth());
    const int bottom = std::min(ToPixels(rect.Bottom, ratio), bitmap_.GetHeight());
    if (left < right && top < bottom) {
        const std::uint32_t pixel = tw::PixelOf(ColorToRGB(brush_->GetColor()));
        if (left == 0 && top == 0 && right == bitmap_.GetWidth() && bottom == bitmap_.GetHeight()) {
            // The whole picture is new: nothing drawn before shows any longer.
            bitmap_.Note() = TPictureNote();
            bitmap_.Note().Background = brush_->GetColor();
        }
        bitmap_.Fill(left, top, right, bottom, pixel);
    }
    bitmap_.Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString &text) {
    // Checked first: a canvas used out of its context's reach must not reach the floor below.
    const tw::TextCaches &caches = Text();
    std::optional<COLORREF> background;
    if (brush_->GetStyle() != bsClear) background = ColorToRGB(brush_->GetColor());
    const LOGFONTA record = font_->DrawingRecord();
    // At a pixel ratio above 1 the text is drawn from the outlines at the larger size, not
    // enlarged from the picture of the smaller one.
    const double ratio = bitmap_.GetPixelRatio();
    LOGFONTA scaled = record;
    scaled.lfHeight = ToPixels(record.lfHeight, ratio);
    scaled.lfWidth = ToPixels(record.lfWidth, ratio);
    tw::TextRenderer::Draw(caches, bitmap_, ToPixels(x, ratio), ToPixels(y, ratio), text, scaled, ColorToRGB(font_->GetColor()), background)
        .OrRaise();
    TPictureNote &note = bitmap_.Note();
    note.HasText = true;
    note.Text = text;
    note.Escapement = record.lfEscapement;
    note.TextColor = font_->GetColor();
    bitmap_.Changed();
}

int TCanvas::TextWidth(const AnsiString &text) {
    const tw::TextCaches &caches = Text();
    LOGFONTA record = font_->DrawingRecord();
    record.lfEscapement = record.lfOrientation = 0;
    return tw::TextRenderer::Width(caches, text, record);
}

int TCanvas::TextHeight(const AnsiString &) {
    const tw::TextCaches &caches = Text();
    return tw::TextRenderer::Height(caches, font_->DrawingRecord());
}

AnsiString TCanvas::Describe() const {
    const TPictureNote &note = bitmap_.Note();
    using tw::AnsiTr, tw::FormatText;
    if (!note.HasText) return AnsiTr(NothingDrawn);
    // The words of the colours are UTF-8; the description is in the ANSI code page, as the text is.
    auto words = [](TColor color) { return WideToAnsi(AnsiToWide(ColorToWords(color), CP_UTF8)); };
    if (note.Text.empty())
        return note.Background ? FormatText(AnsiTr("No text on %1"), {words(*note.Background)}) : AnsiTr("No text");
    // Escapements are tenths of a degree; whole degrees read without a fraction.
    const int tenths = note.Escapement;
    std::string degrees = std::to_string(tenths / 10);
    if (tenths % 10 != 0) degrees = (tenths < 0 && tenths / 10 == 0 ? "-" : "") + degrees + "." + std::to_string(std::abs(tenths % 10));
    // TRANSLATORS: what a screen reader says of the picture: the text, the angle, the text's colour
    // and the background colour in words ("旋轉字串, turned 45 degrees, black on white").
    if (note.Background)
        return FormatText(AnsiTr("%1, turned %2 degrees, %3 on %4"),
                          {note.Text, degrees, words(note.TextColor), words(*note.Background)});
    return FormatText(AnsiTr("%1, turned %2 degrees, %3"), {note.Text, degrees, words(note.TextColor)});
}
