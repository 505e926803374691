#pragma once
// Zorvik's names on its pages and on the system: the scheme "zorvik", window.__ZORVIK__, the
// message handler "zorvik", "data-zorvik-drag-region", window.__ZORVIK_OS__, …
#include "platform/identity.hpp"

namespace zorvik {

platform::Identity app_identity();

}  // namespace zorvik
