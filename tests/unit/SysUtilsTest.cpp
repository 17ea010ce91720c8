/*
 * Checks the conversions between integers and decimal text, and the exception that Abort raises.
 * Failures are reported by exceptions, so the tests look at the type caught and at its message.
 */
#include "runtime/Exception.h"
#include "runtime/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(StrToInt, AcceptsDecimalIntegersOverTheWhole32BitRange) {
    struct {
        const char *text;
        int value;
    } const cases[] = {
        {"0", 0}, {"360", 360}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}, {"+5", 5}, {"-0", 0}, {"007", 7},
    };
    for (const auto &c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
    // The first two lie one past INT_MAX and one below INT_MIN. Spaces are refused on either side,
    // as are a sign without digits and hexadecimal forms.
    const char *const cases[] = {
        "2147483648", "-2147483649", "99999999999999999999999", "", " 5", "5 ", "1e3", "x", "-", "+", "--5", "0x10", "$10", "5.0",
    };
    for (const char *text : cases) {
        try {
            StrToInt(text);
            // Reached when nothing was thrown; it records the failure and lets the remaining texts
            // run.
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid integer value");
            EXPECT_STREQ(e.what(), e.Message.c_str());
        }
    }
}

TEST(IntToStr, WritesDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(3600), "3600");
}

TEST(Abort, RaisesTheSilentException) {
    try {
        Abort();
        FAIL();
    } catch (const Exception &e) {
        // Caught by its base class, so the cast is what proves that the exception is an EAbort.
        EXPECT_NE(dynamic_cast<const EAbort *>(&e), nullptr);
        EXPECT_EQ(e.Message, "Operation aborted");
    }
}

} // namespace
