/*
 * Fetches one HTTPS address with libcurl and hands the body to the caller piece by piece.
 * https_get sets up a fresh curl handle for each call and blocks in curl_easy_perform, during
 * which curl calls on_write with the body data. The two share a Transfer on https_get's stack:
 * on_write checks the status, counts bytes against the limit and records why it stopped, and
 * https_get reads that record before curl's own result code. https_get_body sits on top and
 * collects the pieces in memory.
 */
#include "services/updater/https_get.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace platform::updater {
namespace {

// curl_global_init is not thread-safe in every libcurl build, so concurrent first callers wait
// here for a single run. It has to come before the first curl_easy_init.
void init_curl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Borrows the handle, options and sink; https_get keeps them alive until curl_easy_perform has
// returned.
struct Transfer {
    CURL* easy = nullptr;
    const HttpsOptions* options = nullptr;
    const HttpsSink* sink = nullptr;
    bool started = false;
    std::uint64_t received = 0;
    std::optional<std::uint64_t> declared;
    std::optional<Error> failure;  // why the write callback stopped the transfer

    // Runs once per transfer: from on_write at the first piece of a 2xx body, or from https_get
    // when no body came. curl reports an unknown length as -1, which leaves declared empty.
    void start() {
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) declared = static_cast<std::uint64_t>(length);
        if (sink->on_start) sink->on_start(declared);
    }
};

long status_of(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool is_success(long status) { return status >= 200 && status < 300; }

// curl's write callback. For a non-empty piece, returning 0 instead of its length makes curl
// abort, and failure then carries the reason to https_get.
std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (!t.started) {
        const long status = status_of(t.easy);
        if (!is_success(status)) {
            t.failure = Error{"the update host answered with HTTP status " + std::to_string(status)};
            return 0;
        }
        t.start();
        if (t.declared && *t.declared > t.options->max_bytes) {
            t.failure = Error{"the update host announced " + std::to_string(*t.declared) +
                              " bytes, more than the limit of " + std::to_string(t.options->max_bytes)};
            return 0;
        }
    }
    // The piece is counted before it is passed on, so the one that crosses the limit does not
    // reach the sink, though earlier ones have. With the default limit of 1048576, 1048570 bytes
    // received plus a piece of 10 makes 1048580 and stops the transfer.
    t.received += length;
    if (t.received > t.options->max_bytes) {
        t.failure = Error{"the update host sent more than the limit of " + std::to_string(t.options->max_bytes) +
                          " bytes"};
        return 0;
    }
    if (t.sink->on_chunk && length > 0) {
        t.sink->on_chunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), length));
    }
    return length;
}

Error transfer_error(CURL* easy, CURLcode code, const char* detail, const std::string& url, const Transfer& t) {
    // The error buffer starts zeroed, so an empty first byte means curl left no specific message
    // and the general text for the code is used.
    const std::string why = detail[0] != '\0' ? std::string(detail) : std::string(curl_easy_strerror(code));
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // The first address was HTTPS (checked before the transfer), so a redirect led elsewhere.
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        const std::string where = effective != nullptr && url != effective ? std::string(effective) + " " : "";
        return Error{"the update host redirected to a non-HTTPS address " + where +
                     "(refused: only HTTPS addresses are followed)"};
    }
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return Error{"the update host's TLS certificate was refused (" + why + ")"};
    case CURLE_OPERATION_TIMEDOUT:
        return Error{"the update host did not answer in time (" + why + ")"};
    case CURLE_PARTIAL_FILE:
        return Error{"the download ended early: " + std::to_string(t.received) + " of " +
                     (t.declared ? std::to_string(*t.declared) : std::string("?")) + " bytes arrived"};
    // CURLOPT_MAXFILESIZE_LARGE lets curl stop an oversized transfer itself, before on_write has
    // recorded a failure, so the wording matches the one used there.
    case CURLE_FILESIZE_EXCEEDED:
        return Error{"the update host sent more than the limit of " + std::to_string(t.options->max_bytes) +
                     " bytes"};
    default:
        return Error{"fetching " + url + " failed: " + why};
    }
}

}  // namespace

bool is_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

Result<HttpsResponse> https_get(const std::string& url, const HttpsOptions& options, const HttpsSink& sink) {
    if (!is_https_url(url)) return Error{"refused to fetch " + url + ": only HTTPS addresses are allowed"};
    init_curl();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return Error{"the HTTPS client could not be created"};
    CURL* const e = easy.get();

    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const auto& [name, value] : options.headers) {
        const std::string line = name + ": " + value;
        // curl_slist_append copies the line and returns the list's head, or null with the old list
        // untouched. Ownership is therefore given up only after success; a reset without the
        // release would free the list that was just extended.
        curl_slist* const grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) return Error{"out of memory while preparing the request headers"};
        (void)headers.release();
        headers.reset(grown);
    }

    Transfer t;
    t.easy = e;
    t.options = &options;
    t.sink = &sink;
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    // Without this, curl's defaults would let a redirect lead from HTTPS to plain HTTP.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.trust_store) {
        const std::string path = options.trust_store->string();
        curl_easy_setopt(e, CURLOPT_CAINFO, path.c_str());  // copied by curl
        curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));      // that file only, not the system's store
    }
    // curl_easy_setopt is variadic and reads the exact type each option expects, hence the casts
    // to long here and to curl_off_t for the size limit.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout.count()));
    // Lets curl refuse a declared length at once; on_write's own count also covers bodies that
    // declare none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "shell-updater/1");
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

    const CURLcode code = curl_easy_perform(e);
    // Checked before code, because after an abort by on_write curl reports just a general write
    // error.
    if (t.failure) return *t.failure;
    if (code != CURLE_OK) return transfer_error(e, code, detail, url, t);
    const long status = status_of(e);
    // An error answer with an empty body never reaches on_write, so the status is checked again
    // here.
    if (!is_success(status)) return Error{"the update host answered with HTTP status " + std::to_string(status)};
    if (!t.started) t.start();  // an empty body: the transfer still started and finished
    return HttpsResponse{status};
}

// Memory use is bounded by max_bytes, since https_get stops before passing on a piece that exceeds
// it. On failure the pieces gathered so far are dropped.
Result<HttpsBody> https_get_body(const std::string& url, const HttpsOptions& options) {
    HttpsBody out;
    HttpsSink sink;
    sink.on_chunk = [&out](std::span<const std::uint8_t> chunk) {
        out.body.insert(out.body.end(), chunk.begin(), chunk.end());
    };
    auto response = https_get(url, options, sink);
    if (!response) return response.error();
    out.status = response->status;
    return out;
}

}  // namespace platform::updater
