// The floor of the page-to-native channel: a bare web view of the engine with one message handler
// that answers every message at once with the text it got, and nothing else (no scheme, no page
// scripts, no checks). Runs the script given as its one argument (the body of an async function,
// with `send(text)` returning the answer's promise) and prints what it returns, as JSON, on
// standard output. Used by the bench to compare the shell's channel with the engine's own.
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPage =
    "<!doctype html><html><body><script>"
    "window.send = (text) => window.webkit.messageHandlers.bare.postMessage(text);"
    "</script></body></html>";

struct Probe {
    std::string script;
    int status = 1;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
    webkit_script_message_reply_return_value(reply, value);
    return TRUE;
}

void on_result(GObject* view, GAsyncResult* result, gpointer data) {
    auto* probe = static_cast<Probe*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) {
        char* json = jsc_value_to_json(value, 0);
        std::printf("%s\n", json ? json : "null");
        g_free(json);
        g_object_unref(value);
        probe->status = 0;
    } else {
        std::fprintf(stderr, "bare_channel_probe: %s\n", error ? error->message : "no result");
        if (error) g_error_free(error);
    }
    gtk_main_quit();
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* probe = static_cast<Probe*>(data);
    webkit_web_view_call_async_javascript_function(view, probe->script.c_str(), -1, nullptr, nullptr, nullptr,
                                                   nullptr, on_result, probe);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_channel_probe <script>\n");
        return 2;
    }
    if (!gtk_init_check(nullptr, nullptr)) return 1;
    Probe probe{argv[1]};
    if (g_getenv("BARE_SANDBOX")) webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_message), nullptr);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    // Draw as the shell does on this machine, so that both pages load their processes alike.
    if (!std::strcmp(g_getenv("BARE_ACCELERATION") ? g_getenv("BARE_ACCELERATION") : "", "never"))
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 320, 600);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load), &probe);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "http://localhost/");
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(content);
    return probe.status;
}
