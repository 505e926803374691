/*
 * Builds a WebKit context with its website data in the given directories, the sandbox on, and a
 * custom URI scheme answered from the asset table. WebKit then calls back into two free functions:
 * one answers a request for the scheme, the other lets a download run or cancels it. Both work
 * through raw pointers handed over at setup, one to the caller's asset source and one to the names
 * copied into the WebContext, so neither may go away while the callbacks can still run.
 */
#include "gtk/web_context.hpp"

#include <webkit2/webkit2.h>

#include <string>

#include "gtk/observer.hpp"
#include "gtk/render_node.hpp"
#include "gtk/shell_window.hpp"
#include "platform/asset_serving.hpp"

namespace platform::gtk {

namespace {

// Ends the request exactly once on either path: with an error when the table has no such asset,
// else with a 200 response. A request without a path is served as "/".
void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const AssetSource*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto served = serve_asset(*assets, path ? path : "/");
    if (!served) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // g_bytes_new copies the body, so WebKit can go on reading the stream after `served` is
    // destroyed at the end of this function.
    const gsize size = served->body.size();
    GBytes* bytes = g_bytes_new(served->body.data(), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, served->mime.c_str());
    // Also as a header: without it fetch() sees no Content-Type.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", served->mime.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only this function's own references; the request holds on to what it still has to
    // send.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// The pages' own exports (a blob they made, saved by a link's download attribute) are saved; any
// other download is cancelled before a byte is written, and the window keeps what it shows.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    const auto* names = static_cast<const Identity*>(data);
    WebKitURIRequest* request = webkit_download_get_request(download);
    const std::string uri = request ? webkit_uri_request_get_uri(request) : "";
    // Returning without a cancel is what lets the download go ahead.
    if (names->is_own_blob(uri)) return;
    webkit_download_cancel(download);
    // A download need not belong to a web view; it is cancelled all the same, but then no window
    // matches and the observer is not told.
    WebKitWebView* view = webkit_download_get_web_view(download);
    for (ShellWindow* window : live_windows())
        if (view && window->native_view() == view)
            if (Observer* o = observer()) o->download_refused(*window, uri);
}

}  // namespace

Result<std::unique_ptr<WebContext>> WebContext::create(const AssetSource& assets, const Identity& names,
                                                       const std::filesystem::path& data_dir,
                                                       const std::filesystem::path& cache_dir) {
    std::unique_ptr<WebContext> self(new WebContext());
    self->assets_ = &assets;
    self->names_ = names;
    const std::string& scheme = self->names_.scheme;
    self->accelerated_ = gpu_available();

    WebKitWebsiteDataManager* data = WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                     "base-cache-directory", cache_dir.c_str(), nullptr));
    if (!data) return Error{"cannot create the website data manager"};
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    // The context keeps its own reference to the data manager, so this one is dropped whether or
    // not the context was made.
    g_object_unref(data);
    if (!context) return Error{"cannot create the web context"};
    // From here on the destructor releases the context; on the earlier error returns context_ is
    // still null and it does nothing.
    self->context_ = context;

    // Pages may show remote content in frames: keep web processes in the sandbox.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // No destroy callback is given, so the asset source stays the caller's. The const_cast only
    // fits the untyped parameter: serve() reads it as const again.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, const_cast<AssetSource*>(&assets), nullptr);
    // Secure and CORS-enabled, never "local": a local scheme stops module scripts.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    // The address of names_ is both the handler's data and the key by which the destructor finds
    // the handler. It stays valid because the object lives on the heap and only its unique_ptr
    // moves.
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &self->names_);

    if (Observer* o = observer()) o->context_created(context);
    return self;
}

// Disconnects before the unref: another holder of a reference may keep the context alive, and a
// later download would then reach a destroyed names_.
WebContext::~WebContext() {
    if (!context_) return;
    g_signal_handlers_disconnect_by_data(context_, &names_);
    g_object_unref(static_cast<WebKitWebContext*>(context_));
}

}  // namespace platform::gtk
