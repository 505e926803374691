// Putting a verified package in place of an executable.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "services/updater/package_install.hpp"
#include "services/updater/updater_config.hpp"
#include "updater_test_support.hpp"

namespace platform::updater {
namespace {

using namespace platform::updater_testing;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UpdaterInstall, ReplacesTheExecutableAndKeepsItRunnable) {
    TempDir dir;
    const fs::path target = dir / "sample";
    write_bytes(target, "#!/bin/sh\necho old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0750), 0);

    const auto result = replace_executable(target, bytes_of("#!/bin/sh\necho new-version\n"));
    ASSERT_TRUE(result.ok()) << result.error().message;

    EXPECT_EQ(read_text(target), "#!/bin/sh\necho new-version\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sample"});  // nothing left beside it
    FILE* out = ::popen(("'" + target.string() + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    ::pclose(out);
    EXPECT_STREQ(line, "new-version\n");
}

TEST(UpdaterInstall, ARunningProcessKeepsItsOldFileWhileTheNewOneTakesThePath) {
    TempDir dir;
    const fs::path target = dir / "program";
    fs::copy_file("/bin/sleep", target);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(target.c_str(), "program", "5", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the child runs the file (its exe link names it), so the replacement meets a busy file.
    const fs::path child_exe = "/proc/" + std::to_string(child) + "/exe";
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (fs::read_symlink(child_exe, ec) == target) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(fs::read_symlink(child_exe), target);
    const auto result = replace_executable(target, bytes_of("#!/bin/sh\necho new\n"));
    EXPECT_TRUE(result.ok()) << result.error().message;  // no "text file busy": the path is renamed over
    EXPECT_EQ(read_text(target), "#!/bin/sh\necho new\n");
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));  // it was still running its old image
}

TEST(UpdaterInstall, AFailedWriteLeavesTheOldFileWholeAndNothingBesideIt) {
    TempDir dir;
    const fs::path target = dir / "sample";
    const std::string old_content(10'000, 'o');
    write_bytes(target, old_content);
    // A file size limit makes the write fail part-way, as a full disk would; tried in a child so the
    // limit does not reach the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = replace_executable(target, std::vector<std::uint8_t>(100'000, 'n'));
        ::_exit(!result.ok() && result.error().message.starts_with("writing the new executable failed") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail as expected";
    EXPECT_EQ(read_text(target), old_content);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sample"});
}

TEST(UpdaterInstall, RefusesATargetThatIsNotAFile) {
    TempDir dir;
    const auto missing = replace_executable(dir / "absent", bytes_of("x"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("cannot be read"), std::string::npos) << missing.error().message;
    fs::create_directory(dir / "folder");
    const auto folder = replace_executable(dir / "folder", bytes_of("x"));
    ASSERT_FALSE(folder.ok());
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"folder"});
}

TEST(UpdaterInstall, FindsTheRunningExecutable) {
    const auto path = running_executable();
    ASSERT_TRUE(path.ok()) << path.error().message;
    EXPECT_TRUE(fs::is_regular_file(path.value()));
    EXPECT_EQ(path->filename(), fs::read_symlink("/proc/self/exe").filename());
}

TEST(UpdaterInstall, ARestartAfterAnInstallRunsTheNewFileAndTheNextUpdateInstallsToo) {
    // The program installs version 2 over itself and restarts; version 2 finds version 3, installs
    // it over the same path and restarts again. Each start must be the newest file at that path.
    // Every package is signed by the release signing step for its version and this platform; version
    // 3 is then offered version 2's genuine package as version 4 and keeps running.
    TempDir dir;
    const KeyPair keys = KeyPair::make(dir.path(), "release");
    write_bytes(dir / "pubkey", keys.pubkey_setting());
    const std::string probe = read_text(RESTART_PROBE);
    const fs::path app = dir / "app";
    write_bytes(app, probe + "\nPROBE-TAG:1.0.0\n");
    ASSERT_EQ(::chmod(app.c_str(), 0755), 0);
    const fs::path packages = dir / "packages";
    fs::create_directories(packages);
    const auto offer = [&](const std::string& name, const std::string& offered, const std::string& package) {
        const Json manifest = {{"version", offered},
                               {"platforms", {{std::string(default_target()), {{"url", package},
                                   {"signature", base64(read_text(packages / (package + ".minisig")))}}}}}};
        write_bytes(packages / (name + ".json"), manifest.dump());
    };
    for (const char* version : {"2.0.0", "3.0.0"}) {
        write_bytes(packages / version, probe + "\nPROBE-TAG:" + version + "\n");
        keys.sign_release(packages / version, version, release_target());
    }
    offer("1", "2.0.0", "2.0.0");
    offer("2", "3.0.0", "3.0.0");
    offer("3", "4.0.0", "2.0.0");

    const int status = std::system(("'" + app.string() + "' '" + dir.path().string() + "'").c_str());
    const std::string log = read_text(dir / "log");
    EXPECT_EQ(status, 0) << log;
    const std::string at = " " + app.string() + "\n";
    EXPECT_EQ(log, "started 1.0.0" + at + "started 2.0.0" + at + "started 3.0.0" + at +
                       "refused: the update package is signed as version 2.0.0, which is not newer than the running "
                       "version 3.0.0\n");
    EXPECT_TRUE(read_text(app) == probe + "\nPROBE-TAG:3.0.0\n") << "the program is no longer version 3.0.0";
    for (const auto& entry : fs::directory_iterator(packages)) EXPECT_NE(entry.path().extension(), ".json");
}

}  // namespace
}  // namespace platform::updater
