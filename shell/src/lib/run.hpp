#pragma once
// The run function: assembles the shell, builds the context on its own thread, runs the shell.
#include <pthread.h>

#include <functional>

#include "platform/app.hpp"
#include "platform/app_context.hpp"
#include "platform/builder.hpp"
#include "platform/result.hpp"

namespace zorvik {

// Builds and runs the shell; returns only when the run ends without error. Every failure on the
// way is fatal: a message on standard error and exit code 101.
void run();

// The three outside steps of `run`, replaceable so that their failures can be exercised. The
// defaults are what `run` uses.
struct RunSteps {
    using ThreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    ThreadCreate create_thread = &pthread_create;
    std::function<platform::AppContext()> build_context;  // default: context_thread_body
    std::function<platform::Result<void>(platform::Builder, platform::AppContext)> run_shell;  // default: Builder::run
};

void run_with(RunSteps steps);

}  // namespace zorvik
