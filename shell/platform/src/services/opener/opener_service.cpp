// The "opener" service: opens addresses allowed by its scope, and shows files in their folder,
// through the desktop's default handlers.
#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"
#include "services/common/manifest_parts.hpp"
#include "services/opener/desktop_open.hpp"
#include "services/opener/opener_script.hpp"
#include "services/opener/url_scope.hpp"

namespace platform::services {
namespace {

// Both commands check their arguments first and then hand the blocking desktop call to
// answer_later.
class OpenerService final : public TableService<OpenerService> {
public:
    std::string_view name() const override { return "opener"; }
    std::string page_script(const App& app) const override { return opener_page_script(app.context().identity); }

    static const CommandEntry<OpenerService> kCommands[];

private:
    void open_url(App& app, Invoke& call) {
        auto url = call.string_arg("url");
        if (!url) return call.reject(url.error());
        // Refused outright, so a page that names a program does not get a different one without
        // notice.
        if (call.optional_arg("with"))
            return call.reject("opening with a chosen program is not supported; the default handler is used");
        // The scope is checked on the same string that is later opened, with no normalizing in
        // between.
        if (!url_allowed(url.value(), call.scopes)) return call.reject("Not allowed to open url " + url.value());
        answer_later(app, call,
                     std::function<Result<void>()>([target = url.value()] { return open_with_default_handler(target); }));
    }

    // Takes absolute paths only: "docs/a.txt" is refused, since it would depend on the process's
    // current directory.
    void reveal_item_in_dir(App& app, Invoke& call) {
        auto path = call.string_arg("path");
        if (!path) return call.reject(path.error());
        const std::filesystem::path item(path.value());
        if (!item.is_absolute()) return call.reject("the path `" + path.value() + "` is not absolute");
        // Compares whole components, so "/a/../b" is refused while a file called "a..b" passes.
        for (const auto& part : item)
            if (part == "..") return call.reject("the path `" + path.value() + "` holds \"..\"");
        // The return type is spelled out because the two returns have different types, Error and
        // Result<void>. The existence test sits inside the closure since it touches the file
        // system.
        answer_later(app, call, std::function<Result<void>()>([item]() -> Result<void> {
            std::error_code ec;
            // With the error_code overload a lookup error also gives false, so an item that cannot
            // be examined is reported as missing.
            if (!std::filesystem::exists(item, ec)) return Error{"the path `" + item.string() + "` does not exist"};
            return reveal_in_file_manager(item);
        }));
    }
};

constexpr CommandEntry<OpenerService> OpenerService::kCommands[] = {
    {"open_url", &OpenerService::open_url},
    {"reveal_item_in_dir", &OpenerService::reveal_item_in_dir},
};

// Adds the default address scope and the scope schema. The manifest must already have its default
// set, which is dereferenced here.
void add_opener_extras(PluginManifest& m) {
    std::vector<ScopeValue> urls;
    // Each pattern becomes an object such as {"url": "tel:*"}, the shape url_allowed reads.
    for (const char* u : {"mailto:*", "tel:*", "http://*", "https://*"}) urls.push_back(Json{{"url", u}});
    add(m, scope_permission("allow-default-urls", "Allows mailto, tel, http and https addresses.", std::move(urls)));
    // Must be the same name as the permission added above, as the default set refers to it by
    // name.
    m.default_set->permissions.push_back("allow-default-urls");
    // An entry needs either `url` or `path`; `app` may hold any value. The check behind open_url
    // reads only `url` and skips entries without it.
    m.global_scope_schema = Json::parse(R"({
      "$schema": "http://json-schema.org/draft-07/schema#",
      "title": "OpenerScopeEntry",
      "description": "An address pattern (url) or a path the opener may open.",
      "anyOf": [
        {"type": "object", "required": ["url"], "properties": {"url": {"type": "string"}, "app": {}}},
        {"type": "object", "required": ["path"], "properties": {"path": {"type": "string"}, "app": {}}}
      ]
    })");
}


}  // namespace

std::unique_ptr<Service> opener() { return std::make_unique<OpenerService>(); }

PluginManifest opener_manifest() {
    auto m = command_manifest({
        .served = names_of<OpenerService>(OpenerService::kCommands),
        .unserved = {"open_path"},
        .defaults = {"open_url", "reveal_item_in_dir"},
        .description =
            "Opens http(s), mailto and tel addresses with the default handler and reveals items in the file manager.",
    });
    // Comes after command_manifest, which receives the default commands, because the extras extend
    // that default set.
    add_opener_extras(m);
    return m;
}

}  // namespace platform::services
