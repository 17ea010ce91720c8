/*
 * Follows a font from its description to its system handle and back. Attributes make up the
 * description, and reading Handle creates a handle from it that is kept until an attribute is
 * written. Writing Handle goes the other way: the font takes ownership and reads its attributes
 * from the handle's record. The tests watch this through the count of live handles and through
 * GetFontRecord, which fails for a deleted handle.
 */
#include "graphics/Screen.h"
#include "graphics/TFont.h"
#include "win32/WinGdi.h"

#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using tw::test::TestPlatform;
using tw::test::WithPixelsPerInch;

class Font : public ::testing::Test {};

TEST_F(Font, DefaultsFollowTheScreensPixelsPerInch) {
    struct {
        // Eight points give 8 * 96 / 72 = 10.67, rounded to 11, then 13.33 to 13 and exactly 16.
        // The sign is negative because the size measures the em.
        int ppi, height;
    } const cases[] = {{96, -11}, {120, -13}, {144, -16}};
    for (const auto &c : cases) {
        // The platform has to exist before the font, which takes its pixels per inch from the
        // screen.
        TestPlatform screen(WithPixelsPerInch(c.ppi));
        TFont font;
        EXPECT_EQ(font.PixelsPerInch, c.ppi);
        EXPECT_EQ(font.Name(), "MS Sans Serif");
        EXPECT_EQ(font.Size, 8) << c.ppi;
        EXPECT_EQ(font.Height, c.height) << c.ppi;
        EXPECT_TRUE(font.Style().Empty());
        EXPECT_EQ(font.Charset, DEFAULT_CHARSET);
        EXPECT_EQ(font.Pitch, fpDefault);
        EXPECT_EQ(font.Color, clWindowText);
    }
}

TEST_F(Font, SizeAndHeightAreTiedByPixelsPerInch) {
    struct {
        int ppi, size, height;
    } const cases[] = {{96, 24, -32}, {120, 24, -40}, {144, 24, -48}, {96, 8, -11}, {96, -15, 20}};
    for (const auto &c : cases) {
        TestPlatform screen(WithPixelsPerInch(c.ppi));
        TFont font;
        font.Size = c.size;
        EXPECT_EQ(font.Height, c.height) << c.ppi << " " << c.size;
        // The size survives rounding: a height of -11 at 96 pixels per inch is 8.25 points and
        // reads back as 8.
        EXPECT_EQ(font.Size, c.size);
    }
}

TEST_F(Font, HandleIsMadeFromTheDescriptionWithEscapementZeroAndDefaultPrecisions) {
    TFont font;
    font.Size = 24;
    font.Name = "\xBC\xD0\xB7\xA2\xC5\xE9";
    font.Style = TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut};
    font.Pitch = fpFixed;
    font.Charset = CHINESEBIG5_CHARSET;
    HFONT handle = font.Handle;
    EXPECT_EQ(font.Handle, handle) << "the handle is kept";
    LOGFONTA lf;
    // The fill pattern exposes any byte of the record that is not written, such as those behind
    // the face name.
    std::memset(&lf, 0xCD, sizeof lf);
    ASSERT_EQ(GetObjectA(handle, sizeof lf, &lf), 60);
    EXPECT_EQ(lf.lfHeight, -32);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfCharSet, CHINESEBIG5_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH);
    // The array is padded with zeros to its full length, so the comparison also demands zeros
    // after the six name bytes.
    const char expectedFace[LF_FACESIZE] = "\xBC\xD0\xB7\xA2\xC5\xE9";
    EXPECT_EQ(std::memcmp(lf.lfFaceName, expectedFace, LF_FACESIZE), 0);
}

TEST_F(Font, ALongFaceNameIsCutTo31Bytes) {
    TFont font;
    // A face name field of 32 bytes leaves 31 for the name and one for the closing zero.
    font.Name = std::string(40, 'A');
    const LOGFONTA lf = font.Describe();
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'A'));
    EXPECT_EQ(lf.lfFaceName[31], '\0');
}

TEST_F(Font, WritingAnAttributeLetsTheHandleGoButColourDoesNot) {
    const struct {
        const char *name;
        std::function<void(TFont &)> write;
        bool letsGo;
    } cases[] = {
        {"Size", [](TFont &f) { f.Size = f.Size; }, true},
        {"Name", [](TFont &f) { f.Name = f.Name(); }, true},
        {"Height", [](TFont &f) { f.Height = f.Height; }, true},
        {"Style", [](TFont &f) { f.Style = f.Style(); }, true},
        {"Charset", [](TFont &f) { f.Charset = f.Charset; }, true},
        {"Pitch", [](TFont &f) { f.Pitch = f.Pitch; }, true},
        {"Color", [](TFont &f) { f.Color = clRed; }, false},
    };
    for (const auto &c : cases) {
        const std::size_t before = LiveFontHandleCount();
        TFont font;
        HFONT handle = font.Handle;
        // Reading Handle is what creates it; the count stays at the baseline until then.
        ASSERT_EQ(LiveFontHandleCount(), before + 1);
        c.write(font);
        LOGFONTA lf;
        EXPECT_EQ(GetFontRecord(handle, lf), !c.letsGo) << c.name;
        // Dropping a handle does not make a new one at once, so the count falls back to the
        // baseline.
        EXPECT_EQ(LiveFontHandleCount(), before + (c.letsGo ? 0 : 1)) << c.name;
    }
}

TEST_F(Font, WritingHandleHandsOwnershipToTheFont) {
    const std::size_t before = LiveFontHandleCount();
    {
        TFont font;
        font.Color = clRed;
        HFONT first = font.Handle;
        LOGFONTA lf;
        // Starting from the font's own record leaves the remaining fields valid while some are
        // replaced.
        GetObjectA(first, sizeof lf, &lf);
        lf.lfHeight = -40;
        // An angle of 90 degrees, in tenths. The font has no attribute for it, so it lives on in
        // the given record alone.
        lf.lfEscapement = lf.lfOrientation = 900;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        HFONT second = CreateFontIndirectA(&lf);
        font.Handle = second;
        EXPECT_EQ(font.Handle, second);
        LOGFONTA check;
        EXPECT_FALSE(GetFontRecord(first, check)) << "the handle the font made is deleted";
        EXPECT_TRUE(GetFontRecord(second, check)) << "the given handle is kept, not released";
        EXPECT_EQ(font.Name(), "DejaVu Sans");
        EXPECT_EQ(font.Height, -40);
        EXPECT_TRUE(font.Style().Contains(fsBold));
        EXPECT_EQ(font.Pitch, fpVariable);
        EXPECT_EQ(font.Color, clRed) << "the colour stays";
        EXPECT_EQ(font.DrawingRecord().lfEscapement, 900) << "text is drawn with the given record";
        // The font already owns this handle, so deleting the old one before taking the new would
        // destroy the very handle being given.
        font.Handle = second;
        EXPECT_TRUE(GetFontRecord(second, check)) << "giving the same handle again keeps it";
        EXPECT_EQ(LiveFontHandleCount(), before + 1);
    }
    EXPECT_EQ(LiveFontHandleCount(), before) << "the font deletes its handle with itself";
}

TEST_F(Font, OnChangeFollowsEveryWrite) {
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.Size = 10;
    font.Name = "X";
    font.Color = clBlue;
    // The read creates the handle and gives no notice; the write of that same handle gives the
    // fourth.
    font.Handle = font.Handle;
    EXPECT_EQ(changes, 4);
}

TEST_F(Font, AssignCopiesTheDescriptionButNotTheHandle) {
    TFont source;
    source.Size = 24;
    source.Name = "Y";
    source.Color = clLime;
    TFont copy;
    // Created before Assign so that the test can see it dropped along with the old description.
    HFONT own = copy.Handle;
    copy.Assign(source);
    LOGFONTA lf;
    EXPECT_FALSE(GetFontRecord(own, lf));
    EXPECT_EQ(copy.Height, -32);
    EXPECT_EQ(copy.Name(), "Y");
    EXPECT_EQ(copy.Color, clLime);
    // Both handles are alive here, so each font owns its own and neither deletes the other's.
    EXPECT_NE(copy.Handle, source.Handle);
}

} // namespace
