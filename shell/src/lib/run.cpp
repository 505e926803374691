/*
 * Fills in the missing steps, configures the builder, has the context built on a separate thread,
 * then moves both into the shell step. Each stage is checked before the next, and a failure ends
 * the process through `fatal`.
 */
#include "lib/run.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "lib/configure_builder.hpp"
#include "lib/context_thread.hpp"
#include "lib/context_thread_body.hpp"

namespace zorvik {
namespace {

[[noreturn]] void fatal(std::string_view message) {
    // A string_view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::exit(101);
}

}  // namespace

void run_with(RunSteps steps) {
    if (!steps.build_context) steps.build_context = &context_thread_body;
    if (!steps.run_shell)
        steps.run_shell = [](platform::Builder builder, platform::AppContext context) {
            return std::move(builder).run(std::move(context));
        };

    platform::Builder builder = configure_builder(platform::Builder{});

    ContextThreadOutcome outcome = build_context_on_thread(steps.create_thread, steps.build_context);
    if (!outcome.started) fatal("unable to create thread with 8MiB stack: " + outcome.start_error);
    if (!outcome.context) fatal("the generated context failed during its creation");

    // `fatal` never returns, so the context is known to be present when it is dereferenced here.
    const auto result = steps.run_shell(std::move(builder), std::move(*outcome.context));
    if (!result) fatal("failed to run application: " + result.error().message);
}

void run() { run_with({}); }

}  // namespace zorvik
