#pragma once
#include "platform/app.hpp"
#include "platform/builder.hpp"

namespace zorvik {

// Installs the command handler, registers the eight services in their fixed order, installs the
// start-up step and the answer to a second start on the same data folder.
platform::Builder configure_builder(platform::Builder builder);

}  // namespace zorvik
