#pragma once
// One native window holding one web view, its own content manager and message channel.
// No GTK types here: the runtime sees windows through this class only. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"

namespace platform::gtk {

class ShellWindow;
class WebContext;

// The answer owed to one page call. Settling it after the calling document has been replaced
// delivers nothing: the answer is held, unanswered, until the window goes (an answer to a
// detached document can wedge its web process).
class PageReply {
public:
    virtual ~PageReply() = default;
    virtual void settle(bool ok, const std::string& text) = 0;  // main thread; the first call counts
};

struct PageMessage {
    std::string text;         // the envelope as the page sent it
    std::string uri;          // the committed URI of the window's top-level document
    bool shell_page = false;  // that document is served by the shell's own scheme
    std::unique_ptr<PageReply> reply;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void on_page_message(ShellWindow& window, PageMessage message) = 0;
    virtual void on_document_replaced(ShellWindow& window) = 0;  // a new top-level document committed
    virtual void on_window_destroyed(ShellWindow& window) = 0;
};

struct WindowSetup {
    Identity identity;                 // scheme, message handler and dispatch function of the pages
    WindowOptions options;
    std::string uri;                   // resolved start URI
    std::string token;                 // the secret the bridge puts into every call
    std::vector<std::string> scripts;  // added at document start to top-level shell pages, in order
    std::optional<Image> icon;
    std::string title;
};

class ShellWindow final : public Window {
public:
    static Result<std::shared_ptr<ShellWindow>> create(WebContext& context, WindowHost& host, WindowSetup setup);
    ~ShellWindow() override;

    const std::string& label() const override;
    Result<void> show() override;
    Result<void> hide() override;
    Result<void> set_focus() override;
    Result<void> minimize() override;
    Result<void> unminimize() override;
    Result<void> maximize() override;
    Result<void> toggle_maximize() override;
    Result<void> close() override;
    Result<void> start_dragging() override;
    Result<void> set_always_on_top(bool on) override;
    Result<void> set_position(int x, int y) override;
    Json state() const override;

    const std::string& token() const;
    // Bumped whenever the top-level document changes (or is about to).
    std::uint64_t generation() const;
    bool alive() const;
    // Calls the page callback `callback` with the JSON text, unless the document of `generation`
    // has been replaced meanwhile.
    void call_page(std::uint64_t generation, std::uint64_t callback, const std::string& json);
    // Inner area in root coordinates: {x, y, width, height, visible}.
    Json geometry() const;

    void* native_view() const;    // WebKitWebView*
    void* native_window() const;  // GtkWindow*

    struct Impl;

private:
    explicit ShellWindow(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

// Live windows in creation order (for the test hooks and automation).
std::vector<ShellWindow*> live_windows();

}  // namespace platform::gtk
