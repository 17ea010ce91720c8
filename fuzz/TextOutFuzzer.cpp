// Drives TextOut with arbitrary bytes, angles, colours, heights, positions and background modes
// on a small bitmap. Any crash, hang, leak or undefined behaviour is a finding.

#include "graphics/DrawPress.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "TestPlatform.h"
#include "win32/CodePage.h"
#include "win32/WinGdi.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>

namespace {

// Faces the program and its tests ask for: the Kai name in code page 950, an installed TrueType
// face, a face that exists only as Type 1 and CFF, one that does not exist, and no name at all.
const AnsiString FaceNames[] = {tw::KaiFaceName, "DejaVu Sans", "Nimbus Sans", "No Such Face", ""};
const BYTE Precisions[] = {OUT_TT_ONLY_PRECIS, OUT_DEFAULT_PRECIS};
const UINT CodePages[] = {950, CP_UTF8, 1252};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(0, 48);
    const int height = input.ConsumeIntegralInRange(0, 48);
    const auto escapement = input.ConsumeIntegral<std::int32_t>();
    const auto textColor = static_cast<TColor>(input.ConsumeIntegral<std::int32_t>());
    const auto brushColor = static_cast<TColor>(input.ConsumeIntegral<std::int32_t>());
    const bool clear = input.ConsumeBool();
    // Anywhere in int's range, near the surface as often as far from it.
    const bool near = input.ConsumeBool();
    const int x = near ? input.ConsumeIntegralInRange(-100, 100) : input.ConsumeIntegral<int>();
    const int y = near ? input.ConsumeIntegralInRange(-100, 100) : input.ConsumeIntegral<int>();
    const int fontHeight = input.ConsumeIntegralInRange(-80, 80);
    const AnsiString &face = FaceNames[input.ConsumeIntegralInRange<std::size_t>(0, std::size(FaceNames) - 1)];
    const BYTE precision = Precisions[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Precisions) - 1)];
    const UINT codePage = CodePages[input.ConsumeIntegralInRange<std::size_t>(0, std::size(CodePages) - 1)];
    const std::string text = input.ConsumeRemainingBytesAsString();

    tw::test::TestPlatform platform(tw::test::WithCodePage(codePage));
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    tw::PressInput press;
    press.Text = text;
    press.Escapement = escapement;
    press.Color = textColor;
    press.Background = brushColor;
    press.Face = face;
    press.Height = fontHeight;
    press.OutPrecision = precision;
    press.Ground = clear ? tw::PressGround::Transparent : tw::PressGround::Opaque;
    press.At = TPoint{x, y};
    tw::DrawPress(bitmap, press);
    TCanvas *canvas = bitmap.Canvas;
    canvas->TextWidth(text);
    canvas->TextHeight(text);
    return 0;
}
