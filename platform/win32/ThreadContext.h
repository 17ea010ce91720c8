#pragma once

#include "runtime/ProcessName.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace tw {

template <class Context>
class ContextRef;

// What every floor's context shares: which context of its kind is current on this thread, and the
// thread it belongs to. A context made while another of its kind is current on its thread becomes
// the current one there until it is destroyed; contexts end in the reverse order of their making,
// and the one made before is current again. Each thread has its own current context of each kind.
// A floor's context derives from ThreadContext<itself>:
//     class Win32Context : public ThreadContext<Win32Context> { ... };
// It is current from the start of its construction to the end of its destruction: its own parts
// must not reach it through the floor's accessor while they are made or taken down.
template <class Context>
class ThreadContext {
public:
    ThreadContext(const ThreadContext &) = delete;
    ThreadContext &operator=(const ThreadContext &) = delete;

    // The current context of this kind on this thread; null before the first or after the last.
    static Context *Current() { return current_; }

    // The current context, which the caller cannot go on without: with none, the program stops
    // with `unset` on standard error; in a debug build also when called from a thread other than
    // the context's, with `otherThread`. The floor's accessor (Win32(), Platform(), Controls()).
    static Context &Required(const char *unset, const char *otherThread) {
        if (current_ == nullptr) Stop(unset);
#ifndef NDEBUG
        if (!current_->OnOwnThread()) Stop(otherThread);
#else
        (void)otherThread;
#endif
        return *current_;
    }

    // Whether the caller runs on the thread that made the context.
    bool OnOwnThread() const { return std::this_thread::get_id() == thread_; }

protected:
    ThreadContext() : thread_(std::this_thread::get_id()), enclosing_(current_), alive_(std::make_shared<char>()) {
        current_ = static_cast<Context *>(this);
    }
    ~ThreadContext() {
        assert(current_ == static_cast<Context *>(this) && "contexts end in the reverse order of their making");
        current_ = enclosing_;
    }

private:
    [[noreturn]] static void Stop(const char *message) {
        std::fprintf(stderr, "%s: %s\n", ProcessName().c_str(), message);
        std::abort();
    }

    friend class ContextRef<Context>;
    static inline thread_local Context *current_ = nullptr;
    std::thread::id thread_;
    Context *enclosing_;
    // Lives as long as the context: what a ContextRef sees the context's end by.
    std::shared_ptr<char> alive_;
};

// A context kept by something made under it (a bitmap's canvas keeps the drawing core's): that
// something belongs to the context, and using it once the context is gone or from another thread
// is a programmer error, which a debug build stops with a message saying which.
template <class Context>
class ContextRef {
public:
    explicit ContextRef(Context &context) : context_(&context), alive_(context.alive_) {}

    Context &Get() const {
        Check();
        return *context_;
    }

    void Check() const {
#ifndef NDEBUG
        if (alive_.expired()) {
            std::fputs("an object is used after the context it was made in is taken down\n", stderr);
            std::abort();
        }
        if (!context_->OnOwnThread()) {
            std::fputs("an object is used from a thread other than the one whose context it was made in\n", stderr);
            std::abort();
        }
#endif
    }

private:
    Context *context_;
    std::weak_ptr<char> alive_;
};

} // namespace tw
