#pragma once

#include <string>
#include <vector>

namespace tw::test {

// The changes to a child's environment that run it as a user in Taiwan runs it: LANG=zh_TW.UTF-8
// and no LC_ALL, LC_MESSAGES or LANGUAGE over it. Where the machine has no zh_TW.UTF-8 locale,
// it is made once per test process with localedef in the test world's temporary folder, and
// LOCPATH points there. Empty when the locale can be neither found nor made (the locales
// package is missing).
std::vector<std::string> TaiwanLocale();

} // namespace tw::test
