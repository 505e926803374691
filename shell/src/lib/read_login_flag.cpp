/*
 * Hands back the store's answer for `kLoginFlag` unchanged, without judging its value.
 */
#include "lib/read_login_flag.hpp"

#include "lib/console_windows.hpp"

namespace zorvik {

std::optional<platform::Json> read_login_flag(const platform::Store& store) { return store.get(kLoginFlag); }

}  // namespace zorvik
