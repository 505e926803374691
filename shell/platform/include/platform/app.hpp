#pragma once
// The running shell as services, handlers and the start-up step see it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_context.hpp"
#include "platform/invoke.hpp"
#include "platform/result.hpp"

namespace platform {

class Service;
class App;

// The folder inside App::app_data_dir() where the web engine keeps its own data (local storage,
// caches); no service writes there.
inline constexpr std::string_view kWebEngineDataFolder = "webview";

struct WindowOptions {
    std::string label;
    std::string url = "/";  // application path served from the asset table (or an http(s) URL)
    double width = 800;     // inner size, logical pixels
    double height = 600;
    std::optional<double> min_width{}, min_height{};
    std::optional<double> max_width{}, max_height{};
    std::optional<double> x{}, y{};
    std::optional<std::string> title{};
    bool resizable = true;
    bool decorations = true;
    bool center = false;
    bool focus = true;
    bool visible = true;
    bool maximized = false;
    bool always_on_top = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> set_focus() = 0;
    virtual Result<void> minimize() = 0;
    virtual Result<void> unminimize() = 0;
    virtual Result<void> maximize() = 0;
    virtual Result<void> toggle_maximize() = 0;
    virtual Result<void> close() = 0;
    virtual Result<void> start_dragging() = 0;
    virtual Result<void> set_always_on_top(bool on) = 0;
    virtual Result<void> set_position(int x, int y) = 0;
    virtual Json state() const = 0;  // visible, minimized, maximized, focused, sizes, position
};

struct TrayEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    enum class Button { Left, Right, Middle };
    enum class State { Up, Down };
    Kind kind = Kind::Click;
    Button button = Button::Left;
    State state = State::Down;
    double x = 0, y = 0;
    struct { double x = 0, y = 0, width = 0, height = 0; } rect;
    std::string id;
};

struct MenuItem {
    std::string id;
    std::string text;
    bool enabled = true;
    std::optional<std::string> accelerator;
};

struct TrayOptions {
    std::string id;
    Image icon;
    std::vector<MenuItem> menu;
    bool menu_on_left_click = true;
    std::function<void(App&, const std::string& menu_id)> on_menu;
    std::function<void(App&, const TrayEvent&)> on_event;
};

class App {
public:
    virtual ~App() = default;

    virtual const AppContext& context() const = 0;
    virtual std::filesystem::path app_data_dir() const = 0;

    // Windows (main thread only).
    virtual Result<void> create_window(const WindowOptions& options) = 0;
    virtual std::shared_ptr<Window> window(std::string_view label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;

    // Events to pages: every web view, or those of one window/web-view label.
    virtual Result<void> emit(std::string_view event, const Json& payload) = 0;
    virtual Result<void> emit_to(std::string_view target, std::string_view event, const Json& payload) = 0;
    // A page callback made by transformCallback, bound to the calling document.
    virtual std::shared_ptr<Channel> channel(const Caller& caller, std::uint64_t callback_id) = 0;

    // Threads: run on the main loop; run on the worker pool.
    virtual void run_on_main(std::function<void()> task) = 0;
    virtual void spawn(std::function<void()> work) = 0;

    // Process.
    virtual void exit(int code) = 0;
    virtual void restart() = 0;

    // Tray icon (main thread).
    virtual Result<void> create_tray(TrayOptions options) = 0;

    // Registered services by name, e.g. service_as<StoreService>("store").
    virtual Service* service(std::string_view name) = 0;
    template <typename T>
    T* service_as(std::string_view name) { return dynamic_cast<T*>(service(name)); }
};

}  // namespace platform
