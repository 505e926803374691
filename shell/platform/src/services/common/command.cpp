/*
 * Links command handlers to the app's windows and to the answer a call must get, either at once or
 * from a worker.
 */
#include "services/common/command.hpp"

namespace platform::services {

// A missing or unusable label returns its own error before any window is looked up.
Result<std::shared_ptr<Window>> window_arg(App& app, const Invoke& call) {
    auto label = call.string_arg("label");
    if (!label) return label.error();
    auto window = app.window(label.value());
    if (!window) return Error{"window not found: no window has the label `" + label.value() + "`"};
    return window;
}

void settle(const Invoke& call, const Result<void>& result) {
    if (result) {
        call.resolve(nullptr);
    } else {
        call.reject(result.error());
    }
}

void answer_later(App& app, const Invoke& call, std::function<Result<Json>()> work) {
    // The task keeps its own copy of the responder and takes over the work, because the call is
    // only a reference and may be gone by the time a worker runs.
    app.spawn([responder = call.responder, work = std::move(work)] {
        auto answer = work();
        if (answer) responder->resolve(std::move(answer.value()));
        else responder->reject(answer.error().message);
    });
}

void answer_later(App& app, const Invoke& call, std::function<Result<void>()> work) {
    app.spawn([responder = call.responder, work = std::move(work)] {
        const auto done = work();
        if (done) responder->resolve(nullptr);
        else responder->reject(done.error().message);
    });
}

}  // namespace platform::services
