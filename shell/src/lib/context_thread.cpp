/*
 * Runs a context-building function on a thread with a fixed stack size and waits for it to end.
 * The function passed as create_thread starts thread_main, which puts the context into a
 * ThreadData owned by the waiting caller. A failed start yields start_error, while a failed body
 * yields started with an empty context.
 */
#include "lib/context_thread.hpp"

#include <cstdio>
#include <cstring>
#include <exception>

#include "app_context_builder.hpp"

namespace zorvik {
namespace {

struct ThreadData {
    const std::function<platform::AppContext()>* body;
    std::optional<platform::AppContext> context;
};

// No exception may leave a thread's entry function, as that would end the whole program, so each
// one is caught here and leaves the context empty.
void* thread_main(void* raw) {
    auto& data = *static_cast<ThreadData*>(raw);
    pthread_setname_np(pthread_self(), kContextThreadName);
    try {
        data.context = (*data.body)();
    } catch (const ContextBuildError&) {
        // already reported by the builder
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unknown failure while building the context\n");
    }
    return nullptr;
}

}  // namespace

ContextThreadOutcome build_context_on_thread(
    int (*create_thread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*),
    const std::function<platform::AppContext()>& body) {
    ContextThreadOutcome outcome;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kContextStackSize);
    ThreadData data{&body, std::nullopt};
    pthread_t thread{};
    const int rc = create_thread(&thread, &attr, &thread_main, &data);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // The pthread calls return their error number instead of setting errno, so rc is what gets
        // described.
        outcome.start_error = std::strerror(rc);
        return outcome;
    }
    outcome.started = true;
    // The thread writes to `data` on this stack, so it must have ended before the context is read
    // or this function returns.
    pthread_join(thread, nullptr);
    outcome.context = std::move(data.context);
    return outcome;
}

}  // namespace zorvik
