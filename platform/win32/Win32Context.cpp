#include "Win32Context.h"

#ifndef _WIN32
#include "CodePointDecoder.h"
#include "FontHandleTable.h"
#include "SystemColorTable.h"
#endif

#include <cstdio>
#include <cstdlib>

namespace tw {

Win32Context::Win32Context(UINT ansiCodePage)
    : ansiCodePage_(ansiCodePage)
#ifndef _WIN32
      ,
      handles_(std::make_unique<FontHandleTable>()), colors_(std::make_unique<SystemColorTable>()),
      converters_(std::make_unique<IconvCache>())
#endif
{
}

Win32Context::~Win32Context() = default;

Win32Context &Win32() {
    Win32Context *current = Win32Context::Current();
    if (current == nullptr) {
        std::fputs("the Win32 subset is used before it is set up or after it is taken down\n", stderr);
        std::abort();
    }
#ifndef NDEBUG
    if (!current->OnOwnThread()) {
        std::fputs("the Win32 subset is used from a thread other than the one that set it up\n", stderr);
        std::abort();
    }
#endif
    return *current;
}

} // namespace tw
