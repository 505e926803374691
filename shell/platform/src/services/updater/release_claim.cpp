/*
 * Decides from the signed trusted comment whether a release may be installed, without needing the
 * package itself. accept_release first has the comment's signature verified, then
 * read_release_claim extracts the version and target, and check_release compares them with this
 * platform, the running version and the manifest's offer. The order matters: the comment's words
 * count for nothing until the signature holds.
 */
#include "services/updater/release_claim.hpp"

#include <optional>

#include "services/updater/manifest.hpp"
#include "services/updater/updater_config.hpp"

namespace platform::updater {
namespace {

Error comment_error(const std::string& what) { return Error{"the update signature's trusted comment " + what}; }

// Semantic-version precedence ignores build metadata, so compare alone would treat 1.2.0+a and
// 1.2.0+b as the same release.
bool same_version(const SemVer& a, const SemVer& b) { return compare(a, b) == 0 && a.build == b.build; }

}  // namespace

Result<ReleaseClaim> read_release_claim(std::string_view comment) {
    std::optional<std::string_view> version, target;
    while (!comment.empty()) {
        const auto start = comment.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        comment.remove_prefix(start);
        const auto end = comment.find_first_of(" \t");
        const std::string_view word = comment.substr(0, end);
        comment.remove_prefix(word.size());

        const auto colon = word.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = word.substr(0, colon), value = word.substr(colon + 1);
        std::optional<std::string_view>* const field = name == "version" ? &version : name == "target" ? &target : nullptr;
        if (!field) continue;
        // Two values would leave it to the reader which one counts.
        if (field->has_value()) return comment_error("names the " + std::string(name) + " twice");
        *field = value;
    }
    if (!version && !target) return comment_error("names no version and no target");
    if (!version || version->empty()) return comment_error("names no version");
    if (!target || target->empty()) return comment_error("names no target");
    // Parsed as written: unlike parse_manifest, this strips no leading "v".
    auto parsed = SemVer::parse(*version);
    if (!parsed) {
        return comment_error("names the version \"" + std::string(*version) + "\", which is not a semantic version");
    }
    return ReleaseClaim{std::move(parsed).value(), std::string(*target)};
}

// With 1.1.0 running and 1.2.0 offered, a claim of 1.2.0 passes. A claim of 1.0.0 fails as not
// newer, so an old signed package cannot pass under a higher manifest version, and 1.3.0 fails
// because it differs from the offer.
Result<void> check_release(const ReleaseClaim& claim, const SemVer& offered, const SemVer& running,
                           std::string_view this_target) {
    if (claim.target != this_target) {
        return Error{"the update package is signed for " + claim.target + ", not for this program's platform " +
                     std::string(this_target)};
    }
    if (!is_newer(claim.version, running)) {
        return Error{"the update package is signed as version " + claim.version.to_string() +
                     ", which is not newer than the running version " + running.to_string()};
    }
    if (!same_version(claim.version, offered)) {
        return Error{"the update package is signed as version " + claim.version.to_string() +
                     ", but the manifest offers version " + offered.to_string()};
    }
    return ok();
}

// Says nothing about the package's bytes; verify checks those against the same signature.
Result<void> accept_release(const PublicKey& key, const Signature& signature, const SemVer& offered,
                            const SemVer& running) {
    if (auto signed_comment = verify_trusted_comment(key, signature); !signed_comment) return signed_comment;
    const auto claim = read_release_claim(signature.trusted_comment);
    if (!claim) return claim.error();
    return check_release(claim.value(), offered, running, release_target());
}

}  // namespace platform::updater
