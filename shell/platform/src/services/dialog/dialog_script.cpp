#include "services/dialog/dialog_script.hpp"

namespace platform::services {

std::string dialog_page_script() {
    return R"JS((function () {
  'use strict';
  var bridge = window.__ZORVIK__;
  if (!bridge) return;
  var text = function (message) { return message === undefined ? '' : String(message); };
  window.alert = function (message) {
    bridge.invoke('plugin:dialog|message', { message: text(message) }).catch(function () {});
  };
  window.confirm = function (message) {
    return bridge.invoke('plugin:dialog|confirm', { message: text(message) });
  };
})();
)JS";
}

}  // namespace platform::services
