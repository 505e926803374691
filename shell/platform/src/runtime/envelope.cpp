/*
 * Turns the text of a page's command call into a Request, and values into JSON text for the page.
 * Bad input comes back as an error or an empty result, which the caller passes to the page as a
 * rejection.
 */
#include "runtime/envelope.hpp"

#include <array>

namespace platform::runtime {

namespace {

constexpr std::string_view kMalformed = "malformed command message: ";

// Gives -1 for anything outside the alphabet, including '=', white space and the '-' and '_' of
// the URL variant.
int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Collects 6 bits per character and emits a byte whenever 8 are there. "TWE=" loses its padding,
// then 19, 22 and 4 give the bytes 77 and 97, and the 2 bits left over are dropped. Empty text
// gives an empty vector, not a failure.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // One character beyond a group of four carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = base64_value(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

Result<Request> parse_request(std::string_view text) {
    auto parsed = parse_json(text);
    if (!parsed) return Error{std::string(kMalformed) + parsed.error().message};
    Json doc = std::move(parsed).value();
    if (!doc.is_object()) return Error{std::string(kMalformed) + "expected a JSON object"};

    Request request;
    const auto cmd = doc.find("cmd");
    if (cmd == doc.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
        return Error{std::string(kMalformed) + "the command name is missing"};
    request.command = cmd->get<std::string>();

    // A missing token is no error here; it stays empty for the caller to compare.
    if (const auto token = doc.find("token"); token != doc.end() && token->is_string())
        request.token = token->get<std::string>();

    // Bytes take precedence: when present, args is not read and stays an empty object.
    if (const auto bytes = doc.find("bytes"); bytes != doc.end()) {
        if (!bytes->is_string())
            return Error{"invalid args for command " + request.command + ": the byte payload is not base64 text"};
        auto decoded = decode_base64(bytes->get_ref<const std::string&>());
        if (!decoded)
            return Error{"invalid args for command " + request.command + ": the byte payload is not base64 text"};
        request.bytes = std::move(*decoded);
        return request;
    }

    // Absent and null both mean no arguments.
    if (const auto args = doc.find("args"); args != doc.end() && !args->is_null()) {
        if (!args->is_object())
            return Error{"invalid args for command " + request.command + ": expected a JSON object, got " +
                         std::string(args->type_name())};
        request.args = std::move(*args);
    }
    return request;
}

std::string to_page_json(const Json& value) {
    // The replace handler matters: by default dump throws on a string that is not UTF-8.
    return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

bool valid_name(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '/' || c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace platform::runtime
