/*
 * Keeps a stack of contexts for each thread, linked through enclosing_: construction pushes the
 * new context, destruction pops it, and Win32() returns the top one. Off Windows each context
 * brings its own font, colour and converter tables, so nesting one hides the outer state until it
 * ends.
 */
#include "Win32Context.h"

#ifndef _WIN32
#include "CodePointDecoder.h"
#include "FontHandleTable.h"
#include "SystemColorTable.h"
#endif

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {
// Which context is current on this thread; set and cleared only by the contexts themselves.
thread_local Win32Context *current = nullptr;
} // namespace

Win32Context::Win32Context(UINT ansiCodePage)
    : ansiCodePage_(ansiCodePage), thread_(std::this_thread::get_id()), enclosing_(current)
#ifndef _WIN32
      ,
      handles_(std::make_unique<FontHandleTable>()), colors_(std::make_unique<SystemColorTable>()),
      converters_(std::make_unique<IconvCache>())
#endif
{
    current = this;
}

Win32Context::~Win32Context() {
    assert(current == this && "Win32 contexts end in the reverse order of their making");
    current = enclosing_;
}

Win32Context &Win32() {
    // The pointer is thread-local, so a thread that has made no context stops here, in release
    // builds too.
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
