// Test shell only: WebDriver automation, and a line protocol for X11 tests (events on standard
// output, commands on standard input). Documented in tests/shell/lib/README.md.
#include "platform/test_hooks.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bridge/page_script.hpp"
#include "gtk/observer.hpp"
#include "gtk/shell_window.hpp"
#include "gtk/tray.hpp"
#include "platform/json.hpp"
#include "runtime/app_impl.hpp"

namespace platform::test_hooks {

namespace {

using gtk::ShellWindow;

// The application's names: the output lines, the page handler and the automation name carry them.
Identity& names() {
    // Handed out by reference so that enable can fill it. It has to be filled before the first
    // event or window, because the line prefixes and the page handler's name are read from it.
    static Identity identity;
    return identity;
}

// Writes one message as one line: the dump has no indentation and escapes line breaks inside
// strings. Non-ASCII text is escaped too, and invalid UTF-8 is replaced where the default handler
// would throw.
void print(const std::string& prefix, const Json& value) {
    const std::string line = prefix + " " + value.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n";
    std::fputs(line.c_str(), stdout);
    // Output to a pipe is normally block buffered, so without the flush a waiting test might not
    // see the line.
    std::fflush(stdout);
}
void event(Json value) {
    // The clock counts microseconds, so 2500000 is written as 2500. The value must be an object,
    // since a key is added to it.
    value["ms"] = g_get_monotonic_time() / 1000;  // for reading logs; tests do not time with it
    print(names().test_event_line, value);
}
void reply_ok(const Json& id, Json value) { print(names().test_reply_line, Json{{"id", id}, {"ok", true}, {"value", std::move(value)}}); }
void reply_error(const Json& id, const std::string& error) {
    print(names().test_reply_line, Json{{"id", id}, {"ok", false}, {"error", error}});
}

// Forwards the page's console and uncaught errors (console output of pages does not reach stdout).
constexpr const char* kConsoleScript = R"JS(
(function (HANDLER) {
  const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[HANDLER];
  if (!h) return;
  const send = (o) => { try { h.postMessage(JSON.stringify(o)); } catch (e) {} };
  const text = (args) => Array.from(args).map((a) => {
    if (typeof a === "string") return a;
    if (a instanceof Error) return String(a);
    try { return JSON.stringify(a); } catch (e) { return String(a); }
  }).join(" ");
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const original = console[level].bind(console);
    console[level] = (...args) => { send({ type: "console", level, text: text(args) }); return original(...args); };
  }
  window.addEventListener("error", (e) => send({ type: "page-error", text: String(e.message) }));
  window.addEventListener("unhandledrejection", (e) =>
    send({ type: "page-error", text: "unhandled rejection: " + (e.reason && e.reason.message !== undefined ? e.reason.message : String(e.reason)) }));
})
)JS";

// Returns null when nothing matches. A window that is still listed but no longer alive is passed
// over, so a label reused by a newer window finds the live one.
ShellWindow* find_window(const std::string& label) {
    for (ShellWindow* w : gtk::live_windows())
        if (w->label() == label && w->alive()) return w;
    return nullptr;
}

// True when the inspector variable is set, whatever its value, or when --automation is among the
// arguments. If the command line cannot be read, the text is empty and the answer is false.
bool launched_by_driver() {
    if (std::getenv("WEBKIT_INSPECTOR_SERVER")) return true;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Arguments in /proc/self/cmdline are separated by NUL bytes. Searching for the 12 characters
    // plus the NUL, 13 in all, keeps --automation-x from matching; the second test covers a last
    // argument with no NUL after it.
    return all.find(std::string("--automation\0", 13)) != std::string::npos ||
           (all.size() >= 12 && all.compare(all.size() - 12, 12, "--automation") == 0);
}

// Turns observer callbacks into event lines, and lines on standard input into commands with
// replies. The tray timer and the input watch hold a plain pointer to this object, so it has to
// outlive both.
class Hooks final : public gtk::Observer {
public:
    bool automation() const override { return automation_; }

    void context_created(WebKitWebContext* context) override {
        webkit_web_context_set_automation_allowed(context, TRUE);
        // The session exists only once a driver connects, so its own handlers are attached from
        // this signal.
        g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
    }

    void window_created(ShellWindow& window) override {
        auto* view = static_cast<WebKitWebView*>(window.native_view());
        WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
        const std::string& handler = names().test_handler;
        // kConsoleScript is a function expression in parentheses; appending the quoted handler
        // name as its argument makes it a call that runs on injection.
        const std::string source = std::string(kConsoleScript) + "(" + bridge::js_literal(handler) + ");\n";
        // Injection at document start puts the console wrappers in place before the page's own
        // scripts run. Only the top frame gets them, so console output from inner frames is not
        // forwarded.
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        // The content manager holds its own reference, so ours is dropped here.
        webkit_user_script_unref(script);
        webkit_user_content_manager_register_script_message_handler(content, handler.c_str());
        // The signal's detail after the double colon limits it to messages for this handler.
        const std::string signal = "script-message-received::" + handler;
        // The handler gets its own copy of the label, freed with the closure, so it does not
        // depend on the ShellWindow staying alive.
        g_signal_connect_data(content, signal.c_str(), G_CALLBACK(on_test_message),
                              g_strdup(window.label().c_str()), [](gpointer p, GClosure*) { g_free(p); },
                              GConnectFlags(0));
        // WebDriver closes its browsing context through the view's close request.
        g_signal_connect(view, "close", G_CALLBACK(on_view_close), window.native_window());
        event({{"type", "window-created"}, {"label", window.label()}});
    }

    void window_mapped(ShellWindow& window) override {
        // The geometry object becomes the event itself, so its fields stand beside type and label
        // at the top level.
        Json g = window.geometry();
        g["type"] = "window-mapped";
        g["label"] = window.label();
        event(g);
    }

    void load_changed(ShellWindow& window, const char* phase, const std::string& uri) override {
        event({{"type", "load"}, {"label", window.label()}, {"phase", phase}, {"uri", uri}});
    }

    void navigation_refused(ShellWindow& window, const std::string& uri) override {
        event({{"type", "navigation-refused"}, {"label", window.label()}, {"uri", uri}});
    }

    void download_refused(ShellWindow& window, const std::string& uri) override {
        event({{"type", "download-refused"}, {"label", window.label()}, {"uri", uri}});
    }

    void web_process_terminated(ShellWindow& window, const char* reason) override {
        event({{"type", "web-process-terminated"}, {"label", window.label()}, {"reason", reason}});
    }

    void window_destroyed(const std::string& label) override { event({{"type", "window-closed"}, {"label", label}}); }

    void tray_changed(void*) override {
        // The timer never ends by itself, so one is enough; without this flag each tray change
        // would add another.
        if (tray_polling_) return;
        tray_polling_ = true;
        // The icon's real geometry arrives a little after embedding, without a signal of its own.
        g_timeout_add(100, poll_tray, this);
    }

    void app_ready(App& app) override {
        // Commands need AppImpl's own interface, such as the tray. The input watch is added only
        // after this assignment, so no command runs before it.
        app_ = dynamic_cast<runtime::AppImpl*>(&app);
        GIOChannel* input = g_io_channel_unix_new(0);
        // A null encoding makes the channel pass bytes through as they are; otherwise input that
        // is not valid UTF-8 would fail inside the read.
        g_io_channel_set_encoding(input, nullptr, nullptr);
        g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, this);
        // The watch keeps its own reference to the channel.
        g_io_channel_unref(input);
        event({{"type", "ready"}});
    }

    bool automation_ = false;

private:
    // Reports the icon's geometry once it has held still for a few polls, and again whenever it
    // settles somewhere else (the tray host may resize and move the icon after embedding it).
    static gboolean poll_tray(gpointer data) {
        auto* self = static_cast<Hooks*>(data);
        const gtk::Tray* tray = self->app_ ? self->app_->tray() : nullptr;
        // Polling can start before app_ready sets app_, or while there is no tray; keep the timer
        // and look again at the next tick.
        if (!tray) return G_SOURCE_CONTINUE;
        const Json g = tray->geometry();
        // A size of 1 or less in either direction is taken as not laid out yet.
        const bool real = g["embedded"].get<bool>() && g["width"].get<int>() > 1 && g["height"].get<int>() > 1;
        // Any change restarts the count. An unreal geometry restarts it even when unchanged, so it
        // is never reported.
        if (!real || g != self->tray_seen_) {
            self->tray_seen_ = g;
            self->tray_still_ = 0;
            return G_SOURCE_CONTINUE;
        }
        // A geometry first seen at one poll is reported at the third equal poll after it, about
        // 300 ms later. Testing for exactly 3 reports a rest once, and the second test drops an
        // icon that came back to the place last reported.
        if (++self->tray_still_ == 3 && g != self->tray_reported_) {
            Json e = g;
            e["type"] = "tray";
            event(e);
            self->tray_reported_ = g;
        }
        return G_SOURCE_CONTINUE;
    }

    static void on_test_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer label) {
        char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
        // Parsing without exceptions yields a discarded value for bad text, which the object check
        // then drops. An exception must not pass through the C signal code that calls this.
        Json msg = Json::parse(text ? text : "", nullptr, false);
        g_free(text);
        if (!msg.is_object()) return;
        // Set on this side, so it replaces any label the page put in its message.
        msg["label"] = static_cast<const char*>(label);
        event(msg);
    }

    static void on_view_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, names().test_program.c_str());
        webkit_application_info_set_version(info, 1, 1, 8);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        // The driver asks for a view through this signal; without a handler it would have none to
        // control.
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), nullptr);
    }

    // The driver's browsing context is the application's first window.
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer) {
        // Hands over a view that already exists instead of creating one, in the order live_windows
        // gives. With no live window the driver gets null.
        for (ShellWindow* w : gtk::live_windows())
            if (w->alive()) return static_cast<WebKitWebView*>(w->native_view());
        return nullptr;
    }

    static gboolean on_input(GIOChannel* input, GIOCondition condition, gpointer data) {
        auto* self = static_cast<Hooks*>(data);
        // Input is read before a hang-up is considered, since both conditions can arrive together
        // while lines are still waiting.
        if (condition & G_IO_IN) {
            gchar* line = nullptr;
            gsize length = 0;
            // One line is taken per call, with its line ending included in length.
            const GIOStatus status = g_io_channel_read_line(input, &line, &length, nullptr, nullptr);
            if (status == G_IO_STATUS_NORMAL && line) {
                self->command(std::string(line, length));
                g_free(line);
                return G_SOURCE_CONTINUE;
            }
            g_free(line);
            // No full line is available yet, so the watch stays; an end of file or an error falls
            // through and removes it.
            if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
        }
        return G_SOURCE_REMOVE;  // end of input: nothing more to read, the shell keeps running
    }

    void command(const std::string& line) {
        const Json msg = Json::parse(line, nullptr, false);
        if (!msg.is_object()) {
            // Blank lines are ignored. Other text that is not an object gets an error with a null
            // id, as no id could be read from it.
            if (line.find_first_not_of(" \t\r\n") != std::string::npos) reply_error(nullptr, "not a JSON object");
            return;
        }
        const Json id = msg.value("id", Json());
        const std::string cmd = msg.value("cmd", "");
        // A field of the wrong type makes the Json access in run throw. Catching it here turns it
        // into an error reply under the same id and keeps it out of GLib's C frames.
        try {
            run(cmd, id, msg);
        } catch (const std::exception& e) {
            reply_error(id, e.what());
        }
    }

    // Branches answer through reply_ok or reply_error, except quit, which sends no reply. An eval
    // reply comes later from on_eval_done, so replies can be out of order and are matched by id.
    void run(const std::string& cmd, const Json& id, const Json& msg) {
        if (cmd == "quit") {
            app_->exit(msg.value("code", 0));
        } else if (cmd == "windows") {
            reply_ok(id, app_->window_labels());
        } else if (cmd == "geometry") {
            ShellWindow* w = find_window(msg.value("window", ""));
            if (!w) return reply_error(id, "no window " + msg.value("window", ""));
            reply_ok(id, w->geometry());
        } else if (cmd == "tray") {
            const gtk::Tray* tray = app_->tray();
            // Having no tray is not an error: the value is null.
            reply_ok(id, tray ? tray->geometry() : Json());
        } else if (cmd == "emit") {
            const Json payload = msg.value("payload", Json());
            // The presence of target decides the route: with it the event goes to that target,
            // without it through the general emit.
            auto r = msg.contains("target") ? app_->emit_to(msg["target"].get<std::string>(), msg.value("event", ""), payload)
                                            : app_->emit(msg.value("event", ""), payload);
            if (!r) return reply_error(id, r.error().message);
            reply_ok(id, nullptr);
        } else if (cmd == "eval") {
            eval(id, msg.value("window", ""), msg.value("js", ""));
        } else if (cmd == "screenshot") {
            screenshot(id, msg);
        } else {
            reply_error(id, "unknown command " + cmd);
        }
    }

    // Carries the request's id across the asynchronous evaluation. Allocated in eval and owned by
    // on_eval_done once that runs.
    struct Pending {
        Json id;
    };

    void eval(const Json& id, const std::string& label, const std::string& js) {
        ShellWindow* w = find_window(label);
        if (!w) return reply_error(id, "no window " + label);
        // The async wrapper lets the given code use await and return. The line breaks around it
        // keep a trailing // comment from swallowing the closing brace. Code that returns nothing
        // gives the text null, and "return 1 + 1" gives the text 2.
        const std::string body =
            "const __v = await (async () => {\n" + js + "\n})();\nreturn __v === undefined ? 'null' : JSON.stringify(__v);";
        webkit_web_view_call_async_javascript_function(static_cast<WebKitWebView*>(w->native_view()), body.c_str(), -1,
                                                       nullptr, nullptr, nullptr, nullptr, on_eval_done,
                                                       new Pending{id});
    }

    static void on_eval_done(GObject* view, GAsyncResult* result, gpointer data) {
        // Takes ownership first, so the request is freed on each return below.
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (!value) {
            reply_error(pending->id, error ? error->message : "evaluation failed");
            if (error) g_error_free(error);
            return;
        }
        char* text = jsc_value_to_string(value);
        Json parsed = Json::parse(text ? text : "null", nullptr, false);
        g_free(text);
        g_object_unref(value);
        // JSON.stringify gives undefined for a function, for example; that arrives as the text
        // "undefined", which does not parse.
        if (parsed.is_discarded()) return reply_error(pending->id, "the result is not JSON");
        reply_ok(pending->id, parsed);
    }

    // Saves a PNG of the whole root window, or of the area of one window when the request names
    // it. Pixels are read from the screen, so whatever covers the window is in the picture.
    void screenshot(const Json& id, const Json& msg) {
        GdkWindow* root = gdk_get_default_root_window();
        int x = 0, y = 0, w = gdk_window_get_width(root), h = gdk_window_get_height(root);
        if (msg.contains("window")) {
            ShellWindow* sw = find_window(msg["window"].get<std::string>());
            if (!sw) return reply_error(id, "no window " + msg["window"].get<std::string>());
            // The geometry's x and y are used directly as offsets in the root window.
            const Json g = sw->geometry();
            x = g["x"];
            y = g["y"];
            w = g["width"];
            h = g["height"];
        }
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, x, y, w, h);
        if (!shot) return reply_error(id, "cannot read the screen");
        GError* error = nullptr;
        const std::string path = msg.value("path", "");
        const bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", &error, nullptr);
        g_object_unref(shot);
        // The reply text is copied out of the GError before the error is freed.
        if (!saved) {
            const std::string text = error ? error->message : "cannot write " + path;
            if (error) g_error_free(error);
            return reply_error(id, text);
        }
        reply_ok(id, Json{{"width", w}, {"height", h}});
    }

    runtime::AppImpl* app_ = nullptr;
    Json tray_seen_;
    Json tray_reported_;
    // Number of polls in a row that found tray_seen_ unchanged; back to 0 on a change.
    int tray_still_ = 0;
    bool tray_polling_ = false;
};

}  // namespace

// Has to run before the shell creates its web context and windows, because the hooks act on
// callbacks for those. The names and the automation flag are set first, so they are ready when the
// observer is installed.
void enable(const Identity& identity) {
    names() = identity;
    auto hooks = std::make_unique<Hooks>();
    hooks->automation_ = launched_by_driver();
    gtk::set_observer(std::move(hooks));
}

}  // namespace platform::test_hooks
