/*
 * Exercises the font handles made from LOGFONTA records and the rounding of MulDiv through the
 * Windows function names. Creating, reading and deleting a font work on the handle table of the
 * current Win32 context, so a context must exist before the tests run. The tests share that table:
 * they delete the fonts they make, and they compare its count with the count at their start.
 */
#include "win32/WinBase.h"
#include "win32/WinGdi.h"

#include "win32/FontHandleTable.h"
#include "win32/Win32Context.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::size_t LiveFontHandleCount() { return tw::Win32().FontHandles().Count(); }

LOGFONTA SampleRecord() {
    LOGFONTA lf{};
    lf.lfHeight = -32;
    lf.lfEscapement = lf.lfOrientation = 450;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // Six bytes without a terminator; the zeroed record supplies it. The zeroes also give the
    // fields not set here a known value for the byte comparisons.
    std::memcpy(lf.lfFaceName, "\xBC\xD0\xB7\xA2\xC5\xE9", 6);
    return lf;
}

TEST(FontHandleTable, GetObjectFillsTheRecordTheHandleWasMadeFrom) {
    const LOGFONTA made = SampleRecord();
    HFONT font = CreateFontIndirectA(&made);
    ASSERT_NE(font, nullptr);
    LOGFONTA read;
    // A pattern that differs from the record, so that a byte left unwritten shows.
    std::memset(&read, 0xCD, sizeof read);
    // The size of the record: five 4-byte numbers, eight single bytes and a 32-byte face name, 20
    // + 8 + 32 = 60.
    EXPECT_EQ(GetObjectA(font, sizeof read, &read), 60);
    EXPECT_EQ(std::memcmp(&read, &made, sizeof read), 0);
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 60) << "a null buffer asks for the size";
    DeleteObject(font);
}

TEST(FontHandleTable, CopiesTheSmallerOfTheSizeAskedAnd60) {
    const LOGFONTA made = SampleRecord();
    HFONT font = CreateFontIndirectA(&made);
    struct {
        int asked;
        int copied;
    } const cases[] = {{0, 0}, {-5, 0}, {4, 4}, {59, 59}, {60, 60}, {100, 60}};
    for (const auto &c : cases) {
        unsigned char buffer[128];
        std::memset(buffer, 0xCD, sizeof buffer);
        EXPECT_EQ(GetObjectA(font, c.asked, buffer), c.copied) << c.asked;
        EXPECT_EQ(std::memcmp(buffer, &made, std::size_t(c.copied)), 0) << c.asked;
        // The pattern must survive from the first byte not copied: with 59 asked, byte 59 is still
        // 0xCD.
        for (std::size_t i = std::size_t(c.copied); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0xCD) << "byte " << i << " written when " << c.asked << " were asked";
    }
    DeleteObject(font);
}

TEST(FontHandleTable, EveryCreateMakesANewHandleAndDeleteFreesIt) {
    const std::size_t before = LiveFontHandleCount();
    const LOGFONTA made = SampleRecord();
    HFONT a = CreateFontIndirectA(&made);
    HFONT b = CreateFontIndirectA(&made);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveFontHandleCount(), before + 2);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_EQ(LiveFontHandleCount(), before + 1);

    unsigned char buffer[60];
    std::memset(buffer, 0xCD, sizeof buffer);
    EXPECT_EQ(GetObjectA(a, 60, buffer), 0) << "a deleted handle is unknown";
    EXPECT_EQ(buffer[0], 0xCD);
    EXPECT_FALSE(DeleteObject(a));
    LOGFONTA record;
    EXPECT_FALSE(GetFontRecord(a, record));
    EXPECT_TRUE(GetFontRecord(b, record));
    EXPECT_EQ(record.lfEscapement, 450);
    DeleteObject(b);
    EXPECT_EQ(LiveFontHandleCount(), before);
}

TEST(FontHandleTable, UnknownAndNullHandlesFillNothing) {
    unsigned char buffer[60];
    std::memset(buffer, 0xCD, sizeof buffer);
    EXPECT_EQ(GetObjectA(nullptr, 60, buffer), 0);
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x12345), 60, buffer), 0);
    EXPECT_EQ(buffer[59], 0xCD);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(MulDiv, RoundsToTheNearestWithHalvesAwayFromZero) {
    // 8 * 96 / 72 is 10.67 and gives 11; -11 * 72 / 96 is -8.25 and gives -8; 3 / 2 gives 2 and -3
    // / 2 gives -2. A zero denominator or a result beyond 32 bits gives -1, but a product beyond
    // 32 bits is fine when the quotient fits, as the last case shows.
    struct {
        int number, numerator, denominator, result;
    } const cases[] = {
        {24, 96, 72, 32},  {24, 120, 72, 40}, {24, 144, 72, 48},   {8, 96, 72, 11},      {8, 120, 72, 13},
        {-11, 72, 96, -8}, {3, 1, 2, 2},      {-3, 1, 2, -2},      {1, 1, 0, -1},        {INT32_MAX, 2, 1, -1},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
