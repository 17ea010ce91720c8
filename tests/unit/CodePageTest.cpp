/*
 * Checks the conversions between code page bytes, UTF-16 and code points, mostly for code page 950
 * and UTF-8. Calls that name no code page use the current context's, which is 950 unless a test
 * makes a Win32Context of its own. Fixed tables pin down exact results, above all how bad input is
 * replaced; random texts from fixed seeds check general rules and repeat exactly on each run.
 */
#include "win32/CodePage.h"
#include "win32/CodePointDecoder.h"

#include "win32/Win32Context.h"

#include <gtest/gtest.h>

#include <random>

namespace {


class CodePage : public ::testing::Test {};

TEST_F(CodePage, TheAnsiCodePageIs950UntilATestSetsAnother) {
    EXPECT_EQ(GetACP(), 950u);
    {
        // The context lasts until the inner block ends; the check after the block shows that the
        // former code page is back.
        tw::Win32Context utf8(65001);
        EXPECT_EQ(GetACP(), 65001u);
    }
    EXPECT_EQ(GetACP(), 950u);
}

// What a bad sequence swallows is the point here. In A4 0A 42 the newline cannot be a trail, so
// only A4 is replaced and the newline survives; in 81 41 5A the first two bytes form an undefined
// pair, so both become one U+FFFD and Z follows. The strings with a NUL pass their length of 3, or
// they would end at the NUL.
TEST_F(CodePage, DecodesBig5TextAndBadBytesAsOneReplacementEach) {
    struct {
        const char *name;
        std::string bytes;
        std::u32string expected;
    } const cases[] = {
        {"default string", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA", U"\u65CB\u8F49\u5B57\u4E32"},
        {"face name", "\xBC\xD0\xB7\xA2\xC5\xE9", U"\u6A19\u6977\u9AD4"},
        {"ASCII", "Rotate 0-9", U"Rotate 0-9"},
        {"empty", "", U""},
        {"lone lead byte at the end", "A\xA4", U"A\uFFFD"},
        {"lead byte before a byte that cannot trail", "\xA4\nB", U"\uFFFD\nB"},
        {"lead byte before a NUL", std::string("\xA4\0B", 3), std::u32string(U"\uFFFD\0B", 3)},
        {"undefined pair", "\x81\x41Z", U"\uFFFDZ"},
        {"byte that is never a lead", "\xFF" "x", U"\uFFFDx"},
        {"a pair, then a lone lead", "\xA4\xA4\xA4", U"\u4E2D\uFFFD"},
    };
    for (const auto &c : cases) EXPECT_EQ(AnsiToCodePoints(c.bytes), c.expected) << c.name;
}

TEST_F(CodePage, DecodingNeverDropsTheRestOfTheText) {
    // Whatever precedes it, a NUL and an ASCII word come out at the end: a NUL can never be
    // the trail of a pair, so it ends any bad sequence.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        // Zero to 39 bytes of any value, so the text often ends in a lone lead byte just before
        // the NUL.
        std::string text(random() % 40, '\0');
        for (char &b : text) b = static_cast<char>(random() % 256);
        text += std::string("\0END", 4);
        const std::u32string decoded = AnsiToCodePoints(text);
        // Checked first, since the subtraction on the next line would wrap around for a shorter
        // result.
        ASSERT_GE(decoded.size(), 4u);
        ASSERT_EQ(decoded.substr(decoded.size() - 4), std::u32string(U"\0END", 4)) << "round " << round;
        // Each character uses up at least one byte, so the result can never be longer than the
        // input.
        ASSERT_LE(decoded.size(), text.size());
    }
}

TEST_F(CodePage, DecodingPieceByPieceGivesWhatDecodingAtOnceGives) {
    // The text renderer decodes a few characters at a time; a character or a bad sequence cut by
    // a piece's end must come out the same as when the whole text is decoded.
    std::mt19937 random(99);
    // Whole characters of both encodings mixed with lone lead bytes and an undefined pair: what is
    // valid in one code page is often a bad sequence in the other.
    const std::string alphabet[] = {"A", "\xA4\xA4", "\xB1\xDB", "\xA4", "\x81\x41", "\xFF", "\xE6\x97\x8B", "\xE6", "\n"};
    for (UINT codePage : {950u, 65001u}) {
        const tw::CodePointDecoder decoder(codePage);
        for (int round = 0; round < 500; ++round) {
            std::string text;
            for (int i = int(random() % 30); i > 0; --i) text += alphabet[random() % std::size(alphabet)];
            const std::u32string whole = AnsiToCodePoints(text, codePage);
            // The most characters one call may decode; the small, uneven sizes make the cuts fall
            // at many different places in the text.
            for (std::size_t piece : {1u, 2u, 3u, 7u}) {
                std::u32string pieces;
                std::size_t pos = 0;
                while (pos < text.size()) {
                    const std::size_t next = decoder.Decode(text, pos, pieces, piece);
                    // Decode returns where the next call starts; a position that did not advance
                    // would make this loop endless.
                    ASSERT_GT(next, pos) << "no progress";
                    pos = next;
                }
                ASSERT_EQ(pieces, whole) << "code page " << codePage << ", pieces of " << piece << ", round " << round;
            }
        }
    }
}

// A surrogate pair is two UTF-16 units but gives one question mark, and so does a lone surrogate.
// The literal with the lone high surrogate is split because b is a hexadecimal digit and would
// join the escape.
TEST_F(CodePage, WideRoundTripsAndCharactersOutside950BecomeAQuestionMark) {
    struct {
        const char *name;
        std::u16string wide;
        std::string bytes;
    } const cases[] = {
        {"default string", u"\u65CB\u8F49\u5B57\u4E32", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA"},
        {"ASCII", u"Tiltwriter", "Tiltwriter"},
        {"Thai letter", u"a\u0E01b", "a?b"},
        {"character outside the BMP", u"a\U0001F600b", "a?b"},
        {"lone high surrogate", u"a\xD800" u"b", "a?b"},
        {"lone low surrogate", u"\xDC00", "?"},
        {"the same characters again", u"\uAC00\u65CB\uAC00\u65CB", "?\xB1\xDB?\xB1\xDB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WideToAnsi(c.wide), c.bytes) << c.name;
        // A question mark shows that a character was lost, so only the other cases can be decoded
        // back.
        if (c.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(AnsiToWide(c.bytes), c.wide) << c.name;
        }
    }
}

TEST_F(CodePage, OtherCodePagesAndUnknownOnes) {
    EXPECT_EQ(AnsiToWide("\xE6\x97\x8B", CP_UTF8), u"\u65CB");
    EXPECT_EQ(WideToAnsi(u"\u65CB", CP_UTF8), "\xE6\x97\x8B");
    EXPECT_EQ(WideToAnsi(u"\U0001F600\u00E9", CP_UTF8), "\xF0\x9F\x98\x80\xC3\xA9");
    // From here the call without a code page decodes UTF-8; the cut-off E6 at the end becomes a
    // single U+FFFD.
    tw::Win32Context utf8(65001);
    EXPECT_EQ(AnsiToCodePoints("\xE6\x97\x8B\xE6"), U"\u65CB\uFFFD");
    // A code page iconv does not know reads and writes bytes as Latin-1.
    EXPECT_EQ(AnsiToWide("\xE9t\xE9", 54321), u"\u00E9t\u00E9");
    // U+00E9 fits in one Latin-1 byte, while U+65CB lies above 0xFF and becomes a question mark.
    EXPECT_EQ(WideToAnsi(u"\u00E9\u65CB", 54321), "\xE9?");
}

// Tries all 126 x 191 = 24,066 pairs of lead and trail and keeps those that decode to one
// character. The count is therefore of pairs.
TEST_F(CodePage, EveryBig5CharacterEncodesToBytesThatDecodeBackToIt) {
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string wide = AnsiToWide(pair);
            // Skips undefined pairs, and those that come out as more than one UTF-16 unit.
            if (wide.size() != 1 || wide[0] == u'\uFFFD') continue;
            ++characters;
            const std::string bytes = WideToAnsi(wide);
            // Compares characters, not bytes: Big5 holds a few characters twice, so the encoded
            // bytes may differ from the pair that was read.
            ASSERT_EQ(AnsiToWide(bytes), wide) << std::hex << lead << ' ' << trail;
            ASSERT_EQ(WideToAnsi(wide), bytes) << "the second time, from the table";
        }
    EXPECT_GT(characters, 13000) << "Big5 holds some 13,000 characters";
}

} // namespace
