/*
 * Finds the asset for a request path and returns it with its key and MIME type. The path is
 * decoded, then tried as a file, as a page name, as a directory and finally as the root index
 * page, and the first key that the source knows wins. Null is returned only when even the index
 * page is absent.
 */
#include "platform/asset_serving.hpp"

#include "assets/path_text.hpp"

namespace platform {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "/" followed by the path's parts joined by "/" (empty and "." parts dropped).
std::string asset_key(std::string_view path) {
    std::string key;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
        }
        start = end + 1;
    }
    return key.empty() ? std::string("/") : key;
}

}  // namespace

std::optional<ServedAsset> serve_asset(const AssetSource& assets, std::string_view request_path) {
    // Only one slash is removed, and before decoding, so an escaped "%2F" at the end survives this
    // step.
    if (ends_with(request_path, "/")) request_path.remove_suffix(1);
    std::string path = assets::utf8_lossy(assets::percent_decode(request_path));
    if (path.empty()) path = "index.html";
    else if (path.front() == '/') path.erase(0, 1);

    // "/docs/a" is tried as "/docs/a", "/docs/a.html", "/docs/a/index.html" and "/index.html", in
    // that order.
    const std::string candidates[] = {path, path + ".html", path + "/index.html", "index.html"};
    for (const auto& candidate : candidates) {
        std::string key = asset_key(candidate);
        auto body = assets.lookup(key);
        if (!body) continue;
        if (ends_with(key, ".html")) {
            // Pages go out as UTF-8 text; no content-security policy is configured, so nothing is added.
            const std::string text = assets::utf8_lossy({reinterpret_cast<const char*>(body->data()), body->size()});
            body->assign(text.begin(), text.end());
        }
        // The type follows the requested path, not the key found: "about" served from
        // "/about.html" has no extension and gets the "text/html" default. This must run before
        // the body is moved out below.
        std::string mime = media_type(path, *body);
        return ServedAsset{std::move(key), std::move(mime), std::move(*body)};
    }
    return std::nullopt;
}

}  // namespace platform
