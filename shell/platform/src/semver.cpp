/*
 * Parses, prints and orders semantic versions. Parsing cuts the text into core, pre-release and
 * build, then checks each piece; the ordering relies on those checks, above all on numeric
 * identifiers having no leading zeros. The helpers work on views into the caller's text, and
 * strings are copied only into the finished SemVer.
 */
#include "platform/semver.hpp"

#include <cstdint>
#include <vector>

namespace platform {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// False for empty text, so an empty piece never counts as a number.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (!is_digit(c)) return false;
    return !s.empty();
}

// Gives at least one part and keeps empty ones: "1..2" becomes "1", "" and "2", which lets the
// callers report the gap.
std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = s.find('.', start);
        parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// A core number: digits, no leading zero, fits in 64 bits.
Result<std::uint64_t> parse_number(std::string_view s, const char* what) {
    if (s.empty()) return Error{std::string("empty string, expected a semver version")};
    if (!all_digits(s)) return Error{std::string("unexpected character in ") + what + " version number"};
    if (s.size() > 1 && s[0] == '0') return Error{std::string("invalid leading zero in ") + what + " version number"};
    std::uint64_t v = 0;
    for (char c : s) {
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product could wrap unnoticed. With v at
        // 1844674407370955161, a next digit 5 just fits and a 6 is refused.
        if (v > (UINT64_MAX - d) / 10) return Error{std::string("value of ") + what + " version number exceeds u64::MAX"};
        v = v * 10 + d;
    }
    return v;
}

// The leading zero rule holds for pre-release only, and only for pure digits: "01" fails there but
// passes as build metadata, while "0" and "01a" pass in both.
Result<void> check_identifiers(std::string_view s, bool pre) {
    const char* what = pre ? "pre-release" : "build metadata";
    for (std::string_view id : split_dots(s)) {
        if (id.empty()) return Error{std::string("empty identifier segment in ") + what};
        for (char c : id)
            if (!is_ident_char(c)) return Error{std::string("unexpected character in ") + what};
        if (pre && id.size() > 1 && id[0] == '0' && all_digits(id))
            return Error{std::string("invalid leading zero in pre-release identifier")};
    }
    return ok();
}

// Compares as text because pre-release numbers have no 64-bit limit. The longer one is larger ("9"
// before "10"), which holds only without leading zeros; at equal length, text order is number
// order.
int compare_numeric_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;  // no leading zeros
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int compare_pre(std::string_view a, std::string_view b) {
    // No pre-release means the finished release, which ranks higher: 1.0.0-rc.1 comes before
    // 1.0.0.
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    const auto pa = split_dots(a);
    const auto pb = split_dots(b);
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        const bool na = all_digits(pa[i]);
        const bool nb = all_digits(pb[i]);
        int c;
        // Numbers compare by value, so rc.2 precedes rc.10, where plain text order would reverse
        // them.
        if (na && nb) c = compare_numeric_text(pa[i], pb[i]);
        else if (na != nb) c = na ? -1 : 1;  // numeric identifiers sort first
        else c = pa[i] < pb[i] ? -1 : (pa[i] == pb[i] ? 0 : 1);
        if (c != 0) return c;
    }
    // All shared identifiers are equal, so the shorter list comes first: alpha before alpha.1.
    if (pa.size() == pb.size()) return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

}  // namespace

Result<SemVer> SemVer::parse(std::string_view text) {
    if (text.empty()) return Error{"empty string, expected a semver version"};
    std::string_view rest = text;
    std::string_view build;
    // The plus is cut off before the dash is looked for, since build metadata may hold dashes:
    // 1.0.0+a-b has build "a-b" and no pre-release.
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        build = rest.substr(plus + 1);
        rest = rest.substr(0, plus);
        // Must be caught here: further down, an empty view means that the part was absent.
        if (build.empty()) return Error{"empty identifier segment in build metadata"};
    }
    std::string_view pre;
    // The first dash splits, so later ones stay in the pre-release: 1.0.0-x-y gives "x-y".
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        pre = rest.substr(dash + 1);
        rest = rest.substr(0, dash);
        if (pre.empty()) return Error{"empty identifier segment in pre-release"};
    }
    const auto core = split_dots(rest);
    if (core.size() != 3) return Error{"expected major.minor.patch, found \"" + std::string(text) + "\""};
    SemVer v;
    const char* names[3] = {"major", "minor", "patch"};
    std::uint64_t* fields[3] = {&v.major, &v.minor, &v.patch};
    for (int i = 0; i < 3; ++i) {
        auto n = parse_number(core[i], names[i]);
        if (!n) return n.error();
        *fields[i] = n.value();
    }
    if (!pre.empty()) {
        if (auto r = check_identifiers(pre, true); !r) return r.error();
        v.pre = std::string(pre);
    }
    if (!build.empty()) {
        if (auto r = check_identifiers(build, false); !r) return r.error();
        v.build = std::string(build);
    }
    return v;
}

// For a parsed version this gives back the text it was parsed from, as leading zeros were refused.
std::string SemVer::to_string() const {
    std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre.empty()) s += "-" + pre;
    if (!build.empty()) s += "+" + build;
    return s;
}

// Returns -1, 0 or 1. Build metadata is left out, so 1.0.0+1 and 1.0.0+2 compare as 0 although
// their texts differ.
int compare(const SemVer& a, const SemVer& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
    return compare_pre(a.pre, b.pre);
}

}  // namespace platform
