/*
 * Checks how the message language is picked from environment variables, how texts are looked up in
 * UTF-8 and in code page 950, how numbered placeholders are filled, and what a damaged catalogue
 * answers. The choice of language runs on a lookup function over a map, so the process's real
 * environment plays no part. The lookup tests change the language of the whole process, and their
 * fixture sets it back after them. The damage test starts from the bytes of a compiled catalogue
 * and alters copies of them.
 */
#include "runtime/Translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tw {
// Declared without a bound, so its length cannot be taken here. The damage test uses entry 0 and
// checks that entry's language before it relies on the texts.
extern const CompiledCatalogue CompiledCatalogues[];
}

namespace {

// Each test leaves the process English, as the test main set it.
class Translation : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that stops halfway does not leave its language
    // to the next one.
    void TearDown() override { tw::SetMessageLanguage(""); }
};

TEST(ChooseMessageLanguage, FollowsLanguageThenLcAllThenLcMessagesThenLang) {
    struct Case {
        const char *name;
        std::map<std::string, std::string> environment;
        // The catalogue expected, or an empty string where the messages stay English.
        const char *language;
    } const cases[] = {
        {"nothing set", {}, ""},
        {"Taiwan", {{"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
        {"Taiwan in Big5", {{"LANG", "zh_TW.Big5"}}, "zh_TW"},
        {"Taiwan without a code set", {{"LANG", "zh_TW"}}, "zh_TW"},
        {"Hong Kong falls back to Taiwan", {{"LANG", "zh_HK.UTF-8"}}, "zh_TW"},
        {"Macau falls back to Taiwan", {{"LANG", "zh_MO.UTF-8"}}, "zh_TW"},
        {"mainland China has no catalogue", {{"LANG", "zh_CN.UTF-8"}}, ""},
        {"Chinese with no region has no catalogue", {{"LANG", "zh.UTF-8"}}, ""},
        {"American English", {{"LANG", "en_US.UTF-8"}}, ""},
        {"French has no catalogue", {{"LANG", "fr_FR.UTF-8"}}, ""},
        {"C", {{"LANG", "C"}}, ""},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, ""},
        {"LC_ALL before LANG", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_TW.UTF-8"}}, ""},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "C"}}, "zh_TW"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh_TW"},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
        {"LANGUAGE before the locale", {{"LANGUAGE", "zh_TW:en"}, {"LANG", "en_US.UTF-8"}}, "zh_TW"},
        {"LANGUAGE in its order", {{"LANGUAGE", "en:zh_TW"}, {"LANG", "zh_TW.UTF-8"}}, ""},
        {"LANGUAGE skips languages without a catalogue", {{"LANGUAGE", "fr:de:zh_HK"}, {"LANG", "fr_FR.UTF-8"}}, "zh_TW"},
        {"LANGUAGE without a known entry leaves the locale", {{"LANGUAGE", "fr:de"}, {"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
        {"LANGUAGE names the script", {{"LANGUAGE", "zh_Hant"}, {"LANG", "en_US.UTF-8"}}, "zh_TW"},
        {"LANGUAGE is ignored under the C locale", {{"LANGUAGE", "zh_TW"}, {"LANG", "C.UTF-8"}}, ""},
        {"LANGUAGE is ignored without a locale", {{"LANGUAGE", "zh_TW"}}, ""},
        {"empty entries of LANGUAGE", {{"LANGUAGE", "::zh_TW:"}, {"LANG", "en_US.UTF-8"}}, "zh_TW"},
    };
    for (const Case &c : cases) {
        // An absent variable comes back as null, as from getenv, and a variable set to nothing as
        // an empty string; the case of the empty LC_ALL needs the two kept apart. The pointer
        // stays valid during the call because the map belongs to the case.
        const std::string chosen = tw::ChooseMessageLanguage([&](const char *name) -> const char * {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(chosen, c.language) << c.name;
    }
}

TEST_F(Translation, TraditionalChineseTextsInUtf8AndInCodePage950) {
    tw::SetMessageLanguage("zh_TW");
    EXPECT_EQ(tw::MessageLanguage(), "zh_TW");
    // Compared as C strings: EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(tw::Tr("Copy Picture"), "複製圖片");
    EXPECT_STREQ(tw::Tr("Save Picture As…"), "另存圖片…");
    // 複製圖片 and 發生未預期的錯誤。 in Big5, from the catalogue compiled in code page 950.
    EXPECT_EQ(tw::AnsiTr("Copy Picture"), "\xBD\xC6\xBB\x73\xB9\xCF\xA4\xF9");
    // Written as escapes so that the source file's own encoding does not matter: nine characters
    // of two bytes. Some second bytes lie in the ASCII range, such as 0x6F and 0x7E, so the text
    // must not be searched byte by byte as if it were ASCII.
    EXPECT_EQ(tw::AnsiTr("An unexpected error occurred."),
              "\xB5\x6F\xA5\xCD\xA5\xBC\xB9\x77\xB4\xC1\xAA\xBA\xBF\xF9\xBB\x7E\xA1\x43");
    // A text the catalogue lacks stays as it is.
    EXPECT_STREQ(tw::Tr("A text no catalogue holds"), "A text no catalogue holds");
    EXPECT_EQ(tw::AnsiTr("A text no catalogue holds"), "A text no catalogue holds");
}

TEST_F(Translation, EnglishWhereNoCatalogueIsChosen) {
    for (const char *language : {"", "en_US", "zh_CN", "xx"}) {
        // A language without a catalogue is reported as empty, not under the name that was asked
        // for.
        tw::SetMessageLanguage(language);
        EXPECT_EQ(tw::MessageLanguage(), "") << language;
        EXPECT_STREQ(tw::Tr("Copy Picture"), "Copy Picture") << language;
        EXPECT_EQ(tw::AnsiTr("Copy Picture"), "Copy Picture") << language;
    }
}

// Text put in for a placeholder is not scanned again: "%1 %2" with "%2" and "b" gives "%2 b",
// where replacing the numbers one after the other would give "b b".
TEST(FormatText, PutsEachArgumentWhereItsNumberStands) {
    struct {
        const char *name, *pattern;
        std::vector<std::string> arguments;
        const char *text;
    } const cases[] = {
        {"in order", "cannot write %1: %2", {"a.png", "No space"}, "cannot write a.png: No space"},
        {"turned round", "%2：無法寫入 %1", {"a.png", "No space"}, "No space：無法寫入 a.png"},
        {"twice", "%1 and %1", {"x"}, "x and x"},
        {"an argument holding a placeholder stays as it is", "%1 %2", {"%2", "b"}, "%2 b"},
        {"a number without its argument stays", "%1 %3", {"a"}, "a %3"},
        {"%% is one %", "100%% of %1", {"it"}, "100% of it"},
        {"a % at the end stays", "50%", {}, "50%"},
        {"Big5 text around the placeholder", "\xA1\x75%1\xA1\x76", {"x"}, "\xA1\x75x\xA1\x76"},
    };
    for (const auto &c : cases) {
        std::string text;
        // The arguments are written out in braces, so each count has its own branch. The default
        // branch passes two; a case with three would lose its last without a word.
        switch (c.arguments.size()) {
        case 0: text = tw::FormatText(c.pattern, {}); break;
        case 1: text = tw::FormatText(c.pattern, {c.arguments[0]}); break;
        default: text = tw::FormatText(c.pattern, {c.arguments[0], c.arguments[1]}); break;
        }
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// A catalogue damaged anywhere gives no translation and reads nothing outside its bytes (the
// sanitizer build would report such a read).
TEST(MessageCatalogue, ADamagedCatalogueTranslatesNothing) {
    const tw::CompiledCatalogue &zh = tw::CompiledCatalogues[0];
    ASSERT_STREQ(zh.Language, "zh_TW");
    const std::vector<unsigned char> good(zh.Data, zh.Data + zh.Size);
    // The undamaged bytes must translate first, or the null answers expected below would prove
    // nothing.
    ASSERT_STREQ(tw::MessageCatalogue(good.data(), good.size()).Find("Copy Picture"), "複製圖片");

    // Takes the bytes by value, so the catalogue passed in stays whole, and writes the lowest byte
    // first: 0x12345678 becomes 78 56 34 12.
    auto word = [](std::vector<unsigned char> bytes, std::size_t offset, unsigned value) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    // Header words of a gettext MO file, lowest byte first: the string count at offset 8, the
    // table of originals at 12, the table of translations at 16. The top byte is made unsigned
    // before its shift, since 0x80 or more shifted by 24 does not fit an int.
    const unsigned originals = good[12] | good[13] << 8 | good[14] << 16 | unsigned(good[15]) << 24;
    const unsigned translations = good[16] | good[17] << 8 | good[18] << 16 | unsigned(good[19]) << 24;
    const unsigned count = good[8] | good[9] << 8 | good[10] << 16 | unsigned(good[11]) << 24;
    // The strings follow the tables: their ends (the NULs) replaced, the header and tables kept.
    std::vector<unsigned char> noNul = good;
    // A table takes 8 bytes per string, so the strings start after the later table. With 10
    // strings and tables at 28 and 108, that is 108 + 80 = 188.
    for (std::size_t i = std::max(originals, translations) + count * 8; i < noNul.size(); ++i)
        if (noNul[i] == 0) noNul[i] = 'x';
    // A table entry is a length at field 0 and an offset at field 4. Both tables are changed, so
    // the damage is met whichever one a lookup reads first.
    auto everyString = [&](unsigned field, unsigned value) {
        std::vector<unsigned char> bytes = good;
        for (unsigned i = 0; i < count; ++i) {
            bytes = word(bytes, originals + i * 8 + field, value);
            bytes = word(bytes, translations + i * 8 + field, value);
        }
        return bytes;
    };
    // The large values sit near the top of 32 bits, where a sum can wrap: 0xFFFFFFF0 + 32 is 0x10
    // in 32 bits and would look like a place inside the catalogue.
    struct {
        const char *name;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"empty", {}},
        {"cut inside the header", std::vector<unsigned char>(good.begin(), good.begin() + 10)},
        {"cut in half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
        {"wrong magic number", word(good, 0, 0x12345678u)},
        {"unknown major revision", word(good, 4, 0x00020000u)},
        {"more strings than bytes", word(good, 8, 0xFFFFFFFFu)},
        {"table of originals beyond the end", word(good, 12, 0xFFFFFFF0u)},
        {"table of translations beyond the end", word(good, 16, 0xFFFFFFF0u)},
        {"every string's offset beyond the end", everyString(4, 0xFFFFFFF0u)},
        {"every string longer than the catalogue", everyString(0, 0xFFFFFF00u)},
        {"no string ends", noNul},
    };
    for (const auto &c : cases) {
        const tw::MessageCatalogue catalogue(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(catalogue.Find("Copy Picture"), nullptr) << c.name;
        EXPECT_EQ(catalogue.Find("Save Picture As"), nullptr) << c.name;
    }
}

} // namespace
