/*
 * Passes the generated context builder on as a plain function without arguments.
 */
#include "lib/context_thread_body.hpp"

#include "app_context_builder.hpp"

namespace zorvik {

platform::AppContext context_thread_body() { return build_app_context(); }

}  // namespace zorvik
