#pragma once
// Every name the platform puts on a page or on the system in the application's name. The
// application hands it over in its AppContext; the platform has no name of its own.
#include <string>
#include <string_view>

namespace platform {

struct Identity {
    std::string scheme;             // the application's pages: "<scheme>://localhost/…"
    std::string bridge_global;      // window.<bridge_global>: invoke, transformCallback, metadata
    std::string dispatch_global;    // window.<dispatch_global>(id, message): the shell's calls into a page
    std::string message_handler;    // window.webkit.messageHandlers.<message_handler>: the page's calls
    std::string drag_attribute;     // a main-button press on an element with it moves the window…
    std::string no_drag_attribute;  // …unless the element is inside one with this
    std::string os_global;          // window.<os_global>: the operating system's information, frozen
    std::string worker_thread;      // the worker threads' name (15 characters at most)
    std::string installer_name;     // an update installer's file name, without its extension
    // The test shell's hooks: its output lines, its page handler, its automation name.
    std::string test_event_line;    // "<test_event_line> {json}" per milestone
    std::string test_reply_line;    // "<test_reply_line> {json}" per control command
    std::string test_handler;
    std::string test_program;

    // Every name from one short lower-case word, the usual way: "app" gives the scheme "app",
    // window.__APP__ and __APP_IPC__, the handler "app", "data-app-drag-region", "data-app-no-drag",
    // window.__APP_OS__, "app-worker", "app-update", "APP_EVENT", "APP_REPLY", "appTest", "app-test-shell".
    static Identity from_word(std::string_view word);

    std::string origin() const { return scheme + "://localhost"; }
    // True for the URI of a document that the shell serves itself: its scheme and its host.
    bool is_own_uri(std::string_view uri) const;
    // True for a blob address made by one of those documents ("blob:<scheme>://localhost/…").
    bool is_own_blob(std::string_view uri) const;
};

}  // namespace platform
