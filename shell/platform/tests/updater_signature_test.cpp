// Package signatures: fixtures made by the minisign tool at test time, checked by the updater.
#include <gtest/gtest.h>

#include <random>

#include "services/updater/minisign.hpp"
#include "updater_test_support.hpp"

namespace platform::updater {
namespace {

using namespace platform::updater_testing;

// Makes two key pairs and a 200,000-byte package once for the suite, has the package signed at
// test time, and checks how parse_public_key, parse_signature and verify treat genuine, altered
// and malformed input. Keys and signatures travel as the base64 form of their whole files; check()
// chains parsing and verifying and returns the first error, so a test can look at one message. The
// static members are shared by the fixture's tests, which work on copies of the package data.
// Signing also leaves a .minisig file beside the package, so the tests that read that file sign
// first.
class UpdaterSignature : public ::testing::Test {
protected:
    // The directory must exist first, because the keys and the package are put into it.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        trusted_ = new KeyPair(KeyPair::make(dir_->path(), "trusted"));
        other_ = new KeyPair(KeyPair::make(dir_->path(), "other"));
        // The fixed seed gives the same package bytes on each run, so a failure can be repeated.
        std::mt19937 random(42);
        std::string content(200'000, '\0');
        for (auto& c : content) c = static_cast<char>(random());
        package_path_ = new fs::path(*dir_ / "sample-1.2.0");
        write_bytes(*package_path_, content);
    }
    // The directory goes last, after the objects that refer to files inside it.
    static void TearDownTestSuite() {
        delete package_path_;
        delete other_;
        delete trusted_;
        delete dir_;
    }

    // An ASSERT cannot be used in a function that returns a value, so a key that does not parse is
    // recorded with EXPECT and an empty key is returned.
    static PublicKey trusted_key() {
        auto key = parse_public_key(trusted_->pubkey_setting());
        EXPECT_TRUE(key.ok()) << key.error().message;
        return key.ok() ? key.value() : PublicKey{};
    }
    // A parse error is passed on unchanged, so the message tells whether the signature was
    // malformed or failed in verify.
    static Result<void> check(const std::string& signature_setting, const std::vector<std::uint8_t>& data) {
        const auto signature = parse_signature(signature_setting);
        if (!signature) return signature.error();
        return verify(trusted_key(), signature.value(), data);
    }

    // These are null until SetUpTestSuite has run, so trusted_key() and check() can be called only
    // from tests of this fixture.
    static TempDir* dir_;
    static KeyPair* trusted_;
    static KeyPair* other_;
    static fs::path* package_path_;
};
TempDir* UpdaterSignature::dir_ = nullptr;
KeyPair* UpdaterSignature::trusted_ = nullptr;
KeyPair* UpdaterSignature::other_ = nullptr;
fs::path* UpdaterSignature::package_path_ = nullptr;

TEST_F(UpdaterSignature, ThePublicKeySettingIsTheBase64FormOfTheKeyFile) {
    // 152 characters when the key id has 16 hex digits; the tool prints ids without leading zeros,
    // so one key in sixteen or so gives a shorter file.
    const std::string setting = trusted_->pubkey_setting();
    const std::string file = read_text(trusted_->public_file);
    EXPECT_EQ(setting, base64(file));
    // The file holds 39 characters of fixed comment text, the id, a newline, 56 key characters and
    // a newline. Base64 turns each started group of 3 bytes into 4 characters: a one-digit id
    // makes 98 bytes and 33 * 4 = 132, and 16 digits make 113 bytes and 38 * 4 = 152.
    EXPECT_GE(setting.size(), 132u);
    EXPECT_LE(setting.size(), 152u);
    const auto key = parse_public_key(setting);
    ASSERT_TRUE(key.ok()) << key.error().message;
    // The key id the tool writes into the file's comment is the one read from the key itself.
    EXPECT_NE(file.find("minisign public key " + key_id_text(key->key_id) + "\n"), std::string::npos) << file;
    // The bare key line works too.
    const std::string line = file.substr(file.find('\n') + 1, 56);
    // The 56 characters are the base64 form of 42 bytes: 2 for the algorithm, 8 for the key id and
    // 32 for the key.
    const auto bare = parse_public_key(line);
    ASSERT_TRUE(bare.ok()) << bare.error().message;
    EXPECT_EQ(bare->key, key->key);
}

TEST(UpdaterKeyId, IsPrintedAsTheToolPrintsItWithoutLeadingZeros) {
    // The id is stored little-endian: the last byte is the most significant.
    const struct {
        KeyId id;
        const char* text;
    } cases[] = {
        {{0x13, 0x6D, 0x96, 0xF3, 0xA0, 0x53, 0x71, 0xA0}, "A07153A0F3966D13"},
        {{0x2F, 0x92, 0xA1, 0x56, 0xD2, 0xCA, 0x8F, 0x00}, "8FCAD256A1922F"},
        {{0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "F"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "0"},
    };
    // The bytes are read from last to first and leading zero digits are dropped, so 2F 92 A1 56 D2
    // CA 8F 00 becomes 8FCAD256A1922F. Single digits are dropped, not just whole bytes: a lowest
    // byte of 0F with zeros above it prints as "F".
    for (const auto& c : cases) EXPECT_EQ(key_id_text(c.id), c.text);
}

TEST(UpdaterKeyId, AKeyFileWhoseIdHasLeadingZerosIsRead) {
    // A key file as the tool writes it for an id with a zero top byte: 14 hex digits, 148 characters.
    std::string raw = "Ed";
    const KeyId id{0x2F, 0x92, 0xA1, 0x56, 0xD2, 0xCA, 0x8F, 0x00};
    raw.append(id.begin(), id.end());
    // The key bytes are filler, as this test looks only at the id.
    raw.append(32, '\x5A');
    const std::string file = "untrusted comment: minisign public key 8FCAD256A1922F\n" + base64(raw) + "\n";
    // Base64 is applied twice: once to the 42 raw bytes for the key line, and here to the whole
    // file for the setting.
    const std::string setting = base64(file);
    // 39 + 14 + 1 + 56 + 1 = 111 bytes, and 37 * 4 = 148.
    EXPECT_EQ(setting.size(), 148u);
    const auto key = parse_public_key(setting);
    ASSERT_TRUE(key.ok()) << key.error().message;
    EXPECT_EQ(key->key_id, id);
    EXPECT_EQ(key_id_text(key->key_id), "8FCAD256A1922F");
}

TEST_F(UpdaterSignature, APackageTheToolSignedVerifies) {
    const auto data = read_bytes(*package_path_);
    // Both signature forms must verify: the legacy one signs the content itself, the other signs a
    // hash of it. The parser has to tell them apart, because verify needs to know which input was
    // signed.
    for (const bool legacy : {false, true}) {
        const std::string setting = trusted_->sign(*package_path_, legacy);
        const auto signature = parse_signature(setting);
        ASSERT_TRUE(signature.ok()) << signature.error().message;
        EXPECT_EQ(signature->prehashed, !legacy);
        EXPECT_EQ(signature->trusted_comment, "sample test");
        const auto verdict = verify(trusted_key(), signature.value(), data);
        EXPECT_TRUE(verdict.ok()) << (legacy ? "legacy: " : "prehashed: ") << verdict.error().message;
    }
}

TEST_F(UpdaterSignature, AChangedOrTruncatedPackageIsRefused) {
    const auto data = read_bytes(*package_path_);
    for (const bool legacy : {false, true}) {
        const std::string setting = trusted_->sign(*package_path_, legacy);
        // The first, middle and last bytes are tried, so a check that skipped either end of the
        // package would be noticed.
        for (const std::size_t at : {std::size_t{0}, data.size() / 2, data.size() - 1}) {
            auto changed = data;
            // Flipping one bit is sure to change the byte, whatever its value, and keeps the
            // length.
            changed[at] ^= 0x01;
            const auto verdict = check(setting, changed);
            ASSERT_FALSE(verdict.ok()) << "byte " << at;
            EXPECT_EQ(verdict.error().message, "the update package's signature does not match its content");
        }
        // The lengths are 0, 100,000 and 199,999, so both an empty package and one that lost a
        // single byte are covered.
        for (const std::size_t length : {std::size_t{0}, data.size() / 2, data.size() - 1}) {
            const std::vector<std::uint8_t> truncated(data.begin(), data.begin() + static_cast<long>(length));
            const auto verdict = check(setting, truncated);
            ASSERT_FALSE(verdict.ok()) << "length " << length;
            EXPECT_EQ(verdict.error().message, "the update package's signature does not match its content");
        }
    }
}

TEST_F(UpdaterSignature, APackageSignedWithAnotherKeyIsRefused) {
    const auto data = read_bytes(*package_path_);
    const auto verdict = check(other_->sign(*package_path_), data);
    ASSERT_FALSE(verdict.ok());
    EXPECT_NE(verdict.error().message.find("signed with another key"), std::string::npos) << verdict.error().message;

    // The other key's id with the trusted key's bytes still fails on the signature itself.
    auto forged = parse_signature(other_->sign(*package_path_));
    ASSERT_TRUE(forged.ok());
    // With the ids now equal, verify gets past the id comparison and has to fail on the signature.
    // A matching id alone proves nothing about who signed.
    forged->key_id = trusted_key().key_id;
    const auto forged_verdict = verify(trusted_key(), forged.value(), data);
    ASSERT_FALSE(forged_verdict.ok());
    EXPECT_EQ(forged_verdict.error().message, "the update package's signature does not match its content");
}

TEST_F(UpdaterSignature, AnAlteredTrustedCommentIsRefused) {
    const auto data = read_bytes(*package_path_);
    // The returned setting is not needed; the call is made for the .minisig file read next.
    trusted_->sign(*package_path_);
    std::string file = read_text(package_path_->string() + ".minisig");
    // The search includes the comment's own text because "untrusted comment:" also contains
    // "trusted comment:".
    const auto at = file.find("trusted comment: sample test");
    ASSERT_NE(at, std::string::npos);
    // 28 is the length of the text being replaced: 17 for "trusted comment: " and 11 for "sample
    // test".
    file.replace(at, 28, "trusted comment: sample 9.9.9");
    const auto verdict = check(base64(file), data);
    ASSERT_FALSE(verdict.ok());
    // The package is unchanged, so its own signature still holds; the failure comes from the
    // second signature, which covers the trusted comment.
    EXPECT_EQ(verdict.error().message, "the update signature's trusted comment is not signed by the update key");
}

TEST_F(UpdaterSignature, MalformedKeysAreRefused) {
    const std::string file = read_text(trusted_->public_file);
    const std::string key_line = file.substr(file.find('\n') + 1, 56);
    // Most rows break one thing. The first 100 characters of the setting decode to 75 bytes, which
    // end inside the key line. The "Xd" row has the right 42 bytes, so only its algorithm mark is
    // wrong, and the last row is as long as a bare key line but does not start with "Ed".
    const std::string cases[] = {
        "",
        "not base64 at all!",
        trusted_->pubkey_setting().substr(0, 100),                 // cut short
        base64("untrusted comment: minisign public key\n"),        // no key line
        base64("untrusted comment: x\n" + key_line.substr(0, 40) + "\n"),  // short key
        base64("untrusted comment: x\n" + base64(std::string("Xd") + std::string(40, 'k')) + "\n"),  // other algorithm
        base64(std::string(42, 'E')),
    };
    for (const auto& text : cases) {
        const auto key = parse_public_key(text);
        ASSERT_FALSE(key.ok()) << text;
        EXPECT_TRUE(key.error().message.starts_with("the update public key is malformed")) << key.error().message;
    }
}

TEST_F(UpdaterSignature, MalformedSignaturesAreRefused) {
    const std::string setting = trusted_->sign(*package_path_);
    const std::string file = read_text(package_path_->string() + ".minisig");
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The file has an untrusted comment, the signature, the trusted comment and the global
    // signature. The rows below index all four lines, so the test must stop here if any is absent.
    ASSERT_EQ(lines.size(), 4u);
    // Rebuilds the setting from chosen lines in the tool's layout, so a row differs from a valid
    // one only in the lines it changes.
    const auto join = [](std::initializer_list<std::string> parts) {
        std::string out;
        for (const auto& p : parts) out += p + "\n";
        return base64(out);
    };
    // The "Zz" row keeps the full 74 bytes (2 + 8 + 64), so its length cannot be the reason for
    // refusal. The "comment: " row still contains "trusted comment:", but not at the start of the
    // line, where it is required.
    const std::string cases[] = {
        "",
        "%%%%",
        setting.substr(0, setting.size() / 2),
        join({lines[0], lines[1]}),                                           // no trusted comment
        join({lines[0], lines[1], lines[2]}),                                 // no global signature
        join({lines[0], lines[1].substr(0, 50), lines[2], lines[3]}),         // short signature
        join({lines[0], lines[1], lines[2], lines[3].substr(0, 40)}),         // short global signature
        join({lines[0], lines[1], "comment: " + lines[2], lines[3]}),         // not a trusted comment
        join({lines[1], lines[0], lines[2], lines[3]}),                       // lines swapped
        join({lines[0], base64(std::string("Zz") + std::string(72, 's')), lines[2], lines[3]}),  // other algorithm
        base64(read_text(trusted_->public_file)),                             // a key, not a signature
    };
    for (const auto& text : cases) {
        const auto signature = parse_signature(text);
        ASSERT_FALSE(signature.ok()) << text;
        // Only the start of the message is fixed. Neither a key nor the package is passed in, so
        // these inputs are refused before any verification.
        EXPECT_TRUE(signature.error().message.starts_with("the update signature is malformed"))
            << signature.error().message;
    }
}

}  // namespace
}  // namespace platform::updater
