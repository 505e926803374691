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

class EventRegistry {
public:
    // Events queued for a web view and name beyond this count push out the oldest: a name that no
    // page ever listens to must not grow without end.
    explicit EventRegistry(std::size_t queue_limit = 64) : queue_limit_(queue_limit) {}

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
    std::size_t listener_count(const std::string& webview) const;

private:
    struct Listener {
        std::uint64_t id;
        std::string event;
        EventTarget target;
        std::uint64_t handler;
    };
    struct View {
        std::vector<Listener> listeners;
        std::map<std::string, std::deque<Json>> queue;  // event name -> payloads
    };

    bool listens(const View& view, const std::string& event) const;
    void enqueue(View& view, const std::string& event, const Json& payload);
    static Delivery make(const std::string& webview, const Listener& l, const Json& payload);

    std::map<std::string, View> views_;
    std::uint64_t next_id_ = 1;
    std::size_t queue_limit_;
};

}  // namespace platform::runtime
