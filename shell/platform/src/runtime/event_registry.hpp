#pragma once
// Who listens to which event in which web view, and what waits for a listener. Pure bookkeeping:
// the caller delivers the returned messages. Main thread only (no lock).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace platform::runtime {

struct EventTarget {
    enum class Kind { Any, AnyLabel, Window, Webview, WebviewWindow };
    Kind kind = Kind::Any;
    std::string label;

    // {kind: "Any"} | {kind: "AnyLabel"|"Window"|"Webview"|"WebviewWindow", label} | "<label>"
    static Result<EventTarget> from_json(const Json& value);
};

struct Delivery {
    std::string webview;    // the label of the web view whose page gets it
    std::uint64_t handler;  // the page callback id
    Json message;           // {event, id, payload}
};

// What may wait for listeners in one web view. Past any bound the oldest waiting events go: names
// that no page ever listens to must not grow without end, in count or in bytes.
struct QueueLimits {
    std::size_t per_name = 64;         // events of one name
    std::size_t names = 64;            // distinct names
    std::size_t bytes = 4u << 20;      // JSON text of all waiting payloads together
};

class EventRegistry {
public:
    explicit EventRegistry(QueueLimits limits = {}) : limits_(limits) {}

    struct Listened {
        std::uint64_t id;
        std::vector<Delivery> due;  // events that waited for this web view and name
    };
    Listened listen(const std::string& webview, const std::string& event, EventTarget target, std::uint64_t handler);
    bool unlisten(const std::string& webview, const std::string& event, std::uint64_t id);

    // To every listener of `event`; each web view in `webviews` without one queues it.
    std::vector<Delivery> emit(const std::vector<std::string>& webviews, const std::string& event, const Json& payload);
    // To the web view labelled `label` (queued there when it does not listen) and to listeners
    // anywhere whose own target names that label.
    std::vector<Delivery> emit_to(const std::vector<std::string>& webviews, const std::string& label,
                                  const std::string& event, const Json& payload);

    // The web view's document was replaced (or the view is gone): its listeners and queue go.
    void reset(const std::string& webview);

    std::size_t queued(const std::string& webview, const std::string& event) const;
    std::size_t queued_bytes(const std::string& webview) const;
    std::size_t listener_count(const std::string& webview) const;

private:
    struct Listener {
        std::uint64_t id;
        std::string event;
        EventTarget target;
        std::uint64_t handler;
    };
    struct Waiting {
        std::string event;
        Json payload;
        std::size_t bytes;
    };
    struct View {
        std::vector<Listener> listeners;
        std::deque<Waiting> queue;                // oldest first, every name
        std::map<std::string, std::size_t> count;  // waiting events per name
        std::size_t bytes = 0;
    };

    bool listens(const View& view, const std::string& event) const;
    void enqueue(View& view, const std::string& event, const Json& payload);
    static void drop(View& view, std::deque<Waiting>::iterator at);
    static Delivery make(const std::string& webview, const Listener& l, const Json& payload);

    std::map<std::string, View> views_;
    std::uint64_t next_id_ = 1;
    QueueLimits limits_;
};

}  // namespace platform::runtime
