/*
 * Keeps, for each web view, its listeners and the events that wait until it listens for them. emit
 * and emit_to turn an event into deliveries or queue it, and listen hands back what waited;
 * nothing is sent here, so the caller must send the returned deliveries. In each view, bytes is
 * the sum over the queue, and count holds the number waiting per name with no zero entries, so its
 * size is the number of distinct waiting names. Code that changes the queue must keep both in
 * step.
 */
#include "runtime/event_registry.hpp"

#include <algorithm>

namespace platform::runtime {

// A bare string means AnyLabel with that label. Kind "Any" needs no label and ignores one that is
// given; the other kinds require it.
Result<EventTarget> EventTarget::from_json(const Json& value) {
    if (value.is_string()) return EventTarget{Kind::AnyLabel, value.get<std::string>()};
    if (!value.is_object()) return Error{"invalid event target: expected an object or a label"};
    const auto kind = value.find("kind");
    if (kind == value.end() || !kind->is_string()) return Error{"invalid event target: missing kind"};
    const auto& k = kind->get_ref<const std::string&>();
    if (k == "Any") return EventTarget{Kind::Any, {}};
    static const std::map<std::string, Kind> labelled = {{"AnyLabel", Kind::AnyLabel},
                                                         {"Window", Kind::Window},
                                                         {"Webview", Kind::Webview},
                                                         {"WebviewWindow", Kind::WebviewWindow}};
    const auto it = labelled.find(k);
    if (it == labelled.end()) return Error{"invalid event target: unknown kind " + k};
    const auto label = value.find("label");
    if (label == value.end() || !label->is_string()) return Error{"invalid event target: missing label"};
    return EventTarget{it->second, label->get<std::string>()};
}

EventRegistry::Listened EventRegistry::listen(const std::string& webview, const std::string& event,
                                              EventTarget target, std::uint64_t handler) {
    View& view = views_[webview];
    Listener listener{next_id_++, event, std::move(target), handler};
    // Takes the id now, because the listener is moved into the view at the end.
    Listened result{listener.id, {}};
    // Walks from the oldest entry, so waiting events come out in the order they were emitted.
    // erase returns the next position, which is why only the skipping branch advances the
    // iterator.
    for (auto it = view.queue.begin(); it != view.queue.end();) {
        if (it->event != event) {
            ++it;
            continue;
        }
        result.due.push_back(make(webview, listener, it->payload));
        view.bytes -= it->bytes;
        it = view.queue.erase(it);
    }
    // All events of this name have left the queue, and an entry left behind would still count
    // against the limit on names.
    view.count.erase(event);
    view.listeners.push_back(std::move(listener));
    return result;
}

// Both the id and the event name must match; a right id under another name removes nothing and
// returns false.
bool EventRegistry::unlisten(const std::string& webview, const std::string& event, std::uint64_t id) {
    const auto v = views_.find(webview);
    if (v == views_.end()) return false;
    auto& ls = v->second.listeners;
    const auto it = std::find_if(ls.begin(), ls.end(), [&](const Listener& l) { return l.id == id && l.event == event; });
    if (it == ls.end()) return false;
    ls.erase(it);
    return true;
}

// Decides view by view: one without a listener for the event queues it, while the others deliver
// to each such listener, whatever its target.
std::vector<Delivery> EventRegistry::emit(const std::vector<std::string>& webviews, const std::string& event,
                                          const Json& payload) {
    std::vector<Delivery> out;
    for (const auto& label : webviews) {
        View& view = views_[label];
        if (!listens(view, event)) {
            enqueue(view, event, payload);
            continue;
        }
        for (const auto& l : view.listeners)
            if (l.event == event) out.push_back(make(label, l, payload));
    }
    return out;
}

std::vector<Delivery> EventRegistry::emit_to(const std::vector<std::string>& webviews, const std::string& label,
                                             const std::string& event, const Json& payload) {
    std::vector<Delivery> out;
    for (const auto& name : webviews) {
        View& view = views_[name];
        const bool is_target = name == label;
        bool delivered = false;
        for (const auto& l : view.listeners) {
            if (l.event != event) continue;
            // An Any listener hears only events aimed at its own view; the other kinds compare
            // labels alone, wherever they live. With label "main", a listener in "settings" that
            // targets "main" gets the event, and an Any listener in "settings" does not.
            const bool wants = l.target.kind == EventTarget::Kind::Any ? is_target : l.target.label == label;
            if (wants) {
                out.push_back(make(name, l, payload));
                delivered = delivered || is_target;
            }
        }
        // Only the target's own view queues, and only while it has no listener for this name. If
        // one exists but wants another label, the event is not kept.
        if (is_target && !delivered && !listens(view, event)) enqueue(view, event, payload);
    }
    return out;
}

// Listeners, queue and counters go together. Ids continue from next_id_, so an old id never
// matches a later listener.
void EventRegistry::reset(const std::string& webview) { views_.erase(webview); }

// Uses find, not [], so that asking about a view does not create it.
std::size_t EventRegistry::queued(const std::string& webview, const std::string& event) const {
    const auto v = views_.find(webview);
    if (v == views_.end()) return 0;
    const auto c = v->second.count.find(event);
    return c == v->second.count.end() ? 0 : c->second;
}

std::size_t EventRegistry::queued_bytes(const std::string& webview) const {
    const auto v = views_.find(webview);
    return v == views_.end() ? 0 : v->second.bytes;
}

std::size_t EventRegistry::listener_count(const std::string& webview) const {
    const auto v = views_.find(webview);
    return v == views_.end() ? 0 : v->second.listeners.size();
}

bool EventRegistry::listens(const View& view, const std::string& event) const {
    return std::any_of(view.listeners.begin(), view.listeners.end(), [&](const Listener& l) { return l.event == event; });
}

void EventRegistry::enqueue(View& view, const std::string& event, const Json& payload) {
    // The size is the name plus the payload as JSON text: "tick" with {"n":1} counts 4 + 7 = 11.
    const std::size_t bytes = event.size() + payload.dump(-1, ' ', false, Json::error_handler_t::replace).size();
    if (bytes > limits_.bytes) return;  // could never wait: keep what waits already
    view.queue.push_back(Waiting{event, payload, bytes});
    view.bytes += bytes;
    if (++view.count[event] > limits_.per_name) {
        // Over the limit for one name, that name's oldest entry gives way and other names are
        // untouched. The search always succeeds, since an entry of this name was just added.
        const auto oldest = std::find_if(view.queue.begin(), view.queue.end(),
                                         [&](const Waiting& w) { return w.event == event; });
        drop(view, oldest);
    }
    // Drops from the front, whatever the name, until both limits hold. With at most 2 names and a,
    // a, b waiting, adding c drops both a entries, as the name count falls only with the second.
    while (!view.queue.empty() && (view.bytes > limits_.bytes || view.count.size() > limits_.names))
        drop(view, view.queue.begin());
}

// Updates the counters from the entry before erasing it. The iterator is invalid afterwards, so
// callers fetch a new one for each drop.
void EventRegistry::drop(View& view, std::deque<Waiting>::iterator at) {
    view.bytes -= at->bytes;
    if (const auto c = view.count.find(at->event); c != view.count.end() && --c->second == 0) view.count.erase(c);
    view.queue.erase(at);
}

// The id in the message is the listener's, the same one listen returned to the page's caller.
Delivery EventRegistry::make(const std::string& webview, const Listener& l, const Json& payload) {
    return Delivery{webview, l.handler, Json{{"event", l.event}, {"id", l.id}, {"payload", payload}}};
}

}  // namespace platform::runtime
