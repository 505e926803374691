/*
 * Windows live in a map by label, and each one writes to the journal of the app that made it, so
 * the order of calls across windows and app can be compared as one list. Failures are switched on
 * through public flags, and a call is recorded before it fails. Tasks given to `run_on_main` and
 * `spawn` run inline, so their effects are visible when the call returns. Each app owns a
 * temporary data folder from construction to destruction.
 */
#pragma once
// A stand-in App for the shell's unit tests: it records, in one journal, every emit, window call,
// exit and tray it is asked for, and serves real services registered with it.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/service.hpp"

namespace zorvik::testing {

using Journal = std::vector<std::string>;

// Holds a reference to the app's journal, so a shared pointer to a window must not be used after
// its app is gone.
class FakeWindow final : public platform::Window {
public:
    FakeWindow(platform::WindowOptions options, Journal& journal, bool failing)
        : options_(std::move(options)), journal_(journal), failing_(failing) {}
    const std::string& label() const override { return options_.label; }
    platform::Result<void> show() override { return note("show"); }
    platform::Result<void> hide() override { return note("hide"); }
    platform::Result<void> set_focus() override { return note("set_focus"); }
    platform::Result<void> minimize() override { return note("minimize"); }
    platform::Result<void> unminimize() override { return note("unminimize"); }
    platform::Result<void> maximize() override { return note("maximize"); }
    platform::Result<void> toggle_maximize() override { return note("toggle_maximize"); }
    platform::Result<void> close() override { return note("close"); }
    platform::Result<void> start_dragging() override { return note("start_dragging"); }
    // Arguments are dropped: the journal shows that the call was made, not the value it carried.
    platform::Result<void> set_always_on_top(bool) override { return note("set_always_on_top"); }
    platform::Result<void> set_position(int, int) override { return note("set_position"); }
    platform::Json state() const override { return platform::Json::object(); }
    const platform::WindowOptions& options() const { return options_; }

private:
    // Adds an entry such as "main.show", then reports the outcome fixed at construction.
    platform::Result<void> note(const char* what) {
        journal_.push_back(options_.label + "." + what);
        if (failing_) return platform::Error{"window gone"};
        return platform::ok();
    }
    platform::WindowOptions options_;
    Journal& journal_;
    bool failing_;
};

class FakeApp final : public platform::App {
public:
    FakeApp() {
        // `mkdtemp` replaces the six X characters in place, so it needs a writable string; the
        // result is a folder unique to this app.
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvik-shell-XXXXXX").string();
        data_dir_ = ::mkdtemp(pattern.data());
    }
    ~FakeApp() override {
        services_.clear();  // a store flushes into the folder before it goes
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(data_dir_, ec);
    }

    // Declared before the window map, so it is destroyed after the windows the map holds.
    Journal journal;
    // Copied into a window when it is made: set it before `add_window`, since existing windows
    // keep their old value.
    bool windows_fail = false;      // every window call reports an error
    // Read at each `emit`; `emit_to` does not look at it.
    bool emit_fails = false;
    bool create_window_fails = false;
    // Keeps the last options passed to `create_tray`, so a test can inspect them and call the
    // handlers.
    std::optional<platform::TrayOptions> tray;
    platform::AppContext ctx;

    void add_service(std::unique_ptr<platform::Service> s) { services_.push_back(std::move(s)); }
    // Puts a window in place without a journal entry, so a test's expected journal holds only what
    // the tested code did. A repeated label replaces the earlier window.
    void add_window(const std::string& label) {
        platform::WindowOptions o;
        o.label = label;
        windows_[label] = std::make_shared<FakeWindow>(o, journal, windows_fail);
    }
    // Returns the concrete type, which gives tests access to `options()`; null when the label is
    // unknown.
    std::shared_ptr<FakeWindow> fake_window(const std::string& label) {
        const auto it = windows_.find(label);
        return it == windows_.end() ? nullptr : it->second;
    }

    const platform::AppContext& context() const override { return ctx; }
    std::filesystem::path app_data_dir() const override { return data_dir_; }
    platform::Result<void> create_window(const platform::WindowOptions& options) override {
        journal.push_back("create_window " + options.label);
        if (create_window_fails) return platform::Error{"no display"};
        windows_[options.label] = std::make_shared<FakeWindow>(options, journal, windows_fail);
        return platform::ok();
    }
    std::shared_ptr<platform::Window> window(std::string_view label) override {
        return fake_window(std::string(label));
    }
    // The map is ordered, so labels come out sorted and not in order of creation.
    std::vector<std::string> window_labels() const override {
        std::vector<std::string> out;
        for (const auto& [label, w] : windows_) out.push_back(label);
        return out;
    }
    platform::Result<void> emit(std::string_view event, const platform::Json& payload) override {
        journal.push_back("emit " + std::string(event) + " " + payload.dump());
        if (emit_fails) return platform::Error{"emit failed"};
        return platform::ok();
    }
    platform::Result<void> emit_to(std::string_view target, std::string_view event, const platform::Json& p) override {
        journal.push_back("emit_to " + std::string(target) + " " + std::string(event) + " " + p.dump());
        return platform::ok();
    }
    std::shared_ptr<platform::Channel> channel(const platform::Caller&, std::uint64_t) override { return nullptr; }
    void run_on_main(std::function<void()> task) override { task(); }
    void spawn(std::function<void()> work) override { work(); }
    // Only recorded: control returns to the caller and the test continues.
    void exit(int code) override { journal.push_back("exit " + std::to_string(code)); }
    void restart() override { journal.push_back("restart"); }
    platform::Result<void> create_tray(platform::TrayOptions options) override {
        // The id has to be read before the options are moved into `tray`.
        journal.push_back("create_tray " + options.id);
        tray = std::move(options);
        return platform::ok();
    }
    // The first registered service with the name wins. The app keeps ownership, so the pointer is
    // valid only while the app lives.
    platform::Service* service(std::string_view name) override {
        for (auto& s : services_)
            if (s->name() == name) return s.get();
        return nullptr;
    }

private:
    std::filesystem::path data_dir_;
    std::map<std::string, std::shared_ptr<FakeWindow>> windows_;
    std::vector<std::unique_ptr<platform::Service>> services_;
};

}  // namespace zorvik::testing
