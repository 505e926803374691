#pragma once
// The thread on which the application context is built: a descriptive name and a fixed 8 MiB
// stack. Building the context needs far less; the size is fixed so that start-up does not depend
// on the system's default thread stack, and the fatal message of a thread that cannot be started
// names it.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/app_context.hpp"

namespace zorvik {

inline constexpr std::size_t kContextStackSize = 0x800000;  // 8 MiB
inline constexpr const char* kContextThreadName = "build-context";  // at most 15 characters

struct ContextThreadOutcome {
    bool started = false;
    std::string start_error;                      // the system's description when not started
    std::optional<platform::AppContext> context;  // empty when the body failed
};

// Runs `body` on its own thread and waits for it. A body that throws has failed; its message is
// written to standard error unless it was written already (the context builder's own errors).
ContextThreadOutcome build_context_on_thread(
    int (*create_thread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*),
    const std::function<platform::AppContext()>& body);

}  // namespace zorvik
