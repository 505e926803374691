#pragma once
#include "platform/app.hpp"
#include "platform/invoke.hpp"

namespace zorvik {

// Answers the application's own commands (only `greet`); false for any other name, which the
// platform then answers with "Command <name> not found".
bool app_invoke_handler(platform::App& app, platform::Invoke& call);

}  // namespace zorvik
