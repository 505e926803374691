#pragma once
// Builds the application context: configuration record, package record, default window icon,
// asset table and permission checker, all from compiled-in data.
#include <stdexcept>

#include "platform/app_context.hpp"
#include "shell_config.hpp"

namespace zorvik {

// A compiled-in value did not parse. The message has already been written to standard error
// when this is thrown; the caller only has to end the program.
class ContextBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// This build's context. Called once, on the context thread. Throws ContextBuildError.
platform::AppContext build_app_context();

// The same from other settings (tests).
platform::AppContext build_app_context(const ContextSettings& settings);

}  // namespace zorvik
