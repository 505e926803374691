#pragma once
#include <string>
#include <string_view>

namespace zorvik {

// "Hello, " + name + "!", the name unchanged.
std::string greet(std::string_view name);

}  // namespace zorvik
