#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <type_traits>

// A property of a component prints as the value it reads, so that a failed comparison shows the
// value and not the bytes of the property object.
template <class P>
    requires requires(const P &p) {
        p();
        { p } -> std::convertible_to<std::remove_cvref_t<decltype(p())>>;
    } && (!std::is_void_v<decltype(std::declval<const P &>()())>)
void PrintTo(const P &property, std::ostream *out) {
    ::testing::internal::UniversalPrint(property(), out);
}
