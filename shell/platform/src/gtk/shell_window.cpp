#include "gtk/shell_window.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "gtk/engine_settings.hpp"
#include "gtk/navigation_policy.hpp"
#include "gtk/observer.hpp"
#include "gtk/pixbuf.hpp"
#include "gtk/web_context.hpp"
#include "gtk/window_fit.hpp"
#include "bridge/page_script.hpp"

namespace platform::gtk {

namespace {
constexpr const char* kImplKey = "shell-window-impl";  // the view's weak pointer to its Impl
std::vector<ShellWindow*>& registry() {
    static std::vector<ShellWindow*> windows;
    return windows;
}
}  // namespace

struct ShellWindow::Impl {
    WindowHost* host = nullptr;
    ShellWindow* owner = nullptr;
    Identity names;
    // Opened on the shell's own pages: it stays on them and holds the bridge. A window opened on
    // another address never gets the bridge, wherever it goes later.
    bool own = false;
    WindowOptions options;
    std::string token;
    GtkWindow* window = nullptr;  // null once destroyed
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;  // our own reference

    std::uint64_t generation = 1;
    bool committed_once = false;
    bool pass_next = false;  // let the next main-frame response through (our own respawn load)
    std::string committed_uri;
    bool load_committed = false;  // the current load has committed (else it ends as "failed")
    bool respawn_pending = false;  // the old document is being asked to let its storage writes land
    std::string respawn_uri;       // what the fresh web process loads then (the newest ask wins)
    std::vector<WebKitScriptMessageReply*> held;  // answers owed to replaced documents
    CrashBudget crashes;
    guint reload_source = 0;  // a pending reload after a crash

    struct Press {
        guint button = 0;
        double x_root = 0, y_root = 0;
        guint32 time = 0;
    } press;
    GdkWindowState window_state = GdkWindowState(0);

    ~Impl() {
        if (reload_source) g_source_remove(reload_source);
        for (auto* reply : held) webkit_script_message_reply_unref(reply);
        if (content) {
            g_signal_handlers_disconnect_by_data(content, this);
            g_object_unref(content);
        }
        if (window) {
            g_signal_handlers_disconnect_by_data(window, this);
            if (view) g_signal_handlers_disconnect_by_data(view, this);
            gtk_widget_destroy(GTK_WIDGET(window));
        }
    }

    void bump() { ++generation; }

    // Ends the renderer and loads `uri` in a fresh one, so that no document is ever replaced inside
    // a live web process (a replaced document with a pending module promise can wedge it).
    void respawn(const std::string& uri) {
        if (!view) return;
        bump();
        pass_next = true;
        webkit_web_view_terminate_web_process(view);
        webkit_web_view_load_uri(view, uri.c_str());
    }
};

namespace {

using Impl = ShellWindow::Impl;

class Reply final : public PageReply {
public:
    Reply(WebKitScriptMessageReply* reply, JSCContext* js, std::weak_ptr<Impl> impl, std::uint64_t generation)
        : reply_(webkit_script_message_reply_ref(reply)),
          js_(JSC_CONTEXT(g_object_ref(js))),
          impl_(std::move(impl)),
          generation_(generation) {}

    ~Reply() override {
        // Never answered (the runtime answers every call); releasing resolves the page's promise
        // with undefined, which is only safe when the document is still the caller.
        if (reply_) settle(false, "the shell dropped the call");
        g_object_unref(js_);
    }

    void settle(bool ok, const std::string& text) override {
        if (!reply_) return;
        WebKitScriptMessageReply* reply = reply_;
        reply_ = nullptr;
        auto impl = impl_.lock();
        if (!impl || !impl->view) {
            webkit_script_message_reply_unref(reply);
            return;
        }
        if (impl->generation != generation_) {
            impl->held.push_back(reply);
            return;
        }
        // Texts go with their length (a command name may hold a NUL). A failure travels as
        // { error: text } because the error-message reply only takes a C string.
        GBytes* bytes = g_bytes_new(text.data(), text.size());
        JSCValue* string = jsc_value_new_string_from_bytes(js_, bytes);
        g_bytes_unref(bytes);
        JSCValue* value = string;
        if (!ok) {
            value = jsc_value_new_object(js_, nullptr, nullptr);
            jsc_value_object_set_property(value, "error", string);
            g_object_unref(string);
        }
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
        webkit_script_message_reply_unref(reply);
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* js_;
    std::weak_ptr<Impl> impl_;
    std::uint64_t generation_;
};

// The content manager does not say which view sent a message; each window has its own, and the
// impl is found through the weak pointer stored on it.
std::weak_ptr<Impl>* weak_of(gpointer data) { return static_cast<std::weak_ptr<Impl>*>(data); }

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto impl = weak_of(data)->lock();
    if (!impl || !impl->view || !impl->owner) return FALSE;
    PageMessage message;
    if (jsc_value_is_string(value)) {
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        gsize size = 0;
        const auto* data = static_cast<const char*>(bytes ? g_bytes_get_data(bytes, &size) : nullptr);
        message.text.assign(data ? data : "", data ? size : 0);
        if (bytes) g_bytes_unref(bytes);
    } else {
        message.text = "\x01";  // not text: the envelope parser refuses it
    }
    message.uri = impl->committed_uri;
    message.shell_page = impl->own && impl->names.is_own_uri(impl->committed_uri);
    message.reply = std::make_unique<Reply>(reply, jsc_value_get_context(value), impl, impl->generation);
    impl->host->on_page_message(*impl->owner, std::move(message));
    return TRUE;
}

// Ending the old web process at once would lose what its document has just stored: a page that
// stores a value and reloads (the console does so after every change of configuration) hands the
// value to the storage process by a message that may not have left yet. The old document is asked
// for a storage request first; the storage process answers it after every earlier request of that
// page, so once the answer is back the values have landed. A document that does not answer (stuck
// in a loop, or too busy to answer within a second) is ended all the same.
constexpr guint kStorageLandMs = 1000;

struct PendingRespawn {
    std::weak_ptr<Impl> impl;
    guint timer = 0;
    bool done = false;
};

void respawn_now(const std::shared_ptr<PendingRespawn>& p) {
    if (p->done) return;
    p->done = true;
    if (p->timer) g_source_remove(p->timer);
    p->timer = 0;
    // On the main loop's next turn: the decision has to be taken before the process goes.
    struct Respawn {
        std::weak_ptr<Impl> impl;
    };
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer data) -> gboolean {
            if (auto live = static_cast<Respawn*>(data)->impl.lock()) {
                live->respawn_pending = false;
                live->respawn(live->respawn_uri);
            }
            return G_SOURCE_REMOVE;
        },
        new Respawn{p->impl}, [](gpointer data) { delete static_cast<Respawn*>(data); });
}

void respawn_after_storage(std::weak_ptr<Impl> weak) {
    auto impl = weak.lock();
    if (!impl || !impl->view) return;
    auto pending = std::make_shared<PendingRespawn>(PendingRespawn{std::move(weak)});
    using Holder = std::shared_ptr<PendingRespawn>;
    pending->timer = g_timeout_add_full(
        G_PRIORITY_DEFAULT, kStorageLandMs,
        [](gpointer data) -> gboolean {
            const Holder& p = *static_cast<Holder*>(data);
            p->timer = 0;  // this source ends by returning
            respawn_now(p);
            return G_SOURCE_REMOVE;
        },
        new Holder(pending), [](gpointer data) { delete static_cast<Holder*>(data); });
    // In a world of its own, so that nothing the page defined stands in the way.
    webkit_web_view_call_async_javascript_function(
        impl->view, "try { await indexedDB.databases(); } catch (e) {} return true;", -1, nullptr,
        "zorvik-shell-respawn", nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Holder> p(static_cast<Holder*>(data));
            if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr))
                g_object_unref(value);
            respawn_now(*p);
        },
        new Holder(pending));
}

// Loads `uri` in a fresh web process once the old document's storage writes have landed.
void schedule_respawn(Impl& impl, std::string uri) {
    impl.respawn_uri = std::move(uri);
    if (impl.respawn_pending) return;
    impl.respawn_pending = true;
    respawn_after_storage(*weak_of(g_object_get_data(G_OBJECT(impl.view), kImplKey)));
}

void refuse(Impl& impl, WebKitPolicyDecision* decision, const std::string& uri) {
    webkit_policy_decision_ignore(decision);
    if (Observer* o = observer()) o->navigation_refused(*impl.owner, uri);
}

// The question an http(s) navigation puts to the top document: does it hold any frame? Asked in a
// world of the shell's own, where the page's scripts cannot change the answer.
constexpr const char* kCountFrames = "document.querySelectorAll('iframe, frame, object, embed').length";
constexpr const char* kShellWorld = "shell-navigation-guard";

struct PendingNavigation {
    std::weak_ptr<Impl> impl;
    WebKitPolicyDecision* decision;  // our reference
    std::string uri;
};

void on_frames_counted(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNavigation> pending(static_cast<PendingNavigation*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool frames = value && jsc_value_is_number(value) && jsc_value_to_int32(value) > 0;
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    auto impl = pending->impl.lock();
    if (frames || !impl || !impl->view) {
        // A frame may be what navigates: the response says whether it is the top one (below).
        if (frames) webkit_policy_decision_use(pending->decision);
        else webkit_policy_decision_ignore(pending->decision);
    } else {
        refuse(*impl, pending->decision, pending->uri);  // no frame: it can only be the window itself
    }
    g_object_unref(pending->decision);
}

// A window on the shell's own pages leaves them for nothing: a navigation to an address that no
// frame of theirs shows is refused here, before its request is made, in whatever frame it starts
// (an explicit about:blank in a frame only leaves it as it was). A redirect is asked again here with
// its new address. http(s) is what frames of the pages show; the engine does not tell here which
// frame a navigation is for, so a page without frames has its http(s) navigations refused here,
// and in one with frames the response tells (below).
gboolean decide_navigation(Impl& impl, WebKitPolicyDecision* decision) {
    if (!impl.own) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    switch (classify_target(impl.names, uri)) {
        case Target::Own:
        case Target::OwnBlob:
            return FALSE;
        case Target::Refused:
            refuse(impl, decision, uri);
            return TRUE;
        case Target::Web:
            break;
    }
    auto* pending = new PendingNavigation{*weak_of(g_object_get_data(G_OBJECT(impl.view), kImplKey)),
                                          WEBKIT_POLICY_DECISION(g_object_ref(decision)), uri};
    webkit_web_view_evaluate_javascript(impl.view, kCountFrames, -1, kShellWorld, nullptr, nullptr, on_frames_counted,
                                        pending);
    return TRUE;
}

bool is_attachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    char* disposition = nullptr;
    if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) return false;
    const bool attachment = disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
    g_free(disposition);
    return attachment;
}

gboolean decide_response(Impl& impl, WebKitPolicyDecision* decision) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    std::string uri = webkit_uri_request_get_uri(request);
    if (impl.own && is_attachment(webkit_response_policy_decision_get_response(response))) {
        // The engine would save it; nothing is saved and nothing the window shows changes.
        webkit_policy_decision_ignore(decision);
        if (Observer* o = observer()) o->download_refused(*impl.owner, uri);
        return TRUE;
    }
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    if (impl.own && !impl.names.is_own_uri(uri)) {
        // A page (or a frame inside it) may not take the window away from the application's own
        // pages, whatever it asked for.
        refuse(impl, decision, uri);
        return TRUE;
    }
    if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
        webkit_policy_decision_ignore(decision);  // never saved, never shown
        return TRUE;
    }
    if (!impl.committed_once || impl.pass_next) {
        impl.pass_next = false;
        return FALSE;
    }
    // A new top-level document after the first: load it in a fresh web process instead.
    impl.bump();
    webkit_policy_decision_ignore(decision);
    // After this signal returns: the decision has to be taken before the process goes.
    schedule_respawn(impl, uri);
    return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            // No pop-up windows; links that open new windows go to the opener's page script.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            return decide_navigation(*impl, decision);
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            return decide_response(*impl, decision);
        default:
            return FALSE;
    }
}

// A load that fails (a closed port, an unknown host, one refused above) never puts the engine's
// error page in place of the application's pages: the document that was there stays.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
    return static_cast<Impl*>(data)->own ? TRUE : FALSE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    const char* uri = webkit_web_view_get_uri(view);
    const std::string current = uri ? uri : "";
    const char* phase = nullptr;
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            impl->bump();
            impl->load_committed = false;
            phase = "started";
            break;
        case WEBKIT_LOAD_COMMITTED:
            if (impl->own && !impl->names.is_own_uri(current) && !impl->committed_uri.empty()) {
                // The engine follows some redirects (to about:blank) without asking: the window goes
                // back to the application's page it showed, in a fresh web process.
                if (Observer* o = observer()) o->navigation_refused(*impl->owner, current);
                impl->host->on_document_replaced(*impl->owner);
                schedule_respawn(*impl, impl->committed_uri);
                phase = "committed";
                break;
            }
            impl->bump();
            impl->committed_once = true;
            impl->pass_next = false;
            impl->committed_uri = current;
            impl->load_committed = true;
            impl->host->on_document_replaced(*impl->owner);
            phase = "committed";
            break;
        case WEBKIT_LOAD_FINISHED:
            phase = impl->load_committed ? "finished" : "failed";
            break;
        default:
            break;
    }
    if (phase)
        if (Observer* o = observer()) o->load_changed(*impl->owner, phase, current);
}

gboolean reload_after_crash(gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->reload_source = 0;
    if (impl->view && !impl->committed_uri.empty()) {
        impl->bump();
        impl->pass_next = true;
        webkit_web_view_load_uri(impl->view, impl->committed_uri.c_str());
    }
    return G_SOURCE_REMOVE;
}

void on_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    const char* name = reason == WEBKIT_WEB_PROCESS_CRASHED                   ? "crashed"
                       : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory"
                                                                              : "api";
    if (Observer* o = observer()) o->web_process_terminated(*impl->owner, name);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || impl->committed_uri.empty() || impl->reload_source) return;
    // A page that crashed comes back rather than leaving an empty window, a few times, each after a
    // longer pause; one that keeps crashing gives way to the shell's page that says so.
    if (const auto pause = impl->crashes.on_crash(g_get_monotonic_time() / 1000)) {
        impl->reload_source = g_timeout_add(static_cast<guint>(*pause), reload_after_crash, impl);
        return;
    }
    impl->bump();
    impl->pass_next = true;
    // Shown as the page it replaces: its button reloads that page.
    webkit_web_view_load_alternate_html(view, crashed_page_html(impl->committed_uri).c_str(), impl->committed_uri.c_str(),
                                        nullptr);
}

gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (event->type == GDK_BUTTON_PRESS)
        impl->press = {event->button, event->x_root, event->y_root, event->time};
    return FALSE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;  // no browser context menu in application windows
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<Impl*>(data)->window_state = event->new_window_state;
    return FALSE;
}

gboolean on_map(GtkWidget*, GdkEvent*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (Observer* o = observer()) o->window_mapped(*impl->owner);
    return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->window = nullptr;
    impl->view = nullptr;
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), impl->owner), all.end());
    const std::string label = impl->options.label;
    impl->host->on_window_destroyed(*impl->owner);  // may drop the last reference to the window
    if (Observer* o = observer()) o->window_destroyed(label);
}

Error closed_error(const std::string& label) { return Error{"window " + label + " is closed"}; }

// The work area of the monitor the window will open on: the one at its asked position, else the
// one the toolkit centres on (the pointer's, else the middle one of the list).
std::optional<Area> work_area_for(const WindowOptions& o) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GdkMonitor* monitor = nullptr;
    if (!o.center && o.x && o.y) {
        const Fitted at = fit_window(o, std::nullopt);
        monitor = gdk_display_get_monitor_at_point(display, *at.x, *at.y);
    } else if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
        int px = 0, py = 0;
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
            gdk_device_get_position(pointer, nullptr, &px, &py);
            monitor = gdk_display_get_monitor_at_point(display, px, py);
        }
    }
    if (!monitor) monitor = gdk_display_get_monitor(display, gdk_display_get_n_monitors(display) / 2);
    if (!monitor) return std::nullopt;
    GdkRectangle r;
    gdk_monitor_get_workarea(monitor, &r);
    return Area{r.x, r.y, r.width, r.height};
}

}  // namespace

Result<std::shared_ptr<ShellWindow>> ShellWindow::create(WebContext& context, WindowHost& host, WindowSetup setup) {
    auto impl = std::make_shared<Impl>();
    impl->host = &host;
    impl->names = setup.identity;
    impl->own = impl->names.is_own_uri(setup.uri);
    impl->options = setup.options;
    impl->token = setup.token;
    std::shared_ptr<ShellWindow> self(new ShellWindow(impl));
    impl->owner = self.get();
    const WindowOptions& o = impl->options;

    // Content manager: the channel and the page scripts, for shell pages in the top frame only,
    // and only in a window opened on them.
    impl->content = webkit_user_content_manager_new();
    const std::string own_pages = impl->names.origin() + "/*";
    const gchar* allow[] = {own_pages.c_str(), nullptr};
    if (!impl->own) setup.scripts.clear();
    for (const auto& source : setup.scripts) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
        webkit_user_content_manager_add_script(impl->content, script);
        webkit_user_script_unref(script);
    }
    const std::string& handler = impl->names.message_handler;
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(impl->content, handler.c_str(), nullptr))
        return Error{"cannot register the message channel of window " + o.label};
    auto* weak = new std::weak_ptr<Impl>(impl);
    const std::string signal = "script-message-with-reply-received::" + handler;
    g_signal_connect_data(impl->content, signal.c_str(), G_CALLBACK(on_message), weak,
                          [](gpointer p, GClosure*) { delete weak_of(p); }, GConnectFlags(0));

    auto* web_context = static_cast<WebKitWebContext*>(context.native());
    const gboolean automated = observer() && observer()->automation();
    impl->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                              impl->content, "is-controlled-by-automation", automated, nullptr));
    g_object_set_data_full(G_OBJECT(impl->view), kImplKey, new std::weak_ptr<Impl>(impl),
                           [](gpointer p) { delete weak_of(p); });
    apply_engine_settings(webkit_web_view_get_settings(impl->view), context.accelerated());

    impl->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWindow* win = impl->window;
    gtk_window_set_title(win, setup.title.c_str());
    gtk_window_set_decorated(win, o.decorations);
    gtk_window_set_resizable(win, o.resizable);
    const Fitted fit = fit_window(o, work_area_for(o));
    if (!o.resizable) {
        // A fixed window takes its child's request; a web view's own minimum is tiny.
        gtk_widget_set_size_request(GTK_WIDGET(impl->view), fit.width, fit.height);
    } else {
        gtk_window_set_default_size(win, fit.width, fit.height);
        if (o.min_width || o.min_height) gtk_widget_set_size_request(GTK_WIDGET(impl->view), fit.min_width, fit.min_height);
        if (o.max_width || o.max_height) {
            GdkGeometry hints{};
            hints.max_width = fit.max_width > 0 ? fit.max_width : G_MAXSHORT;
            hints.max_height = fit.max_height > 0 ? fit.max_height : G_MAXSHORT;
            gtk_window_set_geometry_hints(win, nullptr, &hints, GDK_HINT_MAX_SIZE);
        }
    }
    if (o.center) gtk_window_set_position(win, GTK_WIN_POS_CENTER);
    else if (fit.x && fit.y) gtk_window_move(win, *fit.x, *fit.y);
    if (!o.focus) gtk_window_set_focus_on_map(win, FALSE);
    if (o.always_on_top) gtk_window_set_keep_above(win, TRUE);
    if (o.maximized) gtk_window_maximize(win);
    if (setup.icon) {
        if (GdkPixbuf* pixbuf = pixbuf_from_image(*setup.icon)) {
            gtk_window_set_icon(win, pixbuf);
            g_object_unref(pixbuf);
        }
    }
    gtk_container_add(GTK_CONTAINER(win), GTK_WIDGET(impl->view));

    Impl* raw = impl.get();
    g_signal_connect(impl->view, "decide-policy", G_CALLBACK(on_decide_policy), raw);
    g_signal_connect(impl->view, "load-changed", G_CALLBACK(on_load_changed), raw);
    g_signal_connect(impl->view, "load-failed", G_CALLBACK(on_load_failed), raw);
    g_signal_connect(impl->view, "web-process-terminated", G_CALLBACK(on_process_terminated), raw);
    g_signal_connect(impl->view, "button-press-event", G_CALLBACK(on_button_press), raw);
    g_signal_connect(impl->view, "context-menu", G_CALLBACK(on_context_menu), raw);
    g_signal_connect(win, "window-state-event", G_CALLBACK(on_window_state), raw);
    g_signal_connect(win, "map-event", G_CALLBACK(on_map), raw);
    g_signal_connect(win, "destroy", G_CALLBACK(on_destroy), raw);

    registry().push_back(self.get());
    if (Observer* obs = observer()) obs->window_created(*self);

    webkit_web_view_load_uri(impl->view, setup.uri.c_str());
    gtk_widget_show(GTK_WIDGET(impl->view));
    if (o.visible) gtk_widget_show(GTK_WIDGET(win));
    return self;
}

ShellWindow::~ShellWindow() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    impl_->owner = nullptr;
}

const std::string& ShellWindow::label() const { return impl_->options.label; }
const std::string& ShellWindow::token() const { return impl_->token; }
std::uint64_t ShellWindow::generation() const { return impl_->generation; }
bool ShellWindow::alive() const { return impl_->window != nullptr; }
void* ShellWindow::native_view() const { return impl_->view; }
void* ShellWindow::native_window() const { return impl_->window; }

// Runs `act` on the native window, or tells that the window is closed.
template <typename Act>
Result<void> with_window(const ShellWindow::Impl& impl, Act&& act) {
    if (!impl.window) return closed_error(impl.options.label);
    if constexpr (std::is_void_v<std::invoke_result_t<Act, GtkWindow*>>) {
        act(impl.window);
        return ok();
    } else {
        return act(impl.window);
    }
}

Result<void> ShellWindow::show() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_widget_show(GTK_WIDGET(w));
    });
}

Result<void> ShellWindow::hide() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_widget_hide(GTK_WIDGET(w));
    });
}

Result<void> ShellWindow::set_focus() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_present(w);
    });
}

Result<void> ShellWindow::minimize() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_iconify(w);
    });
}

Result<void> ShellWindow::unminimize() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_deiconify(w);
    });
}

Result<void> ShellWindow::maximize() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_maximize(w);
    });
}

Result<void> ShellWindow::toggle_maximize() {
    return with_window(*impl_, [&](GtkWindow* w) {
        if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
        else gtk_window_maximize(w);
    });
}

Result<void> ShellWindow::close() {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_widget_destroy(GTK_WIDGET(w));  // "destroy" removes it from the shell
    });
}

Result<void> ShellWindow::start_dragging() {
    return with_window(*impl_, [&](GtkWindow* w) -> Result<void> {
        const auto& press = impl_->press;
        if (press.button == 0) return Error{"no mouse button press to drag with"};
        // The call may arrive after the button was let go; a move started then would stick to the pointer.
        GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w));
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        GdkModifierType mask = GdkModifierType(0);
        gdk_window_get_device_position(gdk_window, pointer, nullptr, nullptr, &mask);
        const guint button_mask = press.button == 1 ? GDK_BUTTON1_MASK : press.button == 2 ? GDK_BUTTON2_MASK : GDK_BUTTON3_MASK;
        if (!(mask & button_mask)) return Error{"the mouse button is already released"};
        gtk_window_begin_move_drag(w, static_cast<gint>(press.button), static_cast<gint>(press.x_root),
                                   static_cast<gint>(press.y_root), press.time);
        return ok();
    });
}

Result<void> ShellWindow::set_always_on_top(bool on) {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_set_keep_above(w, on);
    });
}

Result<void> ShellWindow::set_position(int x, int y) {
    return with_window(*impl_, [&](GtkWindow* w) {
        gtk_window_move(w, x, y);
    });
}

Json ShellWindow::geometry() const {
    if (!impl_->window) return nullptr;
    GtkWidget* view = GTK_WIDGET(impl_->view);
    GtkAllocation a;
    gtk_widget_get_allocation(view, &a);
    int x = 0, y = 0;
    if (GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(impl_->window))) {
        int ox = 0, oy = 0, vx = 0, vy = 0;
        gdk_window_get_origin(gw, &ox, &oy);
        gtk_widget_translate_coordinates(view, GTK_WIDGET(impl_->window), 0, 0, &vx, &vy);
        x = ox + vx;
        y = oy + vy;
    }
    return Json{{"x", x}, {"y", y}, {"width", a.width}, {"height", a.height},
                {"visible", static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(impl_->window)))}};
}

Json ShellWindow::state() const {
    Json s{{"label", label()}, {"closed", impl_->window == nullptr}};
    if (!impl_->window) return s;
    GtkWindow* w = impl_->window;
    int ww = 0, wh = 0, x = 0, y = 0;
    gtk_window_get_size(w, &ww, &wh);
    gtk_window_get_position(w, &x, &y);
    const Json g = geometry();
    s.update(Json{{"visible", static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(w)))},
                  {"minimized", (impl_->window_state & GDK_WINDOW_STATE_ICONIFIED) != 0},
                  {"maximized", static_cast<bool>(gtk_window_is_maximized(w))},
                  {"focused", static_cast<bool>(gtk_window_is_active(w))},
                  {"resizable", static_cast<bool>(gtk_window_get_resizable(w))},
                  {"decorated", static_cast<bool>(gtk_window_get_decorated(w))},
                  {"innerWidth", g["width"]},
                  {"innerHeight", g["height"]},
                  {"outerWidth", ww},
                  {"outerHeight", wh},
                  {"x", x},
                  {"y", y},
                  {"scaleFactor", gtk_widget_get_scale_factor(GTK_WIDGET(w))},
                  {"title", gtk_window_get_title(w) ? gtk_window_get_title(w) : ""}});
    return s;
}

void ShellWindow::call_page(std::uint64_t generation, std::uint64_t callback, const std::string& json) {
    if (!impl_->view || generation != impl_->generation) return;
    GVariantDict dict;
    g_variant_dict_init(&dict, nullptr);
    g_variant_dict_insert(&dict, "id", "d", static_cast<double>(callback));
    g_variant_dict_insert(&dict, "message", "s", json.c_str());
    GVariant* args = g_variant_dict_end(&dict);
    // Arguments travel as values, never spliced into the script text.
    const std::string body = "window[" + bridge::js_literal(impl_->names.dispatch_global) + "](id, message);";
    webkit_web_view_call_async_javascript_function(impl_->view, body.c_str(), -1, args,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::vector<ShellWindow*> live_windows() { return registry(); }

}  // namespace platform::gtk
