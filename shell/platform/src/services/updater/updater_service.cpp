/*
 * Connects the updater commands to the jobs that do the work. A command reads and checks its
 * arguments and the configuration first and rejects the call at once if they are wrong; only then
 * does it queue a closure that runs the check, download or install. The closures own what they
 * need, above all a shared pointer to the state, so the pending updates outlast both the
 * short-lived Commands object and the service itself.
 */
#include "services/updater/updater_service.hpp"

#include <charconv>

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"
#include "services/updater/update_jobs.hpp"

namespace platform::updater {
namespace {

constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

Error bad_arg(const Invoke& call, std::string_view key, std::string_view why) {
    return Error{invalid_args_text(call.action(), key, why)};
}

// Takes the first key that is present and not null. A value of the wrong type under that key is an
// error rather than a reason to try the next one. When none is given, the message names the first
// key only.
Result<std::uint64_t> rid_arg(const Invoke& call, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const auto it = call.args.find(key);
        if (it == call.args.end() || it->is_null()) continue;
        if (!it->is_number_unsigned()) return bad_arg(call, key, "expected a resource id");
        return it->get<std::uint64_t>();
    }
    return bad_arg(call, *keys.begin(), "missing required key " + std::string(*keys.begin()));
}

// The progress channel ("__CHANNEL__:<id>"), or none when the page passed none.
Result<std::shared_ptr<Channel>> channel_arg(App& app, const Invoke& call) {
    const auto it = call.args.find("onEvent");
    if (it == call.args.end() || it->is_null()) return std::shared_ptr<Channel>{};
    std::uint64_t id = 0;
    if (it->is_number_unsigned()) {
        id = it->get<std::uint64_t>();
    } else if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (!std::string_view(text).starts_with(kChannelPrefix)) return bad_arg(call, "onEvent", "expected a channel");
        // The whole rest of the text must be a number: "__CHANNEL__:12" gives 12, while
        // "__CHANNEL__:12x" stops early at "x" and "__CHANNEL__:" has no digits, so both are
        // refused.
        const char* first = text.data() + kChannelPrefix.size();
        const char* last = text.data() + text.size();
        const auto [end, ec] = std::from_chars(first, last, id);
        if (ec != std::errc{} || end != last || first == last) return bad_arg(call, "onEvent", "expected a channel");
    } else {
        return bad_arg(call, "onEvent", "expected a channel");
    }
    // Looked up for the calling page together with the id, and an id that yields no channel
    // rejects the command instead of silently dropping progress.
    auto channel = app.channel(call.caller, id);
    if (!channel) return bad_arg(call, "onEvent", "unknown channel");
    return channel;
}

// Collects all that a check needs into one value, so the worker does not have to go back to the
// call or the configuration.
Result<CheckRequest> check_request(const App& app, const Invoke& call, const UpdaterSettings& settings) {
    CheckRequest request;
    if (const auto it = call.args.find("target"); it != call.args.end() && !it->is_null()) {
        if (!it->is_string() || !is_valid_target(it->get_ref<const std::string&>())) {
            return bad_arg(call, "target", "expected a platform name of letters, digits, '-' and '_'");
        }
        request.target = it->get<std::string>();
    } else {
        request.target = std::string(default_target());
    }
    if (const auto it = call.args.find("timeout"); it != call.args.end() && !it->is_null()) {
        if (!it->is_number() || it->get<double>() < 1) return bad_arg(call, "timeout", "expected milliseconds");
        // The limit is applied while the value is still a double, because converting a huge number
        // such as 1e300 to an integer first would be undefined. With the default limit, 600000
        // becomes 300000 ms; a fraction is cut off, so 1500.7 becomes 1500.
        const auto ms = std::chrono::milliseconds(static_cast<std::int64_t>(
            std::min(it->get<double>(), static_cast<double>(settings.max_check_timeout.count()))));
        request.timeout = ms;
    }
    if (const auto it = call.args.find("headers"); it != call.args.end() && !it->is_null()) {
        if (!it->is_object()) return bad_arg(call, "headers", "expected an object of texts");
        for (const auto& [name, value] : it->items()) {
            // A line break or colon would let a value add headers of its own.
            const bool clean_name = !name.empty() && name.find_first_of(":\r\n \t") == std::string::npos;
            // Names may hold neither colon nor white space; values may hold both, except for line
            // breaks. One bad header refuses the whole check.
            if (!value.is_string() || !clean_name ||
                value.get_ref<const std::string&>().find_first_of("\r\n") != std::string::npos) {
                return bad_arg(call, "headers", "invalid header " + name);
            }
            request.headers.emplace_back(name, value.get<std::string>());
        }
    }
    auto config = read_config(app.context());
    if (!config) return config.error();
    request.config = std::move(config).value();
    // The running version comes from the application's own package data, not from the page's
    // arguments.
    request.current_version = app.context().package.version.to_string();
    return request;
}

}  // namespace

UpdaterService::UpdaterService(UpdaterSettings settings) : state_(std::make_shared<State>(std::move(settings))) {}
UpdaterService::~UpdaterService() = default;

// Made anew for each call and holding nothing but the shared state, so copying or discarding it
// loses nothing.
struct UpdaterService::Commands {
    std::shared_ptr<State> state;  // shared with the work in flight

    void check(App& app, Invoke& call) {
        auto request = check_request(app, call, state->settings);
        if (!request) return call.reject(request.error());
        // The closure keeps its own copy of the state pointer and takes over the request, since
        // this Commands object is gone by the time a queued job runs.
        services::answer_later(app, call, std::function<Result<Json>()>([state = state, request = std::move(request).value()] {
            return run_check(*state, request);
        }));
    }

    // download fetches and verifies, install puts the verified package in place, download_and_install
    // does both. The update's id is "rid"; "updateRid" is accepted as well.
    template <bool Fetch, bool Install>
    void apply(App& app, Invoke& call) {
        // Arguments are read in order: rid, configuration, channel. The first that fails rejects
        // the call before any work is queued.
        const auto rid = rid_arg(call, {"rid", "updateRid"});
        if (!rid) return call.reject(rid.error());
        auto config = read_config(app.context());
        if (!config) return call.reject(config.error());
        std::shared_ptr<Channel> events;
        // Only the fetching commands look at onEvent; a plain install ignores it and leaves the
        // channel null.
        if (Fetch) {
            auto channel = channel_arg(app, call);
            if (!channel) return call.reject(channel.error());
            events = std::move(channel).value();
        }
        App* const app_ptr = &app;  // the App outlives its worker pool
        services::answer_later(app, call, std::function<Result<void>()>([state = state, app_ptr, events, rid = rid.value(),
                                                                         config = std::move(config).value()] {
            Result<void> result = ok();
            // For download_and_install both steps run in the same job, and a failed download skips
            // the install, so its error is what the page receives.
            if (Fetch) result = run_download(*state, config, rid, events);
            if (result && Install) result = run_install(*state, *app_ptr, config, rid);
            return result;
        }));
    }

    static const services::CommandEntry<Commands> kTable[];
};

using C = UpdaterService::Commands;
// The template flags are Fetch and Install: <true, false> only downloads, <false, true> installs
// what an earlier download verified.
constexpr services::CommandEntry<C> C::kTable[] = {
    {"check", &C::check},
    {"download", &C::apply<true, false>},
    {"install", &C::apply<false, true>},
    {"download_and_install", &C::apply<true, true>},
};

bool UpdaterService::handle(App& app, Invoke& call) {
    // A local is enough here, because the queued closures capture the state pointer rather than
    // this object.
    Commands commands{state_};
    return services::answer_from<Commands>(commands, Commands::kTable, app, call);
}

std::vector<std::string> UpdaterService::commands() const { return services::names_of<Commands>(Commands::kTable); }

}  // namespace platform::updater

namespace platform::services {

std::unique_ptr<Service> updater() { return std::make_unique<platform::updater::UpdaterService>(); }

PluginManifest updater_manifest() {
    // A temporary service supplies the names, which come from the command table, so a command
    // added there appears in the manifest as well.
    return command_manifest({.served = platform::updater::UpdaterService().commands(),
                             .description = "Checks for, downloads and installs updates."});
}

}  // namespace platform::services
