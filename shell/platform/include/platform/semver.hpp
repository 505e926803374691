#pragma once
// Semantic versions (major.minor.patch[-pre][+build]) with precedence as semver 2.0 orders them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;    // without the leading '-'
    std::string build;  // without the leading '+'; takes no part in ordering

    static Result<SemVer> parse(std::string_view text);
    std::string to_string() const;
};

// <0, 0, >0 like strcmp; build metadata is ignored.
int compare(const SemVer& a, const SemVer& b);
inline bool operator<(const SemVer& a, const SemVer& b) { return compare(a, b) < 0; }
inline bool operator>(const SemVer& a, const SemVer& b) { return compare(a, b) > 0; }
inline bool same_precedence(const SemVer& a, const SemVer& b) { return compare(a, b) == 0; }

}  // namespace platform
