/*
 * Makes and ends the state of the Win32 subset: outside Windows the constructor builds the font,
 * colour and converter tables, and Win32() returns the calling thread's current context.
 */
#include "Win32Context.h"

#ifndef _WIN32
#include "CodePointDecoder.h"
#include "FontHandleTable.h"
#include "SystemColorTable.h"
#endif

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

// Defined here, where the table types are complete, as their unique_ptrs need for deletion.
Win32Context::~Win32Context() = default;

Win32Context &Win32() {
    return Win32Context::Required("the Win32 subset is used before it is set up or after it is taken down",
                                  "the Win32 subset is used from a thread other than the one that set it up");
}

} // namespace tw
