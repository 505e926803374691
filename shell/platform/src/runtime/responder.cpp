/*
 * Brings answers and channel messages from any thread to the page by posting tasks to the main
 * loop. An atomic flag lets one answer through per call; a channel gathers its messages under a
 * mutex and delivers them in order.
 */
#include "runtime/responder.hpp"

#include "gtk/main_loop.hpp"
#include "runtime/envelope.hpp"

namespace platform::runtime {

PageResponder::PageResponder(std::string command, std::unique_ptr<gtk::PageReply> reply)
    : command_(std::move(command)), reply_(std::move(reply)) {}

PageResponder::~PageResponder() {
    // The task takes the reply and the text with it, since this object is gone when it runs.
    if (!done_.exchange(true) && reply_)
        gtk::post([reply = std::move(reply_), text = "Command " + command_ + " ended without an answer"] {
            reply->settle(false, text);
        });
}

void PageResponder::resolve(Json value) {
    if (done_.exchange(true)) return;
    settle(true, to_page_json(value));
}

void PageResponder::reject(std::string message) {
    if (done_.exchange(true)) return;
    settle(false, std::move(message));
}

void PageResponder::settle(bool ok, std::string text) {
    // Always through the loop, also on the main thread: the answer then follows any channel
    // message the command sent before it.
    gtk::post([reply = std::move(reply_), ok, text = std::move(text)] { reply->settle(ok, text); });
}

void PageChannel::send(const Json& message) {
    std::string text = to_page_json(message);
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(text));
    // A drain is already posted and will take this message too: three quick sends can cost one
    // task.
    if (scheduled_) return;
    scheduled_ = true;
    gtk::post([self = shared_from_this()] { self->drain(); });
}

void PageChannel::drain() {
    std::deque<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping and clearing the flag under one lock means a later send posts a new drain. The
        // page is then called without the lock, so a send made from there cannot deadlock.
        batch.swap(pending_);
        scheduled_ = false;
    }
    const auto window = window_.lock();
    if (!window) return;
    for (const auto& text : batch) window->call_page(generation_, callback_, text);
}

}  // namespace platform::runtime
