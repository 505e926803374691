#pragma once
#include <optional>

#include "platform/json.hpp"
#include "platform/store.hpp"

namespace zorvik {

// The value stored under "is_login", or nothing. Only its presence means signed in.
std::optional<platform::Json> read_login_flag(const platform::Store& store);

}  // namespace zorvik
