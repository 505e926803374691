#pragma once
// Hands addresses and files to the desktop's default handlers (through GIO and D-Bus, never a
// shell command line). Blocking: call from a worker thread.
#include <filesystem>
#include <string>

#include "platform/result.hpp"

namespace platform::services {

Result<void> open_with_default_handler(const std::string& uri);
// Shows the item selected in its folder in the file manager; falls back to opening the folder.
Result<void> reveal_in_file_manager(const std::filesystem::path& item);

}  // namespace platform::services
