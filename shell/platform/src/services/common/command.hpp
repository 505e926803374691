#pragma once
// Small helpers shared by the services' command handlers.
#include <memory>
#include <string>
#include <string_view>

#include "services/common/app.hpp"
#include "platform/invoke.hpp"
#include "platform/result.hpp"

namespace platform::services {

// The window named by the call's `label` argument, or an error naming the label.
Result<std::shared_ptr<Window>> window_arg(App& app, const Invoke& call);

// Answers the call from a Result<void>: null on success, the error text otherwise.
void settle(const Invoke& call, const Result<void>& result);

// A JSON value as a JavaScript literal that is safe inside a page script
// (JSON is valid JavaScript; U+2028/2029 and "</" are escaped for old parsers and inline use).
std::string js_literal(const Json& value);

}  // namespace platform::services
