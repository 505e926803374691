// Glob patterns: '*' any run of characters (including none), '?' exactly one character,
// '[...]' one character of a class ("[a-z]", "[!0-9]" or "[^0-9]" negated; a ']' right after the
// opening bracket is literal), '\x' the character x itself. Patterns are checked once, when
// compiled; matching then walks the checked pattern without allocating.
#include "platform/glob.hpp"

#include <cstddef>

namespace platform {
namespace {

// Index just past the class that starts at `open` (the '['), or npos when it is unterminated.
std::size_t class_end(std::string_view p, std::size_t open) {
    std::size_t i = open + 1;
    if (i < p.size() && (p[i] == '!' || p[i] == '^')) ++i;
    if (i < p.size() && p[i] == ']') ++i;  // literal ']' as first member
    while (i < p.size() && p[i] != ']') ++i;
    return i < p.size() ? i + 1 : std::string_view::npos;
}

// Whether `c` belongs to the class p[open, end).
bool class_matches(std::string_view p, std::size_t open, std::size_t end, char c) {
    std::size_t i = open + 1;
    bool negated = false;
    if (p[i] == '!' || p[i] == '^') {
        negated = true;
        ++i;
    }
    const std::size_t last = end - 1;  // the closing ']'
    bool found = false;
    bool first = true;
    while (i < last) {
        const char lo = p[i];
        if (!(first && lo == ']') && i + 2 < last && p[i + 1] == '-') {
            const char hi = p[i + 2];
            if (static_cast<unsigned char>(lo) <= static_cast<unsigned char>(c) &&
                static_cast<unsigned char>(c) <= static_cast<unsigned char>(hi))
                found = true;
            i += 3;
        } else {
            if (lo == c) found = true;
            ++i;
        }
        first = false;
    }
    return found != negated;
}

// Matches one pattern element at p[pi] against c; sets `next` to the index after the element.
bool element_matches(std::string_view p, std::size_t pi, char c, std::size_t& next) {
    if (p[pi] == '?') {
        next = pi + 1;
        return true;
    }
    if (p[pi] == '[') {
        next = class_end(p, pi);
        return class_matches(p, pi, next, c);
    }
    if (p[pi] == '\\' && pi + 1 < p.size()) {
        next = pi + 2;
        return p[pi + 1] == c;
    }
    next = pi + 1;
    return p[pi] == c;
}

}  // namespace

Result<Glob> Glob::compile(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            if (i + 1 == pattern.size())
                return Error{"invalid glob pattern `" + std::string(pattern) + "`: dangling escape at the end"};
            ++i;
        } else if (pattern[i] == '[') {
            const std::size_t end = class_end(pattern, i);
            if (end == std::string_view::npos)
                return Error{"invalid glob pattern `" + std::string(pattern) + "`: unterminated character class"};
            const std::size_t body = end - 1 - (i + 1);
            const bool negated = pattern[i + 1] == '!' || pattern[i + 1] == '^';
            if (body == 0 || (negated && body == 1))
                return Error{"invalid glob pattern `" + std::string(pattern) + "`: empty character class"};
            i = end - 1;
        }
    }
    Glob glob;
    glob.pattern_ = std::string(pattern);
    return glob;
}

bool Glob::matches(std::string_view text) const {
    const std::string_view p = pattern_;
    if (p == "*") return true;
    // Iterative matcher with one backtrack point: the last '*' seen and the text position it
    // has consumed up to. Linear in practice, never exponential.
    std::size_t pi = 0, ti = 0;
    std::size_t star = std::string_view::npos, star_text = 0;
    while (ti < text.size()) {
        std::size_t next = 0;
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            star_text = ti;
        } else if (pi < p.size() && element_matches(p, pi, text[ti], next)) {
            pi = next;
            ++ti;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ti = ++star_text;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace platform
