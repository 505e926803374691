#pragma once
// One HTTPS GET with libcurl: certificate and host name verified, HTTPS only (redirects included),
// bounded in time and size. Runs on the calling thread; call it from the worker pool only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.hpp"

namespace platform::updater {

struct HttpsOptions {
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds connect_timeout{15'000};
    std::chrono::milliseconds total_timeout{30'000};
    // A transfer slower than one byte a second for this long is given up.
    std::chrono::seconds stall_timeout{30};
    std::uint64_t max_bytes = 1 << 20;
    // PEM file trusted instead of the system's certificate store. Set by tests only.
    std::optional<std::filesystem::path> trust_store;
};

struct HttpsSink {
    // The final (2xx) response's headers are in: its declared length, when it has one.
    std::function<void(std::optional<std::uint64_t> content_length)> on_start;
    std::function<void(std::span<const std::uint8_t> chunk)> on_chunk;
};

struct HttpsResponse {
    long status = 0;
};

// True for "https://..." (any letter case of the scheme).
bool is_https_url(std::string_view url);

// Fails on a non-HTTPS address, a refused certificate, a non-2xx answer, a transfer that stalls or
// runs out of time, more than max_bytes, or a body shorter than its declared length.
Result<HttpsResponse> https_get(const std::string& url, const HttpsOptions& options, const HttpsSink& sink);

// Convenience: the whole body in memory (a 204 answer yields an empty body).
struct HttpsBody {
    long status = 0;
    std::vector<std::uint8_t> body;
};
Result<HttpsBody> https_get_body(const std::string& url, const HttpsOptions& options);

}  // namespace platform::updater
