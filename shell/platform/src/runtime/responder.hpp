#pragma once
// The page-side ends of a call: the responder that settles its promise, and channels that carry
// messages to a page callback. Both may be used from any thread; the page is reached on the main
// thread.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "gtk/shell_window.hpp"
#include "platform/invoke.hpp"

namespace platform::runtime {

class PageResponder final : public Responder {
public:
    PageResponder(std::string command, std::unique_ptr<gtk::PageReply> reply);
    ~PageResponder() override;  // unanswered: the call is rejected rather than left pending
    void resolve(Json value) override;
    void reject(std::string message) override;

private:
    void settle(bool ok, std::string text);

    std::string command_;
    std::atomic<bool> done_{false};
    std::shared_ptr<gtk::PageReply> reply_;  // touched on the main thread, or by the one winner of done_
};

class PageChannel final : public Channel, public std::enable_shared_from_this<PageChannel> {
public:
    PageChannel(std::weak_ptr<gtk::ShellWindow> window, std::uint64_t generation, std::uint64_t callback)
        : window_(std::move(window)), generation_(generation), callback_(callback) {}
    void send(const Json& message) override;
    std::uint64_t id() const override { return callback_; }

private:
    void drain();

    std::weak_ptr<gtk::ShellWindow> window_;  // locked on the main thread only
    const std::uint64_t generation_;
    const std::uint64_t callback_;
    std::mutex mutex_;
    std::deque<std::string> pending_;
    bool scheduled_ = false;
};

}  // namespace platform::runtime
