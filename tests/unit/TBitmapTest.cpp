#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "runtime/Exception.h"

#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(Bitmap, SetSizeMakesAWhitePictureInTheRgb32Layout) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(bitmap.Height, 0);
    bitmap.SetSize(3, 2);
    EXPECT_EQ(bitmap.Width, 3);
    EXPECT_EQ(bitmap.Height, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.Bits()[i], 0xFFFFFFFFu);
    // Rows hold 0xAARRGGBB while GetPixel answers 0x00BBGGRR, so red and blue change places.
    // Outside the picture it gives 0xFFFFFFFF, which differs from white, 0x00FFFFFF.
    bitmap.ScanLine(1)[2] = 0xFF112233; // red 0x11, green 0x22, blue 0x33
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0x00332211u);
    EXPECT_EQ(bitmap.GetPixel(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.GetPixel(-1, 0), 0xFFFFFFFFu);
    bitmap.SetSize(3, 2);
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0x00FFFFFFu) << "SetSize whitens the picture again";
}

TEST(Bitmap, ThePictureTheSystemCannotHoldRaisesOutOfResources) {
    {
        // The limit is that of the context the bitmap was made in.
        tw::test::TestPlatform small([](tw::PlatformSettings &s) { s.BitmapPixelLimit = 16; });
        TBitmap bitmap;
        bitmap.SetSize(4, 4);
        try {
            bitmap.SetSize(413, 413);
            ADD_FAILURE() << "no error";
        } catch (const EOutOfResources &e) {
            EXPECT_EQ(e.Message, "Out of system resources");
        }
        EXPECT_EQ(bitmap.Width, 4) << "a failed SetSize keeps the old picture";
    }
    TBitmap bitmap;
    EXPECT_THROW(bitmap.SetSize(1 << 16, 1 << 16), EOutOfResources);
    bitmap.SetSize(413, 413);
    EXPECT_EQ(bitmap.Width, 413);
}

TEST(Bitmap, EveryDrawingOperationTellsTheViewer) {
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    bitmap.Canvas->FillRect(Rect(0, 0, 5, 5));
    bitmap.Canvas->TextOut(0, 0, "A");
    // Even an empty text sends a notice, which makes the third.
    bitmap.Canvas->TextOut(0, 0, "");
    EXPECT_EQ(changes, 3);
}

// A bitmap belongs to the context current where it is made: its canvas measures and draws text
// with that context's fonts, whichever context is current later.
TEST(Bitmap, DrawsTextWithTheContextItWasMadeIn) {
    tw::test::TestPlatform noFonts(tw::test::WithoutFonts());
    TBitmap without;
    tw::test::TestPlatform fonts;
    TBitmap with;
    EXPECT_GT(with.Canvas->TextWidth("Rotate"), 0);
    EXPECT_EQ(without.Canvas->TextWidth("Rotate"), 0) << "the bitmap made where no font was measured with the current context's fonts";
}

#ifndef NDEBUG
// Drawing on a bitmap once its context is gone, or from a thread other than its context's, is a
// programmer error: a debug build stops the program and says which.
TEST(BitmapDeathTest, TextOnABitmapWhoseContextIsGoneOrFromAnotherThreadStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::optional<TBitmap> bitmap;
            {
                tw::test::TestPlatform own;
                bitmap.emplace();
            }
            bitmap->Canvas->TextWidth("Rotate");
        },
        "after the context it was made in is taken down");
    TBitmap bitmap;
    EXPECT_DEATH(std::thread([&] { bitmap.Canvas->TextOut(0, 0, "Rotate"); }).join(), "from a thread other than");
}
#endif

} // namespace
