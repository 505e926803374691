#include <gtest/gtest.h>

#include "runtime/event_registry.hpp"

using platform::Json;
using platform::runtime::Delivery;
using platform::runtime::EventRegistry;
using platform::runtime::EventTarget;

namespace {
const std::vector<std::string> kViews = {"main", "login"};
EventTarget any() { return {EventTarget::Kind::Any, {}}; }
}  // namespace

TEST(EventRegistry, EmitReachesEveryListenerWithItsId) {
    EventRegistry r;
    const auto a = r.listen("main", "tick", any(), 10);
    const auto b = r.listen("login", "tick", any(), 20);
    const auto out = r.emit(kViews, "tick", Json{{"x", 1.5}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].webview, "main");
    EXPECT_EQ(out[0].handler, 10u);
    EXPECT_EQ(out[0].message, (Json{{"event", "tick"}, {"id", a.id}, {"payload", {{"x", 1.5}}}}));
    EXPECT_EQ(out[1].webview, "login");
    EXPECT_EQ(out[1].message["id"], b.id);
    EXPECT_NE(a.id, b.id);
}

TEST(EventRegistry, EventsBeforeListenWaitPerViewAndNameInOrder) {
    EventRegistry r;
    EXPECT_TRUE(r.emit(kViews, "early", 1).empty());
    EXPECT_TRUE(r.emit(kViews, "early", 2).empty());
    EXPECT_TRUE(r.emit(kViews, "other", 3).empty());
    EXPECT_EQ(r.queued("main", "early"), 2u);

    const auto l = r.listen("main", "early", any(), 7);
    ASSERT_EQ(l.due.size(), 2u);
    EXPECT_EQ(l.due[0].message["payload"], 1);
    EXPECT_EQ(l.due[1].message["payload"], 2);
    EXPECT_EQ(l.due[0].handler, 7u);
    EXPECT_EQ(r.queued("main", "early"), 0u);
    EXPECT_EQ(r.queued("main", "other"), 1u);   // other names keep waiting
    EXPECT_EQ(r.queued("login", "early"), 2u);  // other views keep theirs

    // Once listened to, nothing more is queued for that view and name.
    EXPECT_EQ(r.emit(kViews, "early", 4).size(), 1u);
    EXPECT_EQ(r.queued("main", "early"), 0u);
    // A second listener does not get the old queue again.
    EXPECT_TRUE(r.listen("main", "early", any(), 8).due.empty());
}

TEST(EventRegistry, QueueIsBoundedAndKeepsTheNewest) {
    EventRegistry r({.per_name = 3});
    for (int i = 0; i < 10; ++i) r.emit(kViews, "tray_left", i);
    EXPECT_EQ(r.queued("main", "tray_left"), 3u);
    const auto l = r.listen("main", "tray_left", any(), 1);
    ASSERT_EQ(l.due.size(), 3u);
    EXPECT_EQ(l.due[0].message["payload"], 7);
    EXPECT_EQ(l.due[2].message["payload"], 9);
}

TEST(EventRegistry, TheWholeQueueOfAViewIsBoundedInNamesAndBytes) {
    // Many names, each under its own bound, and large payloads: the oldest events go first.
    EventRegistry names({.per_name = 64, .names = 5, .bytes = 1u << 20});
    for (int i = 0; i < 300; ++i) names.emit(kViews, "name-" + std::to_string(i), i);
    for (int i = 0; i < 295; ++i) ASSERT_EQ(names.queued("main", "name-" + std::to_string(i)), 0u) << i;
    for (int i = 295; i < 300; ++i) EXPECT_EQ(names.queued("main", "name-" + std::to_string(i)), 1u) << i;

    EventRegistry bytes({.per_name = 64, .names = 64, .bytes = 10'000});
    const std::string big(3'000, 'x');
    for (int i = 0; i < 40; ++i) bytes.emit(kViews, "n" + std::to_string(i % 7), big);
    EXPECT_LE(bytes.queued_bytes("main"), 10'000u);
    EXPECT_EQ(bytes.queued("main", "n4"), 1u);  // only the last three payloads fit: events 37, 38, 39
    EXPECT_EQ(bytes.queued("main", "n3"), 1u);
    EXPECT_EQ(bytes.queued("main", "n2"), 1u);
    EXPECT_EQ(bytes.queued("main", "n1"), 0u);
    // A payload larger than the whole bound is not kept, and pushes nothing out.
    bytes.emit(kViews, "huge", std::string(20'000, 'y'));
    EXPECT_EQ(bytes.queued("main", "huge"), 0u);
    EXPECT_EQ(bytes.queued("main", "n2"), 1u);

    // Listening takes the waiting events of that name and gives their bytes back.
    EventRegistry r({.per_name = 64, .names = 64, .bytes = 10'000});
    r.emit(kViews, "a", big);
    r.emit(kViews, "b", 1);
    const auto l = r.listen("main", "a", any(), 1);
    EXPECT_EQ(l.due.size(), 1u);
    EXPECT_LT(r.queued_bytes("main"), 100u);
    EXPECT_EQ(r.queued("main", "b"), 1u);
}

TEST(EventRegistry, ResetDropsListenersAndQueue) {
    EventRegistry r;
    r.listen("main", "a", any(), 1);
    r.emit(kViews, "b", 1);
    r.reset("main");
    EXPECT_EQ(r.listener_count("main"), 0u);
    EXPECT_EQ(r.queued("main", "b"), 0u);
    // Events for the replaced document's listeners now wait for the new document.
    EXPECT_TRUE(r.emit(kViews, "a", 2).empty());
    EXPECT_EQ(r.queued("main", "a"), 1u);
}

TEST(EventRegistry, Unlisten) {
    EventRegistry r;
    const auto l = r.listen("main", "a", any(), 1);
    EXPECT_FALSE(r.unlisten("main", "b", l.id));
    EXPECT_TRUE(r.unlisten("main", "a", l.id));
    EXPECT_FALSE(r.unlisten("main", "a", l.id));
    EXPECT_TRUE(r.emit({"main"}, "a", 1).empty());
}

TEST(EventRegistry, EmitToReachesTheLabelledViewAndListenersNamingIt) {
    EventRegistry r;
    r.listen("main", "e", any(), 1);                                       // in the target view
    r.listen("login", "e", any(), 2);                                      // elsewhere, any target
    r.listen("login", "e", {EventTarget::Kind::Window, "main"}, 3);        // elsewhere, names the target
    r.listen("login", "e", {EventTarget::Kind::Webview, "settings"}, 4);   // names another label
    auto out = r.emit_to(kViews, "main", "e", "p");
    std::vector<std::uint64_t> handlers;
    for (const auto& d : out) handlers.push_back(d.handler);
    EXPECT_EQ(handlers, (std::vector<std::uint64_t>{1, 3}));

    // A target view that does not listen queues it; other views do not.
    out = r.emit_to(kViews, "login", "fresh", "q");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(r.queued("login", "fresh"), 1u);
    EXPECT_EQ(r.queued("main", "fresh"), 0u);
}

TEST(EventTarget, FromJson) {
    EXPECT_EQ(EventTarget::from_json(Json{{"kind", "Any"}})->kind, EventTarget::Kind::Any);
    auto w = EventTarget::from_json(Json{{"kind", "WebviewWindow"}, {"label", "main"}});
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w->kind, EventTarget::Kind::WebviewWindow);
    EXPECT_EQ(w->label, "main");
    auto s = EventTarget::from_json("login");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->kind, EventTarget::Kind::AnyLabel);
    EXPECT_EQ(s->label, "login");
    EXPECT_FALSE(EventTarget::from_json(Json{{"kind", "Window"}}).ok());
    EXPECT_FALSE(EventTarget::from_json(Json{{"kind", "Nope"}, {"label", "x"}}).ok());
    EXPECT_FALSE(EventTarget::from_json(5).ok());
}
