#pragma once
// Detached signatures in the minisign file format, checked with libsodium.
//
// Public key file:   "untrusted comment: ...\n" + base64("Ed" | key id (8) | Ed25519 key (32)) + "\n"
// Signature file:    "untrusted comment: ...\n"
//                    base64(alg (2) | key id (8) | signature (64)) + "\n"
//                    "trusted comment: <text>\n"
//                    base64(global signature (64)) + "\n"
// alg "Ed" signs the file itself, "ED" signs its BLAKE2b-512 hash; the global signature covers
// signature | trusted comment text, so the trusted comment cannot be swapped.
// The update configuration and the update manifest carry these files in base64 once more.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = false;  // "ED": the signature covers BLAKE2b-512 of the file
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// The key id as minisign prints it ("A07153A0F3966D13"; no leading zeros, so "8FCAD256A1922F").
std::string key_id_text(const KeyId& id);

// From the base64 form of a public key file (132 to 152 characters: the comment names the key id
// without leading zeros); the bare
// key line of such a file is accepted as well.
Result<PublicKey> parse_public_key(std::string_view base64_text);

// From the base64 form of a signature file, as an update manifest carries it.
Result<Signature> parse_signature(std::string_view base64_text);

// Refuses a signature by another key and a trusted comment that the global signature does not
// cover. Needs no data: what a release claims can be checked before its package is fetched.
Result<void> verify_trusted_comment(const PublicKey& key, const Signature& signature);

// Refuses a signature by another key, a signature that does not match the data, and a trusted
// comment that the global signature does not cover.
Result<void> verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data);

}  // namespace platform::updater
