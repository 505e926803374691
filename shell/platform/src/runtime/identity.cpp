#include "platform/identity.hpp"

#include <cctype>

namespace platform {

Identity Identity::from_word(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string lower(word);
    Identity id;
    id.scheme = lower;
    id.bridge_global = "__" + upper + "__";
    id.dispatch_global = "__" + upper + "_IPC__";
    id.message_handler = lower;
    id.drag_attribute = "data-" + lower + "-drag-region";
    id.no_drag_attribute = "data-" + lower + "-no-drag";
    id.os_global = "__" + upper + "_OS__";
    id.worker_thread = (lower + "-worker").substr(0, 15);
    id.installer_name = lower + "-update";
    id.test_event_line = upper + "_EVENT";
    id.test_reply_line = upper + "_REPLY";
    id.test_handler = lower + "Test";
    id.test_program = lower + "-test-shell";
    return id;
}

bool Identity::is_own_uri(std::string_view uri) const {
    // The engine hands over addresses in their parsed form (scheme and host in lower case), so an
    // exact prefix is a parse: "<scheme>://localhost" ending the authority. Anything else in the
    // authority (another host, a user, a port) is somebody else's page.
    if (scheme.empty()) return false;
    const std::string own = origin();
    if (uri.substr(0, own.size()) != own) return false;
    return uri.size() == own.size() || uri[own.size()] == '/' || uri[own.size()] == '?' || uri[own.size()] == '#';
}

bool Identity::is_own_blob(std::string_view uri) const {
    constexpr std::string_view blob = "blob:";
    return uri.substr(0, blob.size()) == blob && is_own_uri(uri.substr(blob.size()));
}

}  // namespace platform
