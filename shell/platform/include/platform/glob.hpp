#pragma once
// Glob patterns over labels and URLs: '*' any run, '?' one character, '[...]' a class.
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform {

class Glob {
public:
    static Result<Glob> compile(std::string_view pattern);
    bool matches(std::string_view text) const;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};

}  // namespace platform
