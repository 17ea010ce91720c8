#pragma once

#include "ThreadContext.h"
#include "WinTypes.h"

#include <memory>

namespace tw {

class FontHandleTable;
class IconvCache;
class SystemColorTable;

// The state of the Win32 subset, on its own floor: the font handle table, the system colours,
// the code page converters and the ANSI code page. It is current on its thread while it lives
// (ThreadContext). Everything runs on the thread that made it: in a debug build, reaching it from
// another thread stops the program. The platform context above makes one first and ends it last;
// a program of the Win32 subset alone makes its own.
class Win32Context : public ThreadContext<Win32Context> {
public:
    // The code page that CP_ACP stands for.
    explicit Win32Context(UINT ansiCodePage = 950);
    ~Win32Context();

    UINT AnsiCodePage() const { return ansiCodePage_; }
#ifndef _WIN32
    // On Windows the font handles, the system colours and the conversions are the system's.
    FontHandleTable &FontHandles() { return *handles_; }
    SystemColorTable &SystemColors() { return *colors_; }
    IconvCache &Converters() { return *converters_; }
#endif

private:
    UINT ansiCodePage_;
#ifndef _WIN32
    std::unique_ptr<FontHandleTable> handles_;
    std::unique_ptr<SystemColorTable> colors_;
    std::unique_ptr<IconvCache> converters_;
#endif
};

// The current Win32 context. There must be one; in a debug build a call from a thread other than
// the context's stops the program with a message.
Win32Context &Win32();

} // namespace tw
