/*
 * Claims a call only on an exact name match; a bad `name` argument rejects the call but still
 * counts as handled.
 */
#include "lib/app_invoke_handler.hpp"

#include "lib/greet.hpp"

namespace zorvik {

bool app_invoke_handler(platform::App&, platform::Invoke& call) {
    if (call.command != "greet") return false;
    const auto name = call.string_arg("name");
    if (name) call.resolve(greet(name.value()));
    else call.reject(name.error());
    return true;
}

}  // namespace zorvik
