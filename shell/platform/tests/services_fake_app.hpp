/*
 * Lets a service be tested without a window system, by giving it objects that keep what is done to
 * them. call_service ties them together: it builds a call, hands it to the service, waits for an
 * answer that may come from a thread started by spawn, and returns copies of the result. Channels,
 * responders and the worker list lock around their data; the windows, the service map and the exit
 * and restart marks do not, so those must not be touched from two threads at once.
 */
#pragma once
// A stand-in App for the services' unit tests: windows are records, the worker pool is plain
// threads, channels keep what they are sent, and the data folder is a fresh temporary directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/app.hpp"
#include "platform/invoke.hpp"
#include "platform/service.hpp"

namespace platform::testing {

// Owns one directory for as long as the object lives. Copying is deleted because two owners would
// each remove the same tree.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sample-test-XXXXXX").string();
        // mkdtemp writes the unique ending over the six X characters, so it needs the writable
        // buffer of a std::string rather than a literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the process from inside a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class FakeWindow final : public Window {
public:
    explicit FakeWindow(WindowOptions options) : options_(std::move(options)) {
        // Replaces the member's default of true, so a window created hidden also reports itself
        // hidden.
        visible = options_.visible;
    }
    const std::string& label() const override { return options_.label; }
    Result<void> show() override { return record("show", [&] { visible = true; }); }
    Result<void> hide() override { return record("hide", [&] { visible = false; }); }
    Result<void> set_focus() override { return record("set_focus", [] {}); }
    Result<void> minimize() override { return record("minimize", [&] { minimized = true; }); }
    Result<void> unminimize() override { return record("unminimize", [&] { minimized = false; }); }
    Result<void> maximize() override { return record("maximize", [&] { maximized = true; }); }
    Result<void> toggle_maximize() override { return record("toggle_maximize", [&] { maximized = !maximized; }); }
    Result<void> close() override { return record("close", [&] { closed = true; }); }
    Result<void> start_dragging() override { return record("start_dragging", [] {}); }
    // Only the name of the call is kept; a test cannot tell on from off here.
    Result<void> set_always_on_top(bool on) override { return record("set_always_on_top", [] {}); }
    Result<void> set_position(int x, int y) override {
        return record("set_position", [&] { position = {x, y}; });
    }
    Json state() const override {
        // "focused" is fixed at false, even after set_focus(). A test that cares about focus has
        // to look in calls.
        return {{"visible", visible}, {"minimized", minimized}, {"maximized", maximized}, {"focused", false},
                {"decorated", options_.decorations}, {"resizable", options_.resizable}};
    }

    const WindowOptions& options() const { return options_; }
    std::vector<std::string> calls;
    bool visible = true, minimized = false, maximized = false, closed = false;
    std::pair<int, int> position{0, 0};

private:
    // Shared path of the window operations: notes the name, applies the change and reports
    // success. The order of calls is therefore the order of entries in calls, and a failing window
    // cannot be simulated.
    template <typename F>
    Result<void> record(const char* name, F&& change) {
        calls.emplace_back(name);
        change();
        return ok();
    }
    WindowOptions options_;
};

// A page channel that keeps every message it is sent.
class RecordingChannel final : public Channel {
public:
    explicit RecordingChannel(std::uint64_t id) : id_(id) {}
    void send(const Json& message) override {
        const std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    std::uint64_t id() const override { return id_; }
    std::vector<Json> messages() const {
        // Returns a copy made under the lock, so a test can walk through it while a worker is
        // still sending.
        const std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    std::uint64_t id_;
    mutable std::mutex mutex_;
    std::vector<Json> messages_;
};

class FakeApp : public App {
public:
    FakeApp() { context_.identity = Identity::from_word("sample"); }
    // Workers may still be using the folder, channels and other members, so they are joined before
    // any of these is destroyed. A std::thread destroyed while joinable would also terminate the
    // process.
    ~FakeApp() override { join_workers(); }

    const AppContext& context() const override { return context_; }
    AppContext& mutable_context() { return context_; }
    std::filesystem::path app_data_dir() const override { return data_.path(); }

    Result<void> create_window(const WindowOptions& options) override {
        // A label is taken once: a second request fails and leaves the first window and its
        // records in place.
        if (windows_.count(options.label)) return Error{"window exists"};
        windows_[options.label] = std::make_shared<FakeWindow>(options);
        return ok();
    }
    std::shared_ptr<Window> window(std::string_view label) override { return fake_window(label); }
    // Gives tests the concrete type, with its calls and flags, where window() gives services the
    // interface to the same object. An unknown label yields null.
    std::shared_ptr<FakeWindow> fake_window(std::string_view label) {
        const auto it = windows_.find(std::string(label));
        return it == windows_.end() ? nullptr : it->second;
    }
    std::vector<std::string> window_labels() const override {
        std::vector<std::string> labels;
        for (const auto& [label, w] : windows_) labels.push_back(label);
        return labels;
    }

    // Events are dropped and reported as delivered; tests that need to see messages use channels.
    Result<void> emit(std::string_view, const Json&) override { return ok(); }
    Result<void> emit_to(std::string_view, std::string_view, const Json&) override { return ok(); }
    // The caller plays no part, so two windows that use the same id share one channel.
    std::shared_ptr<Channel> channel(const Caller&, std::uint64_t id) override { return recorded(id); }
    // Creates the channel on first request and returns the same one afterwards. A test can
    // therefore ask for an id before or after the service does and see the same messages.
    std::shared_ptr<RecordingChannel> recorded(std::uint64_t id) {
        const std::lock_guard lock(channels_mutex_);
        // For a new id, operator[] stores a null pointer, which the next line replaces.
        auto& channel = channels_[id];
        if (!channel) channel = std::make_shared<RecordingChannel>(id);
        return channel;
    }

    // Runs the task at once on the calling thread, so it has finished on return. When a worker
    // calls this, the task runs on that worker, not on the test's thread.
    void run_on_main(std::function<void()> task) override { task(); }
    void spawn(std::function<void()> work) override {
        ++spawned;
        // Guards the list because a running task may itself call spawn.
        const std::lock_guard lock(workers_mutex_);
        workers_.emplace_back(std::move(work));
    }
    // Waits for the threads listed at this moment; those spawned later are left to the next call.
    void join_workers() {
        std::vector<std::thread> workers;
        {
            const std::lock_guard lock(workers_mutex_);
            // Takes the list out under the lock and joins without it. Joining while holding the
            // mutex would deadlock with a worker that is calling spawn.
            workers.swap(workers_);
        }
        for (auto& t : workers) t.join();
    }

    // Unlike a real exit this returns, so the service's code after the call still runs.
    void exit(int code) override { exit_code = code; }
    void restart() override { restarted = true; }
    Result<void> create_tray(TrayOptions) override { return ok(); }
    Service* service(std::string_view name) override {
        const auto it = services_.find(std::string(name));
        return it == services_.end() ? nullptr : it->second;
    }
    // Stores a bare pointer under the service's name: the caller keeps ownership, and the service
    // must outlive its use through this app. A second service of the same name replaces the first.
    void add_service(Service& service) { services_[std::string(service.name())] = &service; }

    std::atomic<int> spawned{0};
    // Empty until exit() is called, which keeps exit(0) apart from no exit at all.
    std::optional<int> exit_code;
    bool restarted = false;

private:
    TempDir data_;
    AppContext context_;
    std::map<std::string, std::shared_ptr<FakeWindow>, std::less<>> windows_;
    std::map<std::string, Service*> services_;
    std::mutex workers_mutex_;
    std::vector<std::thread> workers_;
    std::mutex channels_mutex_;
    std::map<std::uint64_t, std::shared_ptr<RecordingChannel>> channels_;
};

// Records the answer of one call; wait() blocks until it arrives (or a generous timeout passes).
class RecordingResponder final : public Responder {
public:
    void resolve(Json value) override { settle([&] { value_ = std::move(value); }); }
    void reject(std::string message) override { settle([&] { error_ = std::move(message); }); }

    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wake-up, so an answer that came
        // early or a spurious wake-up does no harm. The result is false only when time runs out
        // unanswered.
        return done_cv_.wait_for(lock, timeout, [&] { return answered_; });
    }
    bool answered() const { const std::lock_guard lock(mutex_); return answered_; }
    std::optional<Json> value() const { const std::lock_guard lock(mutex_); return value_; }
    std::optional<std::string> error() const { const std::lock_guard lock(mutex_); return error_; }
    int answers() const { const std::lock_guard lock(mutex_); return answers_; }

private:
    template <typename F>
    void settle(F&& f) {
        const std::lock_guard lock(mutex_);
        // Counted before the early return, so repeated answers show. A resolve followed by a
        // reject leaves answers() at 2, the value kept and the error empty.
        ++answers_;
        if (answered_) return;  // only the first answer counts
        f();
        answered_ = true;
        done_cv_.notify_all();
    }
    mutable std::mutex mutex_;
    std::condition_variable done_cv_;
    bool answered_ = false;
    int answers_ = 0;
    std::optional<Json> value_;
    std::optional<std::string> error_;
};

// One call of `command` with `args` from the window "main", through `service`.
struct CallOutcome {
    // When false, the service did not take the command, and both value and error stay empty.
    bool handled = false;
    std::optional<Json> value;
    std::optional<std::string> error;
};

// A call from the console's own page in `window`, answered into `responder`.
inline Invoke make_call(std::string command, Json args, std::shared_ptr<Responder> responder,
                        CallScopes scopes = {}, const std::string& window = "main") {
    Invoke call;
    call.command = std::move(command);
    call.args = std::move(args);
    // The address uses the scheme "sample", the word FakeApp builds its identity from; the two
    // have to change together.
    call.caller = Caller{window, window, "sample://localhost/", true};
    call.scopes = std::move(scopes);
    call.responder = std::move(responder);
    return call;
}

inline CallOutcome call_service(Service& service, App& app, std::string command, Json args,
                                CallScopes scopes = {}, std::string window = "main") {
    // Shared with the call, so the result can still be read here after the service has let go of
    // its own reference.
    auto responder = std::make_shared<RecordingResponder>();
    Invoke call = make_call(std::move(command), std::move(args), responder, std::move(scopes), window);
    CallOutcome out;
    out.handled = service.handle(app, call);
    // A declined command gets no answer, and waiting for one would cost the full 30 seconds.
    if (!out.handled) return out;
    EXPECT_TRUE(responder->wait()) << "no answer to " << call.command;
    out.value = responder->value();
    out.error = responder->error();
    return out;
}

// Polls `predicate` until it holds or a generous timeout passes.
template <typename P>
bool eventually(P&& predicate, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    // The steady clock does not move when the system time is changed, so the timeout keeps its
    // length.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a condition that came true during the final sleep. It also gives a zero
    // timeout one check.
    return predicate();
}

}  // namespace platform::testing
