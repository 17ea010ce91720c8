#pragma once

#include "WinTypes.h"

#include <memory>
#include <thread>

namespace tw {

class FontHandleTable;
class IconvCache;
class SystemColorTable;

// The state of the Win32 subset, on its own floor: the font handle table, the system colours,
// the code page converters and the ANSI code page. A context made while another is current
// becomes the current one until it is destroyed (contexts end in the reverse order of their
// making). Everything runs on the thread that made it: in a debug build, reaching it from
// another thread stops the program. The platform context above makes one first and ends it last;
// a program of the Win32 subset alone makes its own.
class Win32Context {
public:
    // The code page that CP_ACP stands for.
    explicit Win32Context(UINT ansiCodePage = 950);
    ~Win32Context();
    Win32Context(const Win32Context &) = delete;
    Win32Context &operator=(const Win32Context &) = delete;

    UINT AnsiCodePage() const { return ansiCodePage_; }
#ifndef _WIN32
    // On Windows the font handles, the system colours and the conversions are the system's.
    FontHandleTable &FontHandles() { return *handles_; }
    SystemColorTable &SystemColors() { return *colors_; }
    IconvCache &Converters() { return *converters_; }
#endif

    bool OnOwnThread() const { return std::this_thread::get_id() == thread_; }

private:
    UINT ansiCodePage_;
    std::thread::id thread_;
    Win32Context *enclosing_;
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
