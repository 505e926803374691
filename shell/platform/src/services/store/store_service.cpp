#include "services/store/store_service.hpp"

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"

namespace platform::services {
namespace {

Spawner spawner_of(App& app) {
    return [app = &app](std::function<void()> task) { app->spawn(std::move(task)); };
}

Result<std::shared_ptr<JsonStore>> store_arg(const StoreRegistry& registry, const Invoke& call) {
    auto rid = call.u64_arg("rid");
    if (!rid) return rid.error();
    auto store = registry.find(rid.value());
    if (!store) return Error{"unknown resource id " + std::to_string(rid.value()) + ": no store is loaded under it"};
    return store;
}

}  // namespace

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

JsonStoreService::JsonStoreService() : registry_(std::make_shared<StoreRegistry>()) {}

JsonStoreService::~JsonStoreService() { registry_->flush_all(); }

Result<std::shared_ptr<Store>> JsonStoreService::load(App& app, std::string_view path, const StoreOptions& options) {
    auto file = resolve_store_path(app.app_data_dir(), path);
    if (!file) return file.error();
    return std::shared_ptr<Store>(registry_->open(file.value(), options, spawner_of(app)).store);
}

bool JsonStoreService::handle(App& app, Invoke& call) {
    const std::string_view action = call.action();

    if (action == "load") {
        auto path = call.string_arg("path");
        if (!path) return call.reject(path.error()), true;
        auto options = parse_store_options(call);
        if (!options) return call.reject(options.error()), true;
        auto file = resolve_store_path(app.app_data_dir(), path.value());
        if (!file) return call.reject(file.error()), true;
        // Reading the file is disk work: off the main thread.
        app.spawn([registry = registry_, file = file.value(), options = options.value(), spawn = spawner_of(app),
                   responder = call.responder] {
            responder->resolve(registry->open(file, options, spawn).rid);
        });
        return true;
    }

    const bool known = action == "get" || action == "set" || action == "delete" || action == "has" ||
                       action == "keys" || action == "clear" || action == "save" || action == "values" ||
                       action == "entries" || action == "length";
    if (!known) return false;

    auto store = store_arg(*registry_, call);
    if (!store) return call.reject(store.error()), true;
    JsonStore& target = *store.value();

    if (action == "get") {
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error()), true;
        auto value = target.get(key.value());
        call.resolve(Json::array({value ? *value : Json(nullptr), value.has_value()}));
    } else if (action == "set") {
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error()), true;
        auto value = call.json_arg("value");
        if (!value) return call.reject(value.error()), true;
        target.set(std::move(key.value()), std::move(value.value()));
        call.resolve(nullptr);
    } else if (action == "delete" || action == "has") {
        auto key = call.string_arg("key");
        if (!key) return call.reject(key.error()), true;
        call.resolve(action == "delete" ? target.remove(key.value()) : target.has(key.value()));
    } else if (action == "keys") {
        call.resolve(target.keys());
    } else if (action == "values" || action == "entries" || action == "length") {
        Json values = Json::array();
        Json entries = Json::array();
        for (const auto& key : target.keys()) {
            auto value = target.get(key);
            if (!value) continue;
            values.push_back(*value);
            entries.push_back(Json::array({key, *value}));
        }
        if (action == "values") call.resolve(std::move(values));
        else if (action == "entries") call.resolve(std::move(entries));
        else call.resolve(values.size());
    } else if (action == "clear") {
        target.clear();
        call.resolve(nullptr);
    } else {  // save: disk work, off the main thread
        answer_later(app, call, std::function<Result<void>()>([store = store.value()] { return store->save(); }));
    }
    return true;
}

std::unique_ptr<Service> store() { return std::make_unique<JsonStoreService>(); }

}  // namespace platform::services
