/*
 * Runs the application from start to shutdown. start opens the web context, sets the services up
 * and gathers the page scripts, and create_window then puts those scripts and a fresh token into
 * each window. A page's call arrives in on_page_message, which parses it, compares the token and
 * hands it to dispatch for the application's handler or a service. Events take the other way: the
 * registry decides who gets them and deliver calls the pages. Windows, event bookkeeping and the
 * exit code belong to the main thread, so emit, emit_to, exit and restart post their work there.
 */
#include "runtime/app_impl.hpp"

#include <algorithm>
#include <cstdio>
#include <random>

#include "bridge/bridge_script.hpp"
#include "gtk/main_loop.hpp"
#include "gtk/window_hidden.hpp"
#include "runtime/envelope.hpp"
#include "runtime/event_service.hpp"
#include "runtime/executable.hpp"
#include "runtime/private_folders.hpp"
#include "runtime/responder.hpp"

namespace platform::runtime {

namespace {

constexpr std::size_t kWorkers = 4;

// Eight draws of 32 bits give 64 hex digits, lowest byte first and the high digit of each byte
// first: a draw of 0x0000002F adds "2f000000".
std::string random_token() {
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        const unsigned v = rd();
        for (int s = 0; s < 32; s += 8) {
            token += hex[(v >> (s + 4)) & 0xF];
            token += hex[(v >> s) & 0xF];
        }
    }
    return token;
}

std::string not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }
std::string not_allowed(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }

}  // namespace

// Members are initialised in the order the class declares them, so context_ is already filled when
// pool_ reads the worker thread name from it. Keep context_ declared before pool_.
AppImpl::AppImpl(AppContext context, InvokeHandler handler, std::vector<std::unique_ptr<Service>> services)
    : context_(std::move(context)),
      handler_(std::move(handler)),
      services_(std::move(services)),
      pool_(kWorkers, context_.identity.worker_thread) {
    // At the front, the event service is set up before the others, and its page script precedes
    // theirs.
    services_.insert(services_.begin(), event_service(*this));
}

AppImpl::~AppImpl() = default;

// Static because the single-instance claim needs this folder before an AppImpl exists.
std::filesystem::path AppImpl::data_dir(const AppContext& context) {
    return gtk::user_data_dir() / context.config.identifier;
}

std::filesystem::path AppImpl::app_data_dir() const { return data_dir(context_); }
std::filesystem::path AppImpl::app_cache_dir() const { return gtk::user_cache_dir() / context_.config.identifier; }

void AppImpl::make_folders_private() const {
    // Not fatal: the program works in folders it cannot tighten (another owner's, a read-only mount).
    for (const auto& root : {app_data_dir(), app_cache_dir()})
        if (auto made = make_private(root); !made) std::fprintf(stderr, "%s\n", made.error().message.c_str());
}

// Stops at the first failure and leaves what was already set up in place; the caller is expected
// to give the start up then.
Result<void> AppImpl::start() {
    if (!context_.assets) return Error{"the application context has no asset table"};
    if (context_.identity.scheme.empty()) return Error{"the application context names no scheme for its pages"};
    // Before the web engine writes its local storage (the sign-in tokens) into them.
    make_folders_private();
    const auto data = app_data_dir() / kWebEngineDataFolder;
    const auto cache = app_cache_dir() / kWebEngineDataFolder;
    auto web = gtk::WebContext::create(*context_.assets, context_.identity, data, cache);
    if (!web) return web.error();
    web_ = std::move(web).value();

    for (auto& service : services_) {
        if (auto r = service->setup(*this); !r)
            return Error{"cannot set up the " + std::string(service->name()) + " service: " + r.error().message};
    }
    // A second pass, so that a page script can rely on the setup of all services, not just the
    // earlier ones. Windows copy page_scripts_ when they are created, so one opened before this
    // point does not get these scripts.
    for (const auto& service : services_) {
        std::string script = service->page_script(*this);
        if (!script.empty()) page_scripts_.push_back(std::move(script));
    }
    if (context_.service_scripts)
        for (const auto& s : *context_.service_scripts) page_scripts_.push_back(s);
    return ok();
}

// Runs after the main loop has ended, and also from restart before the program is replaced.
void AppImpl::shutdown() {
    for (auto& service : services_) service->on_exit(*this);
    // The web engine's processes create their files with the user's default rights; inside the
    // private folders nobody else reaches them, and here they lose those rights too.
    make_folders_private();
}

// Both "login" and "/login" become the origin followed by "/login", and an empty url becomes the
// origin followed by "/". The http prefixes are compared in lower case only.
std::string AppImpl::resolve_url(const std::string& url) const {
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || context_.identity.is_own_uri(url)) return url;
    std::string path = url.empty() || url.front() != '/' ? "/" + url : url;
    return context_.identity.origin() + path;
}

// All checks come before anything is built, so a refused call leaves no trace. The label must be
// unique because it is the key for the window, its events and its callers.
Result<void> AppImpl::create_window(const WindowOptions& options) {
    if (options.label.empty()) return Error{"a window needs a label"};
    if (!valid_name(options.label))
        return Error{"window label `" + options.label + "` may only hold letters, digits, -, /, : and _"};
    if (windows_.count(options.label)) return Error{"a window with label `" + options.label + "` already exists"};
    if (!web_) return Error{"the application has not started"};

    gtk::WindowSetup setup;
    setup.options = options;
    setup.uri = resolve_url(options.url);
    // A new token for each window: on_page_message accepts a call only with the token of the
    // window it came from.
    setup.token = random_token();
    setup.identity = context_.identity;
    // The label is passed twice because a window and its single web view share one name. The
    // bridge script goes in ahead of the service scripts.
    setup.scripts.push_back(bridge::bridge_script(context_.identity, setup.token, options.label, options.label));
    setup.scripts.insert(setup.scripts.end(), page_scripts_.begin(), page_scripts_.end());
    setup.icon = context_.default_window_icon;
    // An empty title is no title: the window keeps the default one, or a taskbar and the window
    // switcher show nothing for it.
    const std::string fallback = context_.config.product_name.value_or(context_.package.name);
    // A missing or empty title falls back to the product name, and without one to the package
    // name.
    setup.title = options.title && !options.title->empty() ? *options.title : fallback;

    auto created = gtk::ShellWindow::create(*web_, *this, std::move(setup));
    if (!created) return created.error();
    const auto& window = windows_.emplace(options.label, std::move(created).value()).first->second;
    order_.push_back(options.label);
    // Checked from the loop: a window being closed is still listed while it hides.
    gtk::on_window_hidden(window->native_window(), [this] { run_on_main([this] { end_when_unreachable(); }); });
    return ok();
}

// One visible window or one shown tray icon is enough to keep the program running. A window whose
// state has no "visible" entry counts as hidden.
void AppImpl::end_when_unreachable() {
    for (const auto& [label, window] : windows_)
        if (window->state().value("visible", false)) return;
    for (const auto& tray : trays_)
        if (tray->shown()) return;
    exit(0);
}

// Returns null for an unknown label. The shared pointer keeps the window object alive for the
// caller even after it has left windows_.
std::shared_ptr<Window> AppImpl::window(std::string_view label) {
    const auto it = windows_.find(label);
    if (it == windows_.end()) return nullptr;
    return it->second;
}

std::vector<std::string> AppImpl::window_labels() const { return order_; }
std::vector<std::string> AppImpl::webview_labels() const { return order_; }  // one web view per window

// The name is checked on the calling thread, so a worker gets that error directly. Off the main
// thread, success means only that the event was posted.
Result<void> AppImpl::emit(std::string_view event, const Json& payload) {
    if (!valid_name(event)) return Error{std::string(kEventNameRule)};
    if (!gtk::on_main_thread()) {
        // The task outlives this call, so it owns copies of the name and payload instead of the
        // caller's view and reference.
        run_on_main([this, e = std::string(event), payload] { (void)emit(e, payload); });
        return ok();
    }
    deliver(events_.emit(webview_labels(), std::string(event), payload));
    return ok();
}

// Works across threads as emit does. The target label is not checked: one that fits no window or
// listener simply yields no deliveries.
Result<void> AppImpl::emit_to(std::string_view target, std::string_view event, const Json& payload) {
    if (!valid_name(event)) return Error{std::string(kEventNameRule)};
    if (!gtk::on_main_thread()) {
        run_on_main([this, t = std::string(target), e = std::string(event), payload] { (void)emit_to(t, e, payload); });
        return ok();
    }
    deliver(events_.emit_to(webview_labels(), std::string(target), std::string(event), payload));
    return ok();
}

// Events that waited for this listener are sent here, before the caller has the new id.
std::uint64_t AppImpl::listen(const std::string& webview, const std::string& event, EventTarget target,
                              std::uint64_t handler) {
    auto listened = events_.listen(webview, event, std::move(target), handler);
    deliver(listened.due);
    return listened.id;
}

bool AppImpl::unlisten(const std::string& webview, const std::string& event, std::uint64_t id) {
    return events_.unlisten(webview, event, id);
}

// A delivery for a window that is gone is skipped. The generation is read at the moment of
// sending, so the call goes out under the window's current one.
void AppImpl::deliver(const std::vector<Delivery>& deliveries) {
    for (const auto& d : deliveries) {
        const auto it = windows_.find(d.webview);
        if (it == windows_.end()) continue;
        it->second->call_page(it->second->generation(), d.handler, to_page_json(d.message));
    }
}

// A caller without a web view label is looked up by its window label. An unknown window still
// yields a channel, tied to no window, so callers need no null check. The generation is fixed when
// the channel is made, unlike in deliver.
std::shared_ptr<Channel> AppImpl::channel(const Caller& caller, std::uint64_t callback_id) {
    const auto it = windows_.find(caller.webview.empty() ? caller.window : caller.webview);
    if (it == windows_.end()) return std::make_shared<PageChannel>(std::weak_ptr<gtk::ShellWindow>(), 0, callback_id);
    return std::make_shared<PageChannel>(it->second, it->second->generation(), callback_id);
}

void AppImpl::run_on_main(std::function<void()> task) { gtk::post(std::move(task)); }
void AppImpl::spawn(std::function<void()> work) { pool_.spawn(std::move(work)); }

// Returns before anything has happened. The code is stored on the main thread just before the loop
// is told to quit, and the builder reads it once the loop has ended.
void AppImpl::exit(int code) {
    run_on_main([this, code] {
        exit_code_ = code;
        gtk::quit();
    });
}

void AppImpl::restart() {
    run_on_main([this] {
        // Must come first, because a successful exec never returns. If it fails the program goes
        // on, so a service can see on_exit again at the real end.
        shutdown();
        const Error failed = exec_executable();
        std::fprintf(stderr, "%s\n", failed.message.c_str());  // keep running
    });
}

Result<void> AppImpl::create_tray(TrayOptions options) {
    auto tray = gtk::Tray::create(*this, std::move(options));
    if (!tray) return tray.error();
    trays_.push_back(std::move(tray).value());
    return ok();
}

// The first service with the name wins; null when there is none. The list keeps ownership of the
// returned pointer.
Service* AppImpl::service(std::string_view name) {
    for (auto& s : services_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Every path that fails here answers through the responder, so the page learns of malformed text,
// a refused caller or a thrown exception.
void AppImpl::on_page_message(gtk::ShellWindow& window, gtk::PageMessage message) {
    auto request = parse_request(message.text);
    // Copied, because request->command is moved into the call further down while the responder
    // needs the name from the start.
    const std::string command = request ? request->command : std::string("(unnamed)");
    auto responder = std::make_shared<PageResponder>(command, std::move(message.reply));
    if (!request) {
        responder->reject(request.error().message);
        return;
    }

    Caller caller{window.label(), window.label(), message.uri, false};
    // Only the top-level document served by the shell's own scheme holds the window's token;
    // other frames and pages of other origins can call nothing, whatever the name.
    caller.local = message.shell_page && request->token == window.token();
    if (!caller.local) {
        responder->reject(not_allowed(command));
        return;
    }

    Invoke call;
    call.command = std::move(request->command);
    call.args = std::move(request->args);
    call.bytes = std::move(request->bytes);
    call.caller = std::move(caller);
    call.responder = responder;
    try {
        // The caller was moved into the call above, so it is passed from there. A standard
        // exception from a handler becomes a rejection and does not leave this method.
        dispatch(call.caller, call);
    } catch (const std::exception& e) {
        responder->reject(std::string("Command ") + call.command + " failed: " + e.what());
    }
}

// Sends "plugin:service|command" to that service after the permission check, and any other name to
// the application's handler. Both report an unknown command by returning false, which is answered
// as not found.
void AppImpl::dispatch(const Caller& caller, Invoke& call) {
    const std::string& name = call.command;
    if (name.rfind("plugin:", 0) != 0) {
        if (!handler_ || !handler_(*this, call)) call.reject(not_found(name));
        return;
    }
    // Without a permission checker nothing is granted.
    const auto checked = context_.permissions ? context_.permissions->check(name, caller) : CheckResult{};
    // Unchecked passes just as Allowed does, but with empty scopes, as for a local caller's
    // channel fetch.
    if (!context_.permissions || checked.decision == Decision::Refused) {
        call.reject(not_allowed(name));
        return;
    }
    // These are pointers into the checker's resolved set, not copies of the scopes, so they must
    // not outlive the checker.
    call.scopes = checked.scopes;
    // 7 is the length of "plugin:". For "plugin:store|get" the rest is "store|get" with the bar at
    // 5, giving service "store" and command "get".
    const std::string_view rest = std::string_view(name).substr(7);
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
        call.reject(not_found(name));
        return;
    }
    Service* target = service(rest.substr(0, bar));
    if (!target) {
        call.reject(not_found(name));
        return;
    }
    // Names only the part after the bar, as in "Command get not found"; the earlier answers give
    // the full name.
    if (!target->handle(*this, call)) call.reject(not_found(rest.substr(bar + 1)));
}

// The old document's listeners and waiting events go with it; events emitted from now on wait
// until the new document listens.
void AppImpl::on_document_replaced(gtk::ShellWindow& window) { events_.reset(window.label()); }

void AppImpl::on_window_destroyed(gtk::ShellWindow& window) {
    const std::string label = window.label();
    events_.reset(label);
    order_.erase(std::remove(order_.begin(), order_.end(), label), order_.end());
    const auto it = windows_.find(label);
    if (it == windows_.end()) return;
    // Released after this signal returns: the window object is still in use up the stack.
    run_on_main([keep = std::move(it->second)] {});
    // The entry's pointer was moved into the task above, so erasing it destroys no window. The
    // label is free for a new window from here on.
    windows_.erase(it);
}

}  // namespace platform::runtime
