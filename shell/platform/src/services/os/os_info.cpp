/*
 * Reads the kernel's uname data, the locale variables and the host name, and turns them into
 * values for the "os" service.
 */
#include "services/os/os_info.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::services {

OsInfo OsInfo::current() {
    OsInfo info;
    utsname name{};
    // If uname fails, version and arch stay empty.
    if (::uname(&name) == 0) {
        info.version = name.release;
        info.arch = name.machine;
    }
    return info;
}

Json OsInfo::to_json() const {
    return {{"eol", eol},         {"os_type", os_type}, {"platform", platform},         {"family", family},
            {"version", version}, {"arch", arch},       {"exe_extension", exe_extension}};
}

std::optional<std::string> bcp47_from_posix_locale(const std::string& value) {
    // Cuts off the charset and modifier: "sr_RS@latin" gives "sr-RS", and "C.UTF-8" gives nothing.
    std::string tag = value.substr(0, value.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return std::nullopt;
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

std::optional<std::string> current_locale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, so LC_ALL=C yields nothing even when LANG names a
        // language.
        if (value && *value) return bcp47_from_posix_locale(value);
    }
    return std::nullopt;
}

std::optional<std::string> host_name() {
    char buffer[256] = {};
    // The last byte stays zero, since a truncated name may come without a terminator.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::nullopt;
    return std::string(buffer);
}

}  // namespace platform::services
