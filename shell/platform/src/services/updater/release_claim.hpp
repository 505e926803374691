#pragma once
// What a signed release says it is. The release signing step (scripts/sign-release.sh) writes the
// package's version and platform target into the signature's trusted comment, which the global
// signature covers:
//
//   trusted comment: file:zorvik-1.2.0-linux-x86_64 version:1.2.0 target:linux-x86_64
//
// Fields are "name:value" words separated by spaces or tabs; "version" and "target" must each
// appear exactly once, other fields ("file", a tool's "timestamp") are informative. A target is
// "<platform>-<architecture>" as default_target() and build_arch() name them.
//
// The manifest's version alone proves nothing: a host can list any version beside a genuine older
// package, or another platform's package. Only what the key signed decides what is installed.
#include <string>
#include <string_view>

#include "platform/result.hpp"
#include "platform/semver.hpp"
#include "services/updater/minisign.hpp"

namespace platform::updater {

struct ReleaseClaim {
    SemVer version;
    std::string target;
};

// Reads version and target from a trusted comment; a comment that names either not exactly once,
// or a version that is not a semantic version, is refused.
Result<ReleaseClaim> read_release_claim(std::string_view trusted_comment);

// Refuses a package for another target, one not newer than the running version, and one whose
// version differs from the version the manifest offers.
Result<void> check_release(const ReleaseClaim& claim, const SemVer& offered, const SemVer& running,
                           std::string_view this_target);

// The signed trusted comment of `signature`, checked as above against this build's target. Needs
// no package bytes, so a refused release is never fetched.
Result<void> accept_release(const PublicKey& key, const Signature& signature, const SemVer& offered,
                            const SemVer& running);

}  // namespace platform::updater
