#pragma once
// The program's own file and starting it again. An installed update renames a new file over the
// program's path; from then on /proc/self/exe names the old, deleted file, so the path is taken
// once, at start, and restarts run the file that is at that path now.
#include <filesystem>

#include "platform/result.hpp"

namespace platform::runtime {

// The path the program was started from (read at the first call; call it early).
Result<std::filesystem::path> executable_path();

// Replaces the process with the file at executable_path(), with the same arguments. Comes back
// only when that fails.
Error exec_executable();

}  // namespace platform::runtime
