#include "services/updater/updater_service.hpp"

#include <charconv>

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/updater/update_jobs.hpp"

namespace platform::updater {
namespace {

constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

std::string_view action_of(std::string_view command) {
    const auto bar = command.find('|');
    return bar == std::string_view::npos ? command : command.substr(bar + 1);
}

Error bad_arg(const Invoke& call, std::string_view key, std::string_view why) {
    return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(action_of(call.command)) +
                 "`: " + std::string(why)};
}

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
        const char* first = text.data() + kChannelPrefix.size();
        const char* last = text.data() + text.size();
        const auto [end, ec] = std::from_chars(first, last, id);
        if (ec != std::errc{} || end != last || first == last) return bad_arg(call, "onEvent", "expected a channel");
    } else {
        return bad_arg(call, "onEvent", "expected a channel");
    }
    auto channel = app.channel(call.caller, id);
    if (!channel) return bad_arg(call, "onEvent", "unknown channel");
    return channel;
}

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
        const auto ms = std::chrono::milliseconds(static_cast<std::int64_t>(
            std::min(it->get<double>(), static_cast<double>(settings.max_check_timeout.count()))));
        request.timeout = ms;
    }
    if (const auto it = call.args.find("headers"); it != call.args.end() && !it->is_null()) {
        if (!it->is_object()) return bad_arg(call, "headers", "expected an object of texts");
        for (const auto& [name, value] : it->items()) {
            // A line break or colon would let a value add headers of its own.
            const bool clean_name = !name.empty() && name.find_first_of(":\r\n \t") == std::string::npos;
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
    const auto& package = app.context().package;
    request.current_version = std::to_string(package.version.major) + "." + std::to_string(package.version.minor) +
                              "." + std::to_string(package.version.patch);
    if (!package.version.pre.empty()) request.current_version += "-" + package.version.pre;
    return request;
}

void settle(const std::shared_ptr<Responder>& responder, const Result<void>& result) {
    if (result) {
        responder->resolve(nullptr);
    } else {
        responder->reject(result.error().message);
    }
}

}  // namespace

UpdaterService::UpdaterService(UpdaterSettings settings) : state_(std::make_shared<State>(std::move(settings))) {}
UpdaterService::~UpdaterService() = default;

bool UpdaterService::handle(App& app, Invoke& call) {
    const std::string_view action = action_of(call.command);
    const auto responder = call.responder;
    const auto state = state_;

    if (action == "check") {
        auto request = check_request(app, call, state->settings);
        if (!request) {
            call.reject(request.error());
            return true;
        }
        app.spawn([state, responder, request = std::move(request).value()] {
            auto record = run_check(*state, request);
            if (record) {
                responder->resolve(std::move(record).value());
            } else {
                responder->reject(record.error().message);
            }
        });
        return true;
    }

    const bool download = action == "download";
    const bool install = action == "install";
    const bool both = action == "download_and_install";
    if (!download && !install && !both) return false;

    // install takes the update's id as "rid"; "updateRid" is accepted as well.
    const auto rid = rid_arg(call, {"rid", "updateRid"});
    if (!rid) {
        call.reject(rid.error());
        return true;
    }
    auto config = read_config(app.context());
    if (!config) {
        call.reject(config.error());
        return true;
    }
    std::shared_ptr<Channel> events;
    if (!install) {
        auto channel = channel_arg(app, call);
        if (!channel) {
            call.reject(channel.error());
            return true;
        }
        events = std::move(channel).value();
    }
    App* const app_ptr = &app;  // the App outlives its worker pool
    app.spawn([state, responder, app_ptr, config = std::move(config).value(), rid = rid.value(), events, download,
               install] {
        Result<void> result = ok();
        if (!install) result = run_download(*state, config, rid, events);
        if (result && !download) result = run_install(*state, *app_ptr, config, rid);
        settle(responder, result);
    });
    return true;
}

}  // namespace platform::updater

namespace platform::services {

std::unique_ptr<Service> updater() { return std::make_unique<platform::updater::UpdaterService>(); }

}  // namespace platform::services
