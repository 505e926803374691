/*
 * Chooses the MIME type of a served asset, from its bytes first and from the request path second.
 * media_type takes the first signature that matches the content and turns to the extension table
 * when none does; a path ending in ".svg" skips the signatures altogether. The table answers
 * "text/html" for anything it does not know, so the result is never empty.
 */
#include <array>
#include <cstring>

#include "platform/asset_serving.hpp"

namespace platform {
namespace {

// The magic is a view with its own length because some signatures contain zero bytes, which would
// cut a C string short. The offset is 4 for MP4, whose "ftyp" tag follows a four-byte size.
struct Signature {
    std::size_t offset;
    std::string_view magic;
    const char* mime;
};

using namespace std::string_view_literals;

// Binary formats recognised by their leading bytes. Text formats are not sniffed: their type comes
// from the extension. Web fonts all answer "application/font-woff", which web views accept for
// every font format.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    Signature{0, "\x1F\x8B"sv, "application/gzip"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "\x00" "asm"sv, "application/wasm"},
    Signature{0, "wOF2"sv, "application/font-woff"},
    Signature{0, "wOFF"sv, "application/font-woff"},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "application/font-sfnt"},
    Signature{0, "OTTO"sv, "application/font-sfnt"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"},
    Signature{4, "ftypisom"sv, "video/mp4"},
    Signature{4, "ftypmp42"sv, "video/mp4"},
    Signature{4, "ftypmp41"sv, "video/mp4"},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    Signature{0, "\xFD" "7zXZ\x00"sv, "application/x-xz"},
    Signature{0, "BZh"sv, "application/x-bzip2"},
    Signature{0, "\x28\xB5\x2F\xFD"sv, "application/zstd"},
};

// The first match in table order wins, so a longer signature must come before a shorter one that
// is its prefix.
const char* sniff(const std::vector<std::uint8_t>& content) {
    for (const auto& s : kSignatures) {
        // Keeps memcmp inside the content: "ftypisom" at offset 4 needs at least 12 bytes, and
        // empty content matches nothing.
        if (content.size() < s.offset + s.magic.size()) continue;
        if (std::memcmp(content.data() + s.offset, s.magic.data(), s.magic.size()) == 0) return s.mime;
    }
    // RIFF containers: only WebP is of interest to pages.
    if (content.size() >= 12 && std::memcmp(content.data(), "RIFF", 4) == 0 &&
        std::memcmp(content.data() + 8, "WEBP", 4) == 0)
        return "image/webp";
    // Null sends media_type on to the extension.
    return nullptr;
}

const char* by_extension(std::string_view ext) {
    struct Row {
        std::string_view ext;
        const char* mime;
    };
    static constexpr Row kTable[] = {
        {"css", "text/css"},          {"less", "text/css"},
        {"sass", "text/css"},         {"styl", "text/css"},
        {"csv", "text/csv"},          {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},    {"mjs", "text/javascript"},
        {"json", "application/json"}, {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},         {"bin", "application/octet-stream"},
        {"rtf", "application/rtf"},   {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    };
    // The comparison is exact and case-sensitive: "css" gives "text/css", but "CSS" falls through
    // to the default.
    for (const auto& row : kTable)
        if (row.ext == ext) return row.mime;
    return "text/html";
}

}  // namespace

std::string media_type(std::string_view request_path, const std::vector<std::uint8_t>& content) {
    const bool svg = request_path.size() >= 4 && request_path.substr(request_path.size() - 4) == ".svg";
    if (!svg) {
        if (const char* sniffed = sniff(content)) return sniffed;
    }
    const auto dot = request_path.rfind('.');
    // Without a dot the whole path is looked up. The last dot may also sit in a directory name:
    // "v1.2/about" yields "2/about", which matches no row and so becomes "text/html".
    const std::string_view ext = dot == std::string_view::npos ? request_path : request_path.substr(dot + 1);
    return by_extension(ext);
}

}  // namespace platform
