#pragma once
// Putting a verified update package in place.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/result.hpp"

namespace platform::updater {

// The path the running program was started from, also after an update replaced the file there.
Result<std::filesystem::path> running_executable();

// Replaces `target` with `content` atomically: the content is written to a new file beside it,
// flushed to disk and made executable, then renamed over the target, and the directory is flushed.
// If any step fails the new file is removed and the target is left as it was.
Result<void> replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> content);

#ifdef _WIN32
// Writes the installer to the temporary folder as `file_name` (plus ".msi" or "-setup.exe") and starts
// it in `install_mode` ("passive": unattended, showing only its progress). The caller then ends the
// program; the installer starts it again.
Result<void> launch_installer(std::span<const std::uint8_t> installer, const std::string& url,
                              const std::string& install_mode, const std::string& file_name);
#endif

}  // namespace platform::updater
