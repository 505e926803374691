#pragma once
// The running application: windows, services, command dispatch, events, worker pool, tray.
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gtk/shell_window.hpp"
#include "gtk/tray.hpp"
#include "gtk/web_context.hpp"
#include "platform/app.hpp"
#include "platform/builder.hpp"
#include "platform/service.hpp"
#include "runtime/event_registry.hpp"
#include "runtime/worker_pool.hpp"

namespace platform::runtime {

class AppImpl final : public App, public gtk::WindowHost {
public:
    AppImpl(AppContext context, InvokeHandler handler, std::vector<std::unique_ptr<Service>> services);
    ~AppImpl() override;

    // Web context and services (set up in order). Main thread, once, before the loop.
    Result<void> start();
    // Services' last chance to write what they hold (e.g. pending store saves) before the process ends.
    void shutdown();
    int exit_code() const { return exit_code_; }

    // App
    const AppContext& context() const override { return context_; }
    std::filesystem::path app_data_dir() const override;
    Result<void> create_window(const WindowOptions& options) override;
    std::shared_ptr<Window> window(std::string_view label) override;
    std::vector<std::string> window_labels() const override;
    Result<void> emit(std::string_view event, const Json& payload) override;
    Result<void> emit_to(std::string_view target, std::string_view event, const Json& payload) override;
    std::shared_ptr<Channel> channel(const Caller& caller, std::uint64_t callback_id) override;
    void run_on_main(std::function<void()> task) override;
    void spawn(std::function<void()> work) override;
    void exit(int code) override;
    void restart() override;
    Result<void> create_tray(TrayOptions options) override;
    Service* service(std::string_view name) override;

    // Event bookkeeping for the event service (main thread).
    std::uint64_t listen(const std::string& webview, const std::string& event, EventTarget target, std::uint64_t handler);
    bool unlisten(const std::string& webview, const std::string& event, std::uint64_t id);

    // gtk::WindowHost
    void on_page_message(gtk::ShellWindow& window, gtk::PageMessage message) override;
    void on_document_replaced(gtk::ShellWindow& window) override;
    void on_window_destroyed(gtk::ShellWindow& window) override;

    const gtk::Tray* tray() const { return trays_.empty() ? nullptr : trays_.front().get(); }

    // The data folder of an application with this context.
    static std::filesystem::path data_dir(const AppContext& context);

    // Resolves an application path ("/login") or an http(s) URL to the URI a window loads.
    std::string resolve_url(const std::string& url) const;

private:
    std::filesystem::path app_cache_dir() const;
    // The data and cache folders for the user alone (see private_folders.hpp).
    void make_folders_private() const;
    void dispatch(const Caller& caller, Invoke& call);
    void deliver(const std::vector<Delivery>& deliveries);
    std::vector<std::string> webview_labels() const;
    // Once nothing of the program is left on screen (no window shown, no tray icon that a panel
    // shows), nothing could bring it back: it ends as its tray's quit would, with exit code 0.
    void end_when_unreachable();

    AppContext context_;
    InvokeHandler handler_;
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<std::string> page_scripts_;
    std::unique_ptr<gtk::WebContext> web_;
    std::map<std::string, std::shared_ptr<gtk::ShellWindow>, std::less<>> windows_;
    std::vector<std::string> order_;  // labels in creation order
    EventRegistry events_;
    WorkerPool pool_;
    std::vector<std::unique_ptr<gtk::Tray>> trays_;
    int exit_code_ = 0;
};

}  // namespace platform::runtime
