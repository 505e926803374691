// The updater service end to end against a local update host over real TLS: a test CA made at
// test time is the only trust anchor, packages are signed by the minisign tool, and the install
// replaces a temporary copy of an executable.
#include <gtest/gtest.h>

#include "services/updater/updater_config.hpp"
#include "services/updater/updater_service.hpp"
#include "updater_test_support.hpp"

namespace platform::updater {
namespace {

using namespace platform::updater_testing;

// Prints one known line when run, which is how the install test tells the new executable from the
// copy of /bin/true it replaces.
const std::string kNewProgram = "#!/bin/sh\necho new-version\n";

// The costly parts, meaning keys, certificates, hosts and manifests, are made once and shared
// through s_. The install target and settings are made afresh for each test. Because the hosts are
// shared, their logs also hold requests from earlier tests, so log checks compare with a snapshot,
// look for the last match, or use a package name of their own.
class UpdaterHttps : public ::testing::Test {
protected:
    // The order of steps matters: certificates and the served folder come before the hosts that
    // use them, and the hosts before the manifests, whose addresses contain the ports the hosts
    // were given.
    static void SetUpTestSuite() {
        s_ = new Suite();
        auto& s = *s_;
        fs::create_directory(s.dir / "tls");
        s.certs = TestCertificates::make(s.dir / "tls");
        s.trusted = KeyPair::make(s.dir.path(), "trusted");
        s.other = KeyPair::make(s.dir.path(), "other");
        fs::create_directory(s.root());
        // A runnable script padded to span many chunks of the transfer.
        s.package = kNewProgram + "# " + std::string(300'000, 'p') + "\n";
        write_bytes(s.root() / "pkg", s.package);
        std::string tampered = s.package;
        // The script and the "# " take 29 bytes, so position 1000 lies in the padding and turns a
        // 'p' into a 'q'. The length is unchanged, which leaves the signature as the means of
        // noticing it.
        tampered[1000] = 'q';
        write_bytes(s.root() / "pkg-tampered", tampered);

        // Three hosts serve the same folder and differ in how they are reached: with the server
        // certificate, with the other certificate, and, given empty paths, over plain HTTP.
        s.host = std::make_unique<TestHost>(s.root(), s.certs.server_cert, s.certs.server_key, s.dir.path());
        s.other_host = std::make_unique<TestHost>(s.root(), s.certs.other_cert, s.certs.other_key, s.dir.path());
        s.plain_host = std::make_unique<TestHost>(s.root(), fs::path(), fs::path(), s.dir.path());
        // The addresses written into the manifests below need real ports, so a host without one
        // ends the setup here.
        ASSERT_NE(s.host->port(), 0);
        ASSERT_NE(s.other_host->port(), 0);
        ASSERT_NE(s.plain_host->port(), 0);

        // Signs the file for version 1.2.0 and the target this build runs on. The text is kept in
        // a string, so signing the same file again further down does not alter it.
        const std::string good_sig = s.trusted.sign_release(s.root() / "pkg", "1.2.0", release_target());
        const std::string pkg = s.host->url("https", "/files/pkg");
        // The first argument names a scenario, not a real platform: it picks latest_<name>.json
        // and the entry inside it. A test chooses its scenario through the "target" argument of
        // check, while the platform that counts for the package is the one in the signature.
        s.manifest("linux", "1.2.0", pkg, good_sig);
        // The running version is 1.1.8, so 1.1.8 is equal and 1.0.3 is older. Both entries point
        // at a properly signed package, which leaves the version as the reason for listing
        // nothing.
        s.manifest("equal", "1.1.8", pkg, good_sig);
        s.manifest("older", "1.0.3", pkg, good_sig);
        // Needs a signature of its own, because the signed version has to agree with the
        // manifest's. 1.2.0-beta.2 comes before 1.2.0 but after 1.1.8, so it still counts as an
        // update.
        s.manifest("prerelease", "1.2.0-beta.2", pkg, s.trusted.sign_release(s.root() / "pkg", "1.2.0-beta.2", release_target()));
        // This entry and the next three reuse the good signature and change just the address, so
        // each outcome comes from what the host sends.
        s.manifest("tampered", "1.2.0", s.host->url("https", "/files/pkg-tampered"), good_sig);
        s.manifest("truncated", "1.2.0", s.host->url("https", "/truncated/pkg"), good_sig);
        s.manifest("nolength", "1.2.0", s.host->url("https", "/nolength/pkg"), good_sig);
        s.manifest("stall", "1.2.0", s.host->url("https", "/stall/pkg"), good_sig);
        // Right file, version and target, but signed with the key the updater is not configured
        // with.
        s.manifest("otherkey", "1.2.0", pkg, s.other.sign_release(s.root() / "pkg", "1.2.0", release_target()));
        s.manifest("plainpkg", "1.2.0", s.plain_host->url("http", "/files/pkg"), good_sig);
        // The first address is HTTPS and the one it redirects to is not, so looking at the
        // manifest's address alone would miss it.
        s.manifest("redirectpkg", "1.2.0",
                   s.host->url("https", "/redirect?to=" + s.plain_host->url("http", "/files/pkg")), good_sig);
        s.manifest("missing", "1.2.0", s.host->url("https", "/files/nothing-here"), good_sig);
        s.hostile_releases();
        write_bytes(s.root() / "latest_garbage.json", "<html>upstream error</html>");
        // Lists "windows" but not "noentry", the target under which it is fetched. It is valid
        // JSON that simply has no package for the asker.
        write_bytes(s.root() / "latest_noentry.json",
                    R"({"version":"1.2.0","platforms":{"windows":{"url":")" + pkg + R"(","signature":"x"}}})");
    }
    static void TearDownTestSuite() {
        delete s_;
        s_ = nullptr;
    }

    // Members are destroyed in reverse order, so the hosts go first and the temporary folder they
    // serve from goes last. Keep `dir` at the top.
    struct Suite {
        TempDir dir;
        TestCertificates certs;
        KeyPair trusted, other;
        std::string package;
        std::unique_ptr<TestHost> host, other_host, plain_host;

        fs::path root() const { return dir / "root"; }
        // Writes a manifest with a single platform entry. The version also goes into the notes and
        // the date is fixed, so a test can compare the fields of the check's answer. A second call
        // for the same target overwrites the first.
        void manifest(const std::string& target, const std::string& version, const std::string& url,
                      const std::string& signature) {
            const Json manifest = {
                {"version", version},
                {"notes", "Notes for " + version},
                {"pub_date", "2026-12-01T08:00:00Z"},
                {"platforms", {{target, {{"url", url}, {"signature", signature}}}}},
            };
            write_bytes(root() / ("latest_" + target + ".json"), manifest.dump());
        }

        // Genuine packages, signed by the trusted key, that a hostile host lists under claims they do
        // not make; each under a name of its own, so the host's log tells whether it was fetched.
        void hostile_releases() {
            // Writes the package and hands back its path, ready to be signed.
            const auto release = [&](const std::string& name, const std::string& content) {
                write_bytes(root() / name, content);
                return root() / name;
            };
            const std::string mine = release_target();
            // Any target that differs from this build's will do, so the test gives the same result
            // on Windows and elsewhere.
            const std::string other_target = mine.starts_with("windows-") ? "linux-x86_64" : "windows-x86_64";
            const auto url = [&](const std::string& name) { return host->url("https", "/files/" + name); };

            const auto old_build = release("pkg-1.0.0", "#!/bin/sh\necho old-version\n");
            // The manifest offers 9.9.9 but the signature says 1.0.0, which is older than the
            // running 1.1.8. Going by the manifest alone, this would be an upgrade.
            manifest("oldbuild", "9.9.9", url("pkg-1.0.0"), trusted.sign_release(old_build, "1.0.0", mine));
            const auto running = release("pkg-1.1.8", "#!/bin/sh\necho running-version\n");
            // The edge of the version rule: a package signed as exactly the running version is not
            // newer and must be refused too.
            manifest("replay", "1.2.0", url("pkg-1.1.8"), trusted.sign_release(running, "1.1.8", mine));
            const auto newer = release("pkg-1.2.0", package);
            // 1.2.0 is newer than the running 1.1.8, so the version rule lets it pass. Comparing
            // it with the offered 1.3.0 is what catches it.
            manifest("mismatch", "1.3.0", url("pkg-1.2.0"), trusted.sign_release(newer, "1.2.0", mine));
            const auto foreign = release("pkg-other-target", package);
            // Version and content are in order here, and the signed target is the one thing that
            // does not fit.
            manifest("othertarget", "1.2.0", url("pkg-other-target"), trusted.sign_release(foreign, "1.2.0", other_target));
            const auto unnamed = release("pkg-unnamed", package);
            manifest("unnamed", "1.2.0", url("pkg-unnamed"), trusted.sign(unnamed, false, ""));
            // A release step that named its file alone: "zorvik-1.2.0" says nothing the updater may trust.
            const auto file_only = release("pkg-file-only", package);
            manifest("fileonly", "1.2.0", url("pkg-file-only"), trusted.sign(file_only, false, "file:zorvik-1.2.0"));
            // The older package's signature with its comment edited to claim the offered version.
            trusted.sign_release(old_build, "1.0.0", mine);
            // Signing has just written a fresh .minisig file beside the package, and that is the
            // text read back here.
            std::string forged = read_text(old_build.string() + ".minisig");
            const auto at = forged.find("version:1.0.0");
            // "version:1.0.0" is 13 characters long and so is its replacement, so nothing else in
            // the text moves. The edited comment now agrees with the manifest's 9.9.9, and the
            // signature over the file is still genuine. What gives it away is the signature over
            // the comment itself.
            forged.replace(at, 13, "version:9.9.9");
            manifest("forged", "9.9.9", url("pkg-1.0.0"), base64(forged));
        }
    };
    // Static because the suite's setup and teardown are static functions that run outside any
    // single test.
    static Suite* s_;

    // The service with the test CA as its only trust anchor, installing into a copy of /bin/true.
    void SetUp() override {
        // Lies in this test's own folder, so an install in one test cannot affect the next.
        target_ = work_ / "sample";
        fs::copy_file("/bin/true", target_);
        // Read before any command runs, as the reference for checking that a refused update left
        // the executable alone.
        old_program_ = read_text(target_);
        settings_.trust_store = s_->certs.ca;
        settings_.install_target = target_;
        settings_.connect_timeout = std::chrono::seconds(5);
        settings_.check_timeout = std::chrono::seconds(10);
        // Much shorter than download_timeout, so a transfer that falls silent ends after about a
        // second and not after twenty.
        settings_.stall_timeout = std::chrono::seconds(1);
        settings_.download_timeout = std::chrono::seconds(20);
    }

    // The {{target}} part stays as it is here. The service fills in the target given to check, so
    // "linux" is fetched from /files/latest_linux.json.
    std::string endpoint() const { return s_->host->url("https", "/files/latest_{{target}}.json"); }

    // Endpoints and public key reach the service through the app's configuration, and time-outs,
    // trust store and install target through its settings. `app` is declared first, so it is built
    // before the service and destroyed after it.
    struct Rig {
        UpdaterFakeApp app;
        UpdaterService service;
        Rig(const std::vector<std::string>& endpoints, const std::string& pubkey, UpdaterSettings settings)
            : app(endpoints, pubkey), service(std::move(settings)) {}
        // The namespace is written out because this member has the same name as the free function
        // and would hide it.
        Outcome call(const std::string& action, Json args) { return updater_testing::call(service, app, action, std::move(args)); }
    };
    // With no arguments this gives the working setup: the templated endpoint and the trusted key.
    // Settings are copied in at this moment, so a later change to settings_ does not reach a rig
    // already made.
    std::unique_ptr<Rig> rig(std::vector<std::string> endpoints = {}, std::optional<std::string> pubkey = {}) {
        if (endpoints.empty()) endpoints.push_back(endpoint());
        return std::make_unique<Rig>(endpoints, pubkey.value_or(s_->trusted.pubkey_setting()), settings_);
    }

    // Checks `target` and expects an update; returns its rid.
    std::uint64_t listed(Rig& r, const std::string& target) {
        const auto out = r.call("check", {{"target", target}});
        EXPECT_FALSE(out.error) << *out.error;
        // A check that finds no update answers JSON null, which has no rid to read. Returning 0
        // after recording the failure lets the caller go on without touching a missing field.
        if (!out.value || !out.value->is_object()) {
            ADD_FAILURE() << "no update listed for " << target;
            return 0;
        }
        return (*out.value)["rid"].get<std::uint64_t>();
    }

    // The exact text matters: it says the update is still pending but has no verified package. A
    // used-up or unknown id gives a different error, "there is no pending update". A failed
    // assertion in here leaves this helper, not the calling test.
    void expect_not_installed(Rig& r, std::uint64_t rid) {
        const auto out = r.call("install", {{"rid", rid}});
        ASSERT_TRUE(out.error);
        EXPECT_EQ(*out.error, "the update " + std::to_string(rid) + " has not been downloaded and verified");
        EXPECT_EQ(read_text(target_), old_program_) << "the executable was changed";
    }

    TempDir work_;
    fs::path target_;
    std::string old_program_;
    UpdaterSettings settings_;
};
UpdaterHttps::Suite* UpdaterHttps::s_ = nullptr;

TEST_F(UpdaterHttps, ChecksDownloadsWithProgressAndInstallsTheNewExecutable) {
    auto r = rig();
    const auto checked = r->call("check", {{"target", "linux"}});
    ASSERT_FALSE(checked.error) << *checked.error;
    ASSERT_TRUE(checked.value && checked.value->is_object()) << checked.value->dump();
    const Json& record = *checked.value;
    EXPECT_EQ(record["currentVersion"], "1.1.8");
    EXPECT_EQ(record["version"], "1.2.0");
    EXPECT_EQ(record["date"], "2026-12-01T08:00:00Z");
    EXPECT_EQ(record["body"], "Notes for 1.2.0");
    // The manifest is passed on whole under rawJson, so its nested entries can be read as they
    // were written.
    EXPECT_EQ(record["rawJson"]["platforms"]["linux"]["url"], s_->host->url("https", "/files/pkg"));
    // The id ties the three commands together: check hands it out, download fills it with a
    // verified package, and install uses it up.
    const auto rid = record["rid"].get<std::uint64_t>();

    // The number after "__CHANNEL__:" picks the channel, and the messages sent to it are read back
    // with recorded(7).
    const auto downloaded = r->call("download", {{"rid", rid}, {"onEvent", "__CHANNEL__:7"}});
    ASSERT_FALSE(downloaded.error) << *downloaded.error;
    EXPECT_EQ(downloaded.value, Json(nullptr));

    const auto messages = r->app.recorded(7)->messages();
    // Four is the least that proves progress comes in pieces: Started, two Progress messages and
    // Finished. The 300,030-byte package is large enough to arrive in several chunks.
    ASSERT_GE(messages.size(), 4u) << "expected Started, several Progress and Finished";
    EXPECT_EQ(messages.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", s_->package.size()}}}}));
    EXPECT_EQ(messages.back(), (Json{{"event", "Finished"}}));
    std::uint64_t sum = 0;
    // Skips the first and last messages, which were checked above. Writing i + 1 < size avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
        ASSERT_EQ(messages[i]["event"], "Progress") << messages[i].dump();
        sum += messages[i]["data"]["chunkLength"].get<std::uint64_t>();
    }
    // Each message carries the length of its own chunk, not a running total, so they have to add
    // up to the whole package.
    EXPECT_EQ(sum, s_->package.size());
    EXPECT_EQ(read_text(target_), old_program_) << "download alone must not install";

    const auto installed = r->call("install", {{"rid", rid}});
    ASSERT_FALSE(installed.error) << *installed.error;
    EXPECT_EQ(read_text(target_), s_->package);
    // Running the file proves more than comparing its bytes: the replacement must also have kept
    // the right to be executed. The quotes keep the shell from splitting the path.
    FILE* out = ::popen(("'" + target_.string() + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    ::pclose(out);
    EXPECT_STREQ(line, "new-version\n");
    EXPECT_FALSE(r->app.exit_code) << "on Linux the console restarts the program itself";

    // The update is used up.
    const auto again = r->call("install", {{"rid", rid}});
    ASSERT_TRUE(again.error);
    // Differs from the error for an update that was never downloaded: a successful install removes
    // the id altogether.
    EXPECT_EQ(*again.error, "there is no pending update with the id " + std::to_string(rid));
}

TEST_F(UpdaterHttps, DownloadAndInstallInOneCommandAndTheConsolesArgumentNames) {
    auto r = rig();
    const auto rid = listed(*r, "linux");
    const auto both = r->call("download_and_install", {{"rid", rid}, {"onEvent", "__CHANNEL__:3"}});
    ASSERT_FALSE(both.error) << *both.error;
    EXPECT_EQ(read_text(target_), s_->package);
    EXPECT_EQ(r->app.recorded(3)->messages().back(), (Json{{"event", "Finished"}}));

    // install {updateRid, bytesRid} as the console's flow names them, after a download without a channel.
    fs::copy_file("/bin/true", target_, fs::copy_options::overwrite_existing);
    // /bin/true was put back just above, so the final comparison can succeed only if this second
    // install really replaces the file. This also shows that a pre-release newer than 1.1.8 is
    // listed.
    const auto rid2 = listed(*r, "prerelease");
    // No onEvent is given: progress reporting is optional, and the package is kept for install all
    // the same.
    ASSERT_FALSE(r->call("download", {{"rid", rid2}}).error);
    // updateRid is accepted in place of rid, and a null bytesRid does no harm because the
    // downloaded package is found through the update's id.
    const auto installed = r->call("install", {{"updateRid", rid2}, {"bytesRid", nullptr}});
    ASSERT_FALSE(installed.error) << *installed.error;
    EXPECT_EQ(read_text(target_), s_->package);
}

TEST_F(UpdaterHttps, APackageWithoutALengthStartsWithoutOneAndStillCompletes) {
    auto r = rig();
    const auto rid = listed(*r, "nolength");
    const auto out = r->call("download_and_install", {{"rid", rid}, {"onEvent", "__CHANNEL__:5"}});
    ASSERT_FALSE(out.error) << *out.error;
    const auto messages = r->app.recorded(5)->messages();
    ASSERT_GE(messages.size(), 3u);
    // With the length unknown the field is left out, not sent as 0 or null, so a reader must test
    // for its presence.
    EXPECT_EQ(messages.front(), (Json{{"event", "Started"}, {"data", Json::object()}}));
    std::uint64_t sum = 0;
    for (const auto& m : messages) {
        if (m["event"] == "Progress") sum += m["data"]["chunkLength"].get<std::uint64_t>();
    }
    // Without an announced length, the sum of the chunks is what shows that nothing was lost on
    // the way.
    EXPECT_EQ(sum, s_->package.size());
    EXPECT_EQ(messages.back(), (Json{{"event", "Finished"}}));
    EXPECT_EQ(read_text(target_), s_->package);
}

TEST_F(UpdaterHttps, EqualAndOlderVersionsListNothing) {
    auto r = rig();
    for (const char* target : {"equal", "older"}) {
        const auto out = r->call("check", {{"target", target}});
        EXPECT_FALSE(out.error) << target << ": " << *out.error;
        // Having nothing to offer is a successful answer of JSON null, not an error.
        EXPECT_EQ(out.value, Json(nullptr)) << target;
    }
    // An endpoint that answers 204 lists nothing either.
    auto empty = rig({s_->host->url("https", "/status/204")});
    const auto out = empty->call("check", {{"target", "linux"}});
    EXPECT_FALSE(out.error) << *out.error;
    EXPECT_EQ(out.value, Json(nullptr));
}

TEST_F(UpdaterHttps, RefusedPackagesAreNeitherKeptNorInstalled) {
    auto r = rig();
    struct Case {
        const char* target;
        const char* error;
    };
    // Four different causes: changed content, a foreign key, a transfer that stops early, and a
    // package the host does not have. Each must give its own message, so a refusal for the wrong
    // reason fails the test.
    const Case cases[] = {
        {"tampered", "the update package's signature does not match its content"},
        {"otherkey", "the update package was signed with another key"},
        {"truncated", "the download ended early"},
        {"missing", "the update host answered with HTTP status 404"},
    };
    for (const auto& c : cases) {
        // Both ways of fetching are tried, because the combined command must not install what the
        // separate download would refuse.
        for (const char* action : {"download", "download_and_install"}) {
            // Each attempt gets its own listing, so it starts from an update to which nothing has
            // been fetched.
            const auto rid = listed(*r, c.target);
            const auto out = r->call(action, {{"rid", rid}, {"onEvent", "__CHANNEL__:1"}});
            ASSERT_TRUE(out.error) << c.target << " was accepted by " << action;
            EXPECT_TRUE(out.error->starts_with(c.error)) << c.target << ": " << *out.error;
            expect_not_installed(*r, rid);
        }
    }
}

// The version and target are taken from the signed comment and judged before the package is
// requested. The messages are compared in full because they tell the reader which versions or
// platforms disagreed.
TEST_F(UpdaterHttps, OnlyANewerReleaseForThisPlatformIsFetchedOrInstalled) {
    auto r = rig();
    const std::string mine = release_target();
    struct Case {
        const char* target;
        const char* package;
        std::string error;
    };
    const Case cases[] = {
        {"oldbuild", "pkg-1.0.0",
         "the update package is signed as version 1.0.0, which is not newer than the running version 1.1.8"},
        {"replay", "pkg-1.1.8",
         "the update package is signed as version 1.1.8, which is not newer than the running version 1.1.8"},
        {"mismatch", "pkg-1.2.0", "the update package is signed as version 1.2.0, but the manifest offers version 1.3.0"},
        {"othertarget", "pkg-other-target",
         "the update package is signed for " + std::string(mine.starts_with("windows-") ? "linux-x86_64" : "windows-x86_64") +
             ", not for this program's platform " + mine},
        {"unnamed", "pkg-unnamed", "the update signature's trusted comment names no version and no target"},
        {"fileonly", "pkg-file-only", "the update signature's trusted comment names no version and no target"},
        {"forged", "pkg-1.0.0", "the update signature's trusted comment is not signed by the update key"},
    };
    for (const auto& c : cases) {
        for (const char* action : {"download", "download_and_install"}) {
            const auto rid = listed(*r, c.target);
            const auto out = r->call(action, {{"rid", rid}, {"onEvent", "__CHANNEL__:4"}});
            ASSERT_TRUE(out.error) << c.target << " was accepted by " << action;
            EXPECT_EQ(*out.error, c.error) << c.target;
            // After a refusal the id must still be known but have no package, for the combined
            // command as well.
            expect_not_installed(*r, rid);
        }
        // The newline after the name makes the search match the whole request path, so a longer
        // name starting the same way would not count. The packages in this table are requested by
        // no other test, which is why the entire log can be searched.
        EXPECT_EQ(s_->host->log().find("GET /files/" + std::string(c.package) + "\n"), std::string::npos)
            << c.target << ": a refused release was fetched";
    }
    // Channel 4 was passed to all fourteen attempts, seven cases by two commands. Not even a
    // Started message may appear, as the refusal comes before the transfer.
    EXPECT_TRUE(r->app.recorded(4)->messages().empty()) << "a refused release reported download progress";
}

TEST_F(UpdaterHttps, AMalformedPublicKeyFailsBeforeAnythingIsFetched) {
    auto r = rig({}, std::string("RWQ-not-a-key"));
    // The check still succeeds, since it lists an update without needing the key. The malformed
    // key comes to light when a package is asked for.
    const auto rid = listed(*r, "linux");
    // Taken after the check, because that already added a request for the manifest to the log.
    const std::string before = s_->host->log();
    const auto out = r->call("download_and_install", {{"rid", rid}});
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.error->starts_with("the update public key is malformed")) << *out.error;
    EXPECT_EQ(s_->host->log(), before) << "the package was fetched";
    EXPECT_EQ(read_text(target_), old_program_);
}

TEST_F(UpdaterHttps, BrokenManifestsAreClearErrors) {
    auto r = rig();
    struct Case {
        const char* target;
        const char* error;
    };
    // "garbage" is not JSON, "noentry" is JSON without the wanted entry, and no file was ever
    // written for "absent", so the host answers 404.
    const Case cases[] = {
        {"garbage", "the update check failed: the update manifest is invalid: it is not JSON"},
        {"noentry", "the update check failed: the update manifest is invalid: it lists no package for the platform "
                    "\"noentry\""},
        {"absent", "the update check failed: the update host answered with HTTP status 404"},
    };
    for (const auto& c : cases) {
        const auto out = r->call("check", {{"target", c.target}});
        ASSERT_TRUE(out.error) << c.target;
        EXPECT_EQ(*out.error, c.error);
    }
}

TEST_F(UpdaterHttps, OnlyVerifiedHttpsIsEverUsed) {
    const std::string plain_manifest = s_->plain_host->url("http", "/files/latest_{{target}}.json");
    struct Case {
        std::string name;
        std::string endpoint;
        bool trust_test_ca;
        std::string error;
    };
    // One case for each way of losing the guarantee: no TLS from the start, TLS given up through a
    // redirect, a certificate for another name, and a certificate whose issuer is not trusted. The
    // last uses the normal endpoint, so the missing trust anchor is the sole difference from a
    // check that works.
    const Case cases[] = {
        {"plain endpoint", plain_manifest, true, "the update check failed: refused to fetch "},
        {"redirect to plain HTTP",
         s_->host->url("https", "/redirect?to=" + s_->plain_host->url("http", "/files/latest_linux.json")), true,
         "the update check failed: the update host redirected to a non-HTTPS address"},
        {"certificate for another name", s_->other_host->url("https", "/files/latest_{{target}}.json"), true,
         "the update check failed: the update host's TLS certificate was refused"},
        {"certificate from an untrusted CA", endpoint(), false,
         "the update check failed: the update host's TLS certificate was refused"},
    };
    // A snapshot for the end of the test. The message alone would not show whether the plain host
    // had been contacted before the refusal.
    const std::string plain_before = s_->plain_host->log();
    for (const auto& c : cases) {
        // A copy for each case, so dropping the trust store in one does not carry over to the next
        // or to settings_.
        auto settings = settings_;
        if (!c.trust_test_ca) settings.trust_store.reset();  // the shipped program's system trust store
        Rig r({c.endpoint}, s_->trusted.pubkey_setting(), settings);
        const auto out = r.call("check", {{"target", "linux"}});
        ASSERT_TRUE(out.error) << c.name << " was accepted";
        EXPECT_TRUE(out.error->starts_with(c.error)) << c.name << ": " << *out.error;
    }
    // A redirect to HTTPS is followed.
    auto redirected = rig({s_->host->url("https", "/redirect?to=" + s_->host->url("https", "/files/latest_linux.json"))});
    const auto followed = redirected->call("check", {{"target", "linux"}});
    EXPECT_FALSE(followed.error) << *followed.error;

    // Packages likewise: an http:// package and a redirect to one are refused.
    auto r = rig();
    // The check lists both, because it does not judge the package's address. The refusal comes
    // with the download.
    for (const char* target : {"plainpkg", "redirectpkg"}) {
        const auto rid = listed(*r, target);
        const auto out = r->call("download", {{"rid", rid}});
        ASSERT_TRUE(out.error) << target;
        // The two refusals are worded differently, so the test looks for the word they share.
        EXPECT_NE(out.error->find("HTTPS"), std::string::npos) << target << ": " << *out.error;
        expect_not_installed(*r, rid);
    }
    EXPECT_EQ(s_->plain_host->log(), plain_before) << "the plain HTTP host was contacted";
}

TEST_F(UpdaterHttps, HostsThatHangStallOrBabbleNeverHoldTheCallerAndTheServiceGoesOn) {
    auto hanging = rig({s_->host->url("https", "/hang")});
    // Uses send, which does not wait for the answer as call does. The request carries its own
    // timeout, and the host never replies.
    const auto pending = send(hanging->service, hanging->app, "check", {{"target", "linux"}, {"timeout", 1500}});
    // handle() has returned; the answer can only come after the check's time-out.
    EXPECT_FALSE(pending->answered());
    // Waits for the answer before the error is read. The check above has to come first, while the
    // request is still open.
    ASSERT_TRUE(pending->wait());
    ASSERT_TRUE(pending->error());
    EXPECT_TRUE(pending->error()->starts_with("the update check failed: the update host did not answer in time"))
        << *pending->error();

    auto babbling = rig({s_->host->url("https", "/garbage")});
    const auto garbage = babbling->call("check", {{"target", "linux"}});
    ASSERT_TRUE(garbage.error);
    // What follows the prefix depends on how the reply failed to parse, so it is left open.
    EXPECT_TRUE(garbage.error->starts_with("the update check failed: ")) << *garbage.error;

    auto r = rig();
    // The manifest itself arrives normally, and it is the package transfer that falls silent. That
    // makes stall_timeout, one second in this fixture, the limit at work.
    const auto rid = listed(*r, "stall");
    const auto stalled = r->call("download", {{"rid", rid}, {"onEvent", "__CHANNEL__:2"}});
    ASSERT_TRUE(stalled.error);
    EXPECT_TRUE(stalled.error->starts_with("the update host did not answer in time")) << *stalled.error;
    expect_not_installed(*r, rid);

    // The same service still works afterwards.
    const auto good = listed(*r, "linux");
    // Uses the same service object whose download has just stalled, so a worker still stuck or a
    // state left busy would show here.
    EXPECT_FALSE(r->call("download_and_install", {{"rid", good}}).error);
    EXPECT_EQ(read_text(target_), s_->package);
}

TEST_F(UpdaterHttps, RequestHeadersReachTheHostAndBadArgumentsAreRefused) {
    auto r = rig();
    // The lambda runs at once and yields the id. Headers are given here, at the check, and nowhere
    // else in this test.
    const auto rid = [&] {
        const auto out = r->call("check", {{"target", "linux"}, {"headers", {{"X-Update-Channel", "beta"}}}});
        EXPECT_FALSE(out.error);
        return (*out.value)["rid"].get<std::uint64_t>();
    }();
    // No headers are passed, yet the package request is expected to carry them below, so the
    // service must remember them with the listed update.
    ASSERT_FALSE(r->call("download", {{"rid", rid}}).error);
    const std::string log = s_->host->log();
    // Searches from the end, because the shared log may hold the same requests from earlier tests
    // without the header.
    const auto manifest_at = log.rfind("GET /files/latest_linux.json");
    const auto package_at = log.rfind("GET /files/pkg");
    ASSERT_NE(manifest_at, std::string::npos);
    ASSERT_NE(package_at, std::string::npos);
    EXPECT_NE(log.find("X-Update-Channel: beta", manifest_at), std::string::npos);
    EXPECT_NE(log.find("X-Update-Channel: beta", package_at), std::string::npos);

    const std::string before = s_->host->log();
    // The target becomes part of an address, so "../../admin" could lead elsewhere on the host. A
    // line break in a header value would begin a second header, and a space is not allowed in a
    // header name.
    const Json bad[] = {
        {{"target", "../../admin"}},
        {{"target", 7}},
        {{"headers", {{"X-A", "1\r\nX-Injected: 1"}}}},
        {{"headers", {{"Bad Name", "1"}}}},
        {{"timeout", -5}},
    };
    for (const auto& args : bad) {
        const auto out = r->call("check", args);
        ASSERT_TRUE(out.error) << args.dump();
        EXPECT_TRUE(out.error->starts_with("invalid args")) << *out.error;
    }
    // An id that is missing, one that is text and not a number, one that was never given out, and
    // a valid id with an unreadable channel. In the last case the argument must be refused before
    // the download starts.
    for (const auto& [action, args] : std::vector<std::pair<std::string, Json>>{
             {"download", Json::object()}, {"download", {{"rid", "1"}}}, {"install", {{"rid", 99999}}},
             {"download", {{"rid", rid}, {"onEvent", "not a channel"}}}}) {
        const auto out = r->call(action, args);
        EXPECT_TRUE(out.error) << action << " " << args.dump();
    }
    // Covers both loops: bad arguments are turned down before any request leaves the program.
    EXPECT_EQ(s_->host->log(), before);
    // Calls handle() directly because its return value is the point: false means the command is
    // not this service's, which is not the same as answering with an error.
    Invoke unknown;
    unknown.command = "plugin:updater|nope";
    EXPECT_FALSE(r->service.handle(r->app, unknown));
}

}  // namespace
}  // namespace platform::updater
