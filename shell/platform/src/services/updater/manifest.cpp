/*
 * Turns the manifest's JSON text into an UpdateManifest for one platform and compares versions.
 * parse_manifest works from the outside in, first the version, then the optional texts, then the
 * platform entry, and returns at the first problem with an error built by manifest_error. It
 * checks that a signature is present but not whether it is valid.
 */
#include "services/updater/manifest.hpp"

namespace platform::updater {
namespace {

// A value of another type counts as absent, so a numeric "notes" is ignored, while a numeric "url"
// is reported as missing.
std::optional<std::string> optional_text(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

Error manifest_error(const std::string& what) { return Error{"the update manifest is invalid: " + what}; }

}  // namespace

Result<UpdateManifest> parse_manifest(std::string_view text, std::string_view target, std::string_view arch) {
    // With exceptions off, a syntax error comes back as a discarded value.
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return manifest_error("it is not JSON");
    if (!root.is_object()) return manifest_error("it is not a JSON object");

    UpdateManifest manifest;
    const auto version = root.find("version");
    if (version == root.end() || !version->is_string()) return manifest_error("\"version\" is missing");
    manifest.version_text = version->get<std::string>();
    // Only this view loses the leading "v": "v1.2.0" is parsed as "1.2.0", while version_text
    // keeps the manifest's spelling.
    std::string_view version_text = manifest.version_text;
    if (version_text.starts_with('v')) version_text.remove_prefix(1);
    auto parsed = SemVer::parse(version_text);
    if (!parsed) {
        return manifest_error("\"version\" " + manifest.version_text + " is not a semantic version: " +
                              parsed.error().message);
    }
    manifest.version = std::move(parsed).value();
    manifest.notes = optional_text(root, "notes");
    manifest.pub_date = optional_text(root, "pub_date");

    const auto platforms = root.find("platforms");
    if (platforms == root.end() || !platforms->is_object()) return manifest_error("\"platforms\" is missing");
    // The bare target wins over the longer form: "linux" is tried first, then "linux-x86_64". A
    // faulty "linux" entry is an error and does not fall back to the second name.
    auto entry = platforms->find(std::string(target));
    if (entry == platforms->end()) entry = platforms->find(std::string(target) + "-" + std::string(arch));
    if (entry == platforms->end()) {
        return manifest_error("it lists no package for the platform \"" + std::string(target) + "\"");
    }
    if (!entry->is_object()) return manifest_error("the entry for \"" + std::string(target) + "\" is not an object");
    const auto url = optional_text(*entry, "url");
    const auto signature = optional_text(*entry, "signature");
    if (!url || url->empty()) return manifest_error("the package for \"" + std::string(target) + "\" has no \"url\"");
    if (!signature || signature->empty()) {
        return manifest_error("the package for \"" + std::string(target) + "\" has no \"signature\"");
    }
    manifest.url = *url;
    manifest.signature = *signature;
    // Moved last, because entry and the other iterators point into root.
    manifest.raw = std::move(root);
    return manifest;
}

// Strictly greater, so a version of equal precedence is not newer.
bool is_newer(const SemVer& offered, const SemVer& running) { return compare(offered, running) > 0; }

}  // namespace platform::updater
