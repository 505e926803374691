#pragma once
// What the operating-system service reports, read once from the running system.
#include <optional>
#include <string>

#include "platform/json.hpp"

namespace platform::services {

struct OsInfo {
    std::string eol = "\n";
    std::string os_type = "linux";
    std::string platform = "linux";
    std::string family = "unix";
    std::string version;  // kernel release
    std::string arch;     // machine name, e.g. "x86_64"
    std::string exe_extension;

    static OsInfo current();
    Json to_json() const;
};

// "en_US.UTF-8" -> "en-US"; nothing for the "C"/"POSIX" locale or an empty value.
std::optional<std::string> bcp47_from_posix_locale(const std::string& value);
// The user's message locale from the usual environment variables.
std::optional<std::string> current_locale();
std::optional<std::string> host_name();

}  // namespace platform::services
