/*
 * Builds the page script that sends alert and confirm to the dialog commands; alert swallows a
 * failed call, while confirm passes its promise, rejection included, on to the page.
 */
#include "services/dialog/dialog_script.hpp"

#include "bridge/page_script.hpp"

namespace platform::services {

std::string dialog_page_script(const Identity& names) {
    return bridge::bridge_page_script(names, R"JS(  var text = function (message) { return message === undefined ? '' : String(message); };
  window.alert = function (message) {
    bridge.invoke('plugin:dialog|message', { message: text(message) }).catch(function () {});
  };
  window.confirm = function (message) {
    return bridge.invoke('plugin:dialog|confirm', { message: text(message) });
  };
)JS");
}

}  // namespace platform::services
