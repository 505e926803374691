#pragma once
// The update manifest: one JSON file per platform ("latest_<target>.json") on the update host.
//
//   {
//     "version": "1.2.0",                       semantic version, a leading "v" is tolerated; the
//                                               package's signature must name it (release_claim.hpp)
//     "notes": "What changed",                  optional text
//     "pub_date": "2026-12-01T08:00:00Z",       optional text (RFC 3339)
//     "platforms": {
//       "linux": {                              the target the console asks for ("linux", "windows"),
//         "url": "https://…/app-1.2.0",         or "<target>-<arch>" ("linux-x86_64")
//         "signature": "<base64 of the package's minisign signature file>"
//       }
//     }
//   }
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.hpp"
#include "platform/result.hpp"
#include "platform/semver.hpp"

namespace platform::updater {

struct UpdateManifest {
    SemVer version;
    std::string version_text;  // as the manifest writes it
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::string url;
    std::string signature;
    Json raw;
};

Result<UpdateManifest> parse_manifest(std::string_view text, std::string_view target, std::string_view arch);

// True when `offered` is a newer version than `running` by semantic-version precedence.
bool is_newer(const SemVer& offered, const SemVer& running);

}  // namespace platform::updater
