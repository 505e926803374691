#pragma once
// Helpers for the updater's tests: temporary folders, minisign fixtures made with the real tool,
// an App stand-in whose channels record what they are sent, and the test update host.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.hpp"
#include "platform/invoke.hpp"
#include "platform/service.hpp"
#include "services_fake_app.hpp"

namespace platform::updater_testing {

namespace fs = std::filesystem;

using platform::testing::RecordingChannel;
using platform::testing::RecordingResponder;
using platform::testing::TempDir;

inline std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    const std::string text = read_text(path);
    return {text.begin(), text.end()};
}

inline void write_bytes(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string base64(const std::string& data) {
    static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned n = (std::uint8_t(data[i]) << 16) | (std::uint8_t(data[i + 1]) << 8) | std::uint8_t(data[i + 2]);
        out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], table[n & 63]};
    }
    if (i + 1 == data.size()) {
        const unsigned n = std::uint8_t(data[i]) << 16;
        out += {table[n >> 18], table[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == data.size()) {
        const unsigned n = (std::uint8_t(data[i]) << 16) | (std::uint8_t(data[i + 1]) << 8);
        out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
    }
    return out;
}

// Runs a shell command line built from fixed words and temporary paths; fails the test on error.
inline void run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    ASSERT_EQ(status, 0) << command;
}

inline std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A minisign key pair made by the minisign tool, without a password.
struct KeyPair {
    fs::path public_file, secret_file;

    static KeyPair make(const fs::path& dir, const std::string& name) {
        KeyPair keys{dir / (name + ".pub"), dir / (name + ".key")};
        run("minisign -G -f -W -p " + quoted(keys.public_file) + " -s " + quoted(keys.secret_file));
        return keys;
    }
    // The configuration's form: base64 of the whole public key file.
    std::string pubkey_setting() const { return base64(read_text(public_file)); }

    // Signs `file` and returns the manifest's form: base64 of the signature file. An empty comment
    // leaves the tool's own trusted comment (a timestamp and the file name).
    std::string sign(const fs::path& file, bool legacy = false, const std::string& comment = "sample test") const {
        const fs::path sig = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
        run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted(secret_file) + " -m " + quoted(file) +
            " -x " + quoted(sig) + (comment.empty() ? std::string() : " -t '" + comment + "'"));
        return base64(read_text(sig));
    }

    // Signs `file` as a release of `version` for `target` with the project's release signing step.
    std::string sign_release(const fs::path& file, const std::string& version, const std::string& target) const;
};

// A file of the repository, found by walking up from the test's source folder.
inline fs::path repo_file(const std::string& relative) {
    for (fs::path dir = TEST_SOURCE_DIR; !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / relative;
        if (fs::exists(candidate)) return candidate;
        if (dir == dir.parent_path()) break;
    }
    ADD_FAILURE() << "not found in the repository: " << relative;
    return {};
}

inline std::string KeyPair::sign_release(const fs::path& file, const std::string& version,
                                         const std::string& target) const {
    run("bash " + quoted(repo_file("scripts/sign-release.sh")) + " -s " + quoted(secret_file) + " " + quoted(file) +
        " '" + version + "' '" + target + "'");
    return base64(read_text(file.string() + ".minisig"));
}

// The App as the updater sees it: the shared stand-in with the updater's configuration.
class UpdaterFakeApp final : public platform::testing::FakeApp {
public:
    UpdaterFakeApp(const std::vector<std::string>& endpoints, const std::string& pubkey) {
        AppContext& context = mutable_context();
        context.config.identifier = "com.sample.app";
        context.config.plugins["updater"] = Json{
            {"endpoints", endpoints}, {"pubkey", pubkey}, {"windows", {{"installMode", "passive"}}}};
        context.package.name = "Sample";
        context.package.version.major = 1;
        context.package.version.minor = 1;
        context.package.version.patch = 8;
    }
};

struct Outcome {
    std::optional<Json> value;
    std::optional<std::string> error;
};

// Sends one command and returns at once with the responder; the service answers from a worker.
inline std::shared_ptr<RecordingResponder> send(Service& service, App& app, const std::string& action, Json args) {
    auto responder = std::make_shared<RecordingResponder>();
    Invoke call = platform::testing::make_call("plugin:updater|" + action, std::move(args), responder);
    EXPECT_TRUE(service.handle(app, call)) << action;
    return responder;
}

inline Outcome call(Service& service, App& app, const std::string& action, Json args) {
    const auto responder = send(service, app, action, std::move(args));
    EXPECT_TRUE(responder->wait()) << "no answer to " << action;
    return {responder->value(), responder->error()};
}

// A test CA and two server certificates signed by it: one for 127.0.0.1, one for another name.
struct TestCertificates {
    fs::path ca, ca_key, server_cert, server_key, other_cert, other_key;

    static TestCertificates make(const fs::path& dir) {
        TestCertificates c{dir / "ca.pem",     dir / "ca.key",    dir / "server.pem",
                           dir / "server.key", dir / "other.pem", dir / "other.key"};
        run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=Sample updater test CA' -keyout " +
            quoted(c.ca_key) + " -out " + quoted(c.ca));
        const auto leaf = [&](const fs::path& cert, const fs::path& key, const std::string& cn, const std::string& san) {
            const fs::path csr = cert.string() + ".csr", ext = cert.string() + ".ext";
            write_bytes(ext, "subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
            run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + cn + "' -keyout " + quoted(key) + " -out " +
                quoted(csr));
            run("openssl x509 -req -in " + quoted(csr) + " -CA " + quoted(c.ca) + " -CAkey " + quoted(c.ca_key) +
                " -CAcreateserial -days 2 -extfile " + quoted(ext) + " -out " + quoted(cert));
        };
        leaf(c.server_cert, c.server_key, "127.0.0.1", "IP:127.0.0.1");
        leaf(c.other_cert, c.other_key, "other.example", "DNS:other.example");
        return c;
    }
};

// A file of tests/fixtures/updater.
inline fs::path fixture(const std::string& name) { return repo_file("tests/fixtures/updater/" + name); }

// The test update host (tests/fixtures/updater/https_server.py), stopped by its PID.
class TestHost {
public:
    // TLS with cert/key, or plain HTTP when cert is empty.
    TestHost(const fs::path& root, const fs::path& cert, const fs::path& key, const fs::path& work) {
        const std::string script = fixture("https_server.py").string();
        static int serial = 0;
        const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(serial++);
        const fs::path port_file = work / ("port-" + tag);
        log_ = work / ("log-" + tag);
        // Debian's interpreter (scripts/setup-debian.sh installs it); a version manager's shim in PATH
        // would add seconds to every start.
        const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        std::vector<std::string> args{python, script, "--root", root.string(), "--port-file", port_file.string(),
                                      "--log", log_.string()};
        if (!cert.empty()) {
            args.insert(args.end(), {"--cert", cert.string(), "--key", key.string()});
        }
        port_file_ = port_file;
        std::vector<char*> argv;  // made before fork: the child only calls exec
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TestHost() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Waits for the host to listen (hosts started together come up side by side).
    int port() const {
        if (port_ == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!fs::exists(port_file_) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            const std::string port = read_text(port_file_);
            port_ = port.empty() ? 0 : std::stoi(port);
        }
        return port_;
    }
    std::string url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port()) + path;
    }
    std::string log() const { return read_text(log_); }

private:
    pid_t pid_ = -1;
    fs::path port_file_;
    mutable int port_ = 0;
    fs::path log_;
};

}  // namespace platform::updater_testing
