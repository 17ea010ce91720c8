#pragma once

// Waiting for what another process shows: a window, a focus, a picture, a file. The other
// process runs on its own time, slower on a busy machine, so a test asks again until the
// condition holds, up to a deadline, and a failing wait says what it waited for and what it saw.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace tw::test {

// Generous: a wait ends as soon as its condition holds, and a loaded machine is slow.
inline constexpr std::chrono::seconds kWaitLimit{20};

// Asks `look` until it holds or the deadline passes. `look` returns a ::testing::AssertionResult
// whose message says what it saw, or a bool.
//     EXPECT_TRUE(WaitUntil("the press on the screen", [&] { return ShowsPress(...); }));
template <class Look>
::testing::AssertionResult WaitUntil(const std::string &what, Look look, std::chrono::milliseconds limit = kWaitLimit) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        ::testing::AssertionResult seen = ::testing::AssertionResult(look());
        if (seen) return seen;
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= limit) {
            const std::string saw = seen.message();
            return ::testing::AssertionFailure()
                   << "waited " << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms for "
                   << what << (saw.empty() ? std::string() : "; the last look saw: " + saw);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Reads the value until it equals `expected`; a failure names the value last read.
//     ASSERT_TRUE(WaitUntilEquals("two windows titled Tiltwriter", [&] { return Count(); }, 2));
template <class Read, class Value>
::testing::AssertionResult WaitUntilEquals(const std::string &what, Read read, const Value &expected,
                                           std::chrono::milliseconds limit = kWaitLimit) {
    return WaitUntil(
        what,
        [&]() -> ::testing::AssertionResult {
            const auto value = read();
            if (value == expected) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << ::testing::PrintToString(value);
        },
        limit);
}

} // namespace tw::test
