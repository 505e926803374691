#pragma once
#include "platform/app_context.hpp"

namespace zorvik {

// What the context thread runs: builds the generated application context.
platform::AppContext context_thread_body();

}  // namespace zorvik
