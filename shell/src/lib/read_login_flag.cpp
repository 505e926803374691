#include "lib/read_login_flag.hpp"

namespace zorvik {

std::optional<platform::Json> read_login_flag(const platform::Store& store) { return store.get("is_login"); }

}  // namespace zorvik
