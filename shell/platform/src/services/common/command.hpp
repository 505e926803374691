#pragma once
// Small helpers shared by the services' command handlers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app.hpp"
#include "platform/invoke.hpp"
#include "platform/result.hpp"

namespace platform::services {

// The window named by the call's `label` argument, or an error naming the label.
Result<std::shared_ptr<Window>> window_arg(App& app, const Invoke& call);

// Answers the call from a Result<void>: null on success, the error text otherwise.
void settle(const Invoke& call, const Result<void>& result);

// Runs `work` on the worker pool (disk, D-Bus, launching programs) and answers the call with its
// value or its error.
void answer_later(App& app, const Invoke& call, std::function<Result<Json>()> work);
// The same for work without a value: answers null.
void answer_later(App& app, const Invoke& call, std::function<Result<void>()> work);

}  // namespace platform::services
