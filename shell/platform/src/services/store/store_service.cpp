/*
 * Answers store commands by looking up a handler in one table and running it against the shared
 * registry. A load checks its arguments at once, then opens the file on a worker and answers with
 * a resource id; the other commands name their store by that id and work on its data in memory,
 * except save, which writes on a worker too. The service also owns the timer behind delayed saves.
 * On shutdown the timer has to stop before the stores are flushed, so that no new delayed write
 * starts during the last one.
 */
#include "services/store/store_service.hpp"

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"

namespace platform::services {
namespace {

// The timer is held weakly because its queued tasks hold stores, and each store holds this runner:
// a strong pointer would close a cycle while a save is waiting. Once the timer is gone the alarm
// does nothing. The application is held by plain address, so it must outlive every store that uses
// the runner.
SaveRunner runner_of(App& app, const std::shared_ptr<SaveTimer>& timer) {
    return {[app = &app](std::function<void()> task) { app->spawn(std::move(task)); },
            [weak = std::weak_ptr<SaveTimer>(timer)](std::chrono::steady_clock::time_point when, std::function<void()> task) {
                if (auto live = weak.lock()) live->at(when, std::move(task));
            }};
}

Result<std::shared_ptr<JsonStore>> store_arg(const StoreRegistry& registry, const Invoke& call) {
    auto rid = call.u64_arg("rid");
    if (!rid) return rid.error();
    auto store = registry.find(rid.value());
    if (!store) return Error{"unknown resource id " + std::to_string(rid.value()) + ": no store is loaded under it"};
    return store;
}

}  // namespace

// An absent or null `options`, and an absent or null field inside it, keeps the default. A field
// of the wrong type fails the whole call instead of being ignored.
Result<StoreOptions> parse_store_options(const Invoke& call) {
    StoreOptions options;
    const auto given = call.optional_arg("options");
    if (!given || given->is_null()) return options;
    const auto bad = [&](std::string_view cause) {
        return Error{invalid_args_text(call.action(), "options", cause)};
    };
    if (!given->is_object()) return bad("expected an object");
    if (const auto it = given->find("autoSave"); it != given->end() && !it->is_null()) {
        if (it->is_boolean()) {
            // false turns delayed saving off, so changes wait for an explicit save or a flush;
            // true leaves the default delay in place.
            if (!it->get<bool>()) options.auto_save.reset();
        } else if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
            options.auto_save = std::chrono::milliseconds(it->get<std::uint64_t>());
        } else {
            return bad("autoSave must be a number of milliseconds or a boolean");
        }
    }
    if (const auto it = given->find("defaults"); it != given->end() && !it->is_null()) {
        if (!it->is_object()) return bad("defaults must be an object");
        options.defaults = *it;
    }
    if (const auto it = given->find("createNew"); it != given->end() && !it->is_null()) {
        if (!it->is_boolean()) return bad("createNew must be a boolean");
        options.create_new = it->get<bool>();
    }
    return options;
}

JsonStoreService::JsonStoreService()
    : registry_(std::make_shared<StoreRegistry>()), timer_(std::make_shared<SaveTimer>()) {}

// Repeats the work of on_exit for a service that is released without it. After on_exit it costs
// little: the thread is already joined, and stores without new changes are not written again.
JsonStoreService::~JsonStoreService() {
    timer_->stop();
    registry_->flush_all();
}

void JsonStoreService::on_exit(App&) {
    // No alarm may hand a write to the pool while the application takes it down.
    timer_->stop();
    registry_->flush_all();
}

// Opens the store on the calling thread, unlike the "load" command, so a first load does its file
// reading before this returns.
Result<std::shared_ptr<Store>> JsonStoreService::load(App& app, std::string_view path, const StoreOptions& options) {
    auto file = resolve_store_path(app.app_data_dir(), path);
    if (!file) return file.error();
    return std::shared_ptr<Store>(registry_->open(file.value(), options, runner_of(app, timer_)).store);
}

// The handlers, each over the registry; all but load work on the store named by { rid }.
struct JsonStoreService::Commands {
    std::shared_ptr<StoreRegistry> registry;  // shared with the worker tasks of load and save
    std::shared_ptr<SaveTimer> timer;

    // Bad arguments are rejected right here, before any task is queued. The task owns copies of
    // everything it needs, including the responder, because it may run after this handler has
    // returned.
    void load(App& app, Invoke& call) {
        auto path = call.string_arg("path");
        if (!path) return call.reject(path.error());
        auto options = parse_store_options(call);
        if (!options) return call.reject(options.error());
        auto file = resolve_store_path(app.app_data_dir(), path.value());
        if (!file) return call.reject(file.error());
        // Reading the file is disk work: off the main thread.
        app.spawn([registry = registry, file = file.value(), options = options.value(), runner = runner_of(app, timer),
                   responder = call.responder] { responder->resolve(registry->open(file, options, runner).rid); });
    }

    // The store of { rid }, or the call is rejected.
    std::shared_ptr<JsonStore> target(const Invoke& call) const {
        auto store = store_arg(*registry, call);
        if (!store) {
            call.reject(store.error());
            return nullptr;
        }
        return store.value();
    }

    void get(App&, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error());
        auto value = store->get(key.value());
        // Answers a pair of value and presence, which tells a stored null, [null, true], from a
        // missing key, [null, false].
        call.resolve(Json::array({value ? *value : Json(nullptr), value.has_value()}));
    }

    void set(App&, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error());
        auto value = call.json_arg("value");
        if (!value) return call.reject(value.error());
        store->set(std::move(key.value()), std::move(value.value()));
        call.resolve(nullptr);
    }

    // One body for "delete" and "has", which take the same arguments and both answer a boolean:
    // remove() tells whether the key was there before, has() whether it is there now.
    template <bool Delete>
    void key_question(App&, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error());
        call.resolve(Delete ? store->remove(key.value()) : store->has(key.value()));
    }

    void keys(App&, Invoke& call) {
        if (const auto store = target(call)) call.resolve(store->keys());
    }

    enum class Listing { Values, Entries, Length };
    template <Listing L>
    void listing(App&, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        Json values = Json::array();
        Json entries = Json::array();
        for (const auto& key : store->keys()) {
            auto value = store->get(key);
            // keys() and get() lock the store separately, so another thread may remove a key in
            // between. Such a key is left out of both lists, and "length" counts just the values
            // that were found.
            if (!value) continue;
            values.push_back(*value);
            entries.push_back(Json::array({key, *value}));
        }
        if constexpr (L == Listing::Values) call.resolve(std::move(values));
        else if constexpr (L == Listing::Entries) call.resolve(std::move(entries));
        else call.resolve(values.size());
    }

    void clear(App&, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        store->clear();
        call.resolve(nullptr);
    }

    // Disk work, off the main thread.
    void save(App& app, Invoke& call) {
        const auto store = target(call);
        if (!store) return;
        // The task shares ownership of the store, which therefore lives until the write has ended.
        answer_later(app, call, std::function<Result<void>()>([store] { return store->save(); }));
    }

    static const CommandEntry<Commands> kTable[];
};

using C = JsonStoreService::Commands;
constexpr CommandEntry<C> C::kTable[] = {
    {"load", &C::load},
    {"get", &C::get},
    {"set", &C::set},
    {"delete", &C::key_question<true>},
    {"has", &C::key_question<false>},
    {"keys", &C::keys},
    {"values", &C::listing<C::Listing::Values>},
    {"entries", &C::listing<C::Listing::Entries>},
    {"length", &C::listing<C::Listing::Length>},
    {"clear", &C::clear},
    {"save", &C::save},
};

// Built anew for each call and gone when it returns, so the handlers must not hand `this` to a
// worker; they copy the shared pointers or the store instead.
bool JsonStoreService::handle(App& app, Invoke& call) {
    Commands commands{registry_, timer_};
    return answer_from<Commands>(commands, Commands::kTable, app, call);
}

// Names come from the table that handle() dispatches on, so a new entry there is announced without
// a second list.
std::vector<std::string> JsonStoreService::commands() const { return names_of<Commands>(Commands::kTable); }

std::unique_ptr<Service> store() { return std::make_unique<JsonStoreService>(); }

// A temporary service supplies the names. This is cheap: its registry is empty, and its timer
// starts no thread before a first task.
PluginManifest store_manifest() {
    return command_manifest({.served = JsonStoreService().commands(),
                             .unserved = {"get_store", "reload", "reset"},
                             .description = "Every operation of the key-value stores."});
}

}  // namespace platform::services
