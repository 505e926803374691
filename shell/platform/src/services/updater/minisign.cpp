/*
 * Reads minisign public keys and signatures and checks them with libsodium. Both parsers undo an
 * outer base64 layer, split the text into lines, decode the inner base64 and copy the bytes out by
 * fixed offsets. verify compares key ids, checks the package's signature and ends in
 * verify_trusted_comment, which can also be called alone before the package is there. The public
 * functions that decode or verify call init_sodium first.
 */
#include "services/updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::updater {
namespace {

void init_sodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        // sodium_init only fails when no entropy source exists; verification needs none, so a
        // failure here leaves the checks below working.
        if (sodium_init() < 0) return;
    });
}

// The buffer has room for any input: a key line of 56 characters gets 56 / 4 * 3 + 3 = 45 bytes
// and is cut to the 42 decoded. Given an end pointer, libsodium may stop early and still report
// success, so end must also have reached the end of the text. No characters are skipped, which
// means a line break inside the text is refused.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Lines of a key or signature file, without their line ends; a final empty line is dropped.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The views point into the caller's buffer, which must outlive them. Empty lines in the middle
    // are kept so that later lines hold their positions: "a\r\n\nb\n" gives "a", "" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    for (auto& line : lines) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return lines;
}

constexpr std::string_view kUntrusted = "untrusted comment:";
// The final space belongs to the prefix: what follows it must be exactly the text the global
// signature covers.
constexpr std::string_view kTrusted = "trusted comment: ";

Result<PublicKey> key_from_line(std::string_view line) {
    const auto raw = decode_base64(trim(line));
    if (!raw || raw->size() != 2 + 8 + 32) {
        return Error{"the update public key is malformed: its key line is not the base64 of a 42-byte key"};
    }
    if ((*raw)[0] != 'E' || (*raw)[1] != 'd') {
        return Error{"the update public key is malformed: unsupported key algorithm"};
    }
    PublicKey key;
    // Bytes 0 and 1 are the algorithm, 2 to 9 the key id and 10 to 41 the key; the size check
    // above keeps these copies in range.
    std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
    std::copy_n(raw->begin() + 10, 32, key.key.begin());
    return key;
}

}  // namespace

std::string key_id_text(const KeyId& id) {
    // minisign reads the id as a little-endian number and prints it in hexadecimal without leading
    // zeros: an id whose top byte is zero is printed with 14 digits or fewer.
    std::uint64_t value = 0;
    // Starting from the last byte makes it the most significant: the bytes 13 6D 96 F3 A0 53 71 A0
    // become A07153A0F3966D13. Eight bytes give at most 16 digits, which fit buf with its
    // terminator.
    for (auto it = id.rbegin(); it != id.rend(); ++it) value = (value << 8) | *it;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
    return buf;
}

// Tells the two accepted forms apart by decoding once. A bare key line is base64 too, so it passes
// this step, but its decoded bytes start with the algorithm and not with the comment prefix; the
// original text then goes to key_from_line.
Result<PublicKey> parse_public_key(std::string_view base64_text) {
    init_sodium();
    const auto outer = decode_base64(trim(base64_text));
    if (!outer) return Error{"the update public key is malformed: it is not base64 text"};
    const std::string_view text(reinterpret_cast<const char*>(outer->data()), outer->size());
    if (text.starts_with(kUntrusted)) {
        const auto lines = split_lines(text);
        if (lines.size() < 2) return Error{"the update public key is malformed: the key line is missing"};
        return key_from_line(lines[1]);
    }
    // The bare key line, as "minisign -P" takes it.
    return key_from_line(base64_text);
}

Result<Signature> parse_signature(std::string_view base64_text) {
    init_sodium();
    const auto outer = decode_base64(trim(base64_text));
    if (!outer) return Error{"the update signature is malformed: it is not base64 text"};
    const std::string_view text(reinterpret_cast<const char*>(outer->data()), outer->size());
    const auto lines = split_lines(text);
    // The four lines are read by position; lines after them are ignored.
    if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
        return Error{"the update signature is malformed: it is not a signature file"};
    }
    const auto raw = decode_base64(trim(lines[1]));
    if (!raw || raw->size() != 2 + 8 + 64) {
        return Error{"the update signature is malformed: its signature line is not the base64 of 74 bytes"};
    }
    Signature sig;
    // The two algorithms differ only in the case of the second letter, and verify picks what to
    // check from this flag.
    if ((*raw)[0] == 'E' && (*raw)[1] == 'd') {
        sig.prehashed = false;
    } else if ((*raw)[0] == 'E' && (*raw)[1] == 'D') {
        sig.prehashed = true;
    } else {
        return Error{"the update signature is malformed: unsupported signature algorithm"};
    }
    std::copy_n(raw->begin() + 2, 8, sig.key_id.begin());
    std::copy_n(raw->begin() + 10, 64, sig.signature.begin());
    // Kept untrimmed, because a change of even one space would make the global signature fail.
    sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    const auto global = decode_base64(trim(lines[3]));
    if (!global || global->size() != 64) {
        return Error{"the update signature is malformed: its global signature is not the base64 of 64 bytes"};
    }
    std::copy(global->begin(), global->end(), sig.global_signature.begin());
    return sig;
}

namespace {

// Comparing ids first lets the caller report a wrong key by name instead of a bare mismatch.
Error other_key(const PublicKey& key, const Signature& sig) {
    return Error{"the update package was signed with another key (key id " + key_id_text(sig.key_id) + ", expected " +
                 key_id_text(key.key_id) + ")"};
}

}  // namespace

Result<void> verify_trusted_comment(const PublicKey& key, const Signature& sig) {
    init_sodium();
    if (sig.key_id != key.key_id) return other_key(key, sig);
    // The signed message is the 64 signature bytes followed by the comment, so a comment of 20
    // bytes gives 84. This ties the comment to this one package signature.
    std::vector<std::uint8_t> global_message(sig.signature.begin(), sig.signature.end());
    global_message.insert(global_message.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), global_message.data(), global_message.size(),
                                    key.key.data()) != 0) {
        return Error{"the update signature's trusted comment is not signed by the update key"};
    }
    return ok();
}

Result<void> verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> data) {
    init_sodium();
    if (sig.key_id != key.key_id) return other_key(key, sig);
    int verdict = -1;
    if (sig.prehashed) {
        // The full 64 bytes are needed: BLAKE2b mixes the output length into the hash, so a
        // shorter digest would not be a prefix of this one.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        verdict = crypto_sign_verify_detached(sig.signature.data(), digest.data(), digest.size(), key.key.data());
    } else {
        verdict = crypto_sign_verify_detached(sig.signature.data(), data.data(), data.size(), key.key.data());
    }
    if (verdict != 0) return Error{"the update package's signature does not match its content"};
    // A matching package is not enough; the comment must be signed by the same key as well.
    return verify_trusted_comment(key, sig);
}

}  // namespace platform::updater
