/*
 * Builds the script that gives pages their own Notification constructor, backed by commands sent
 * over the bridge. The functions share one `permission` variable: it starts as 'default' and
 * changes when the answer to the first query or to requestPermission arrives, so a page reading it
 * at once still sees 'default'. Constructing an object sends the notify command immediately, and
 * its promise later fires onshow or onerror.
 */
#include "services/notification/notification_script.hpp"

#include "bridge/page_script.hpp"

namespace platform::services {

std::string notification_page_script(const Identity& names) {
    // Handlers assigned right after construction still run, because promise callbacks wait until
    // the current script has finished. Only title, body and icon are sent; tag and data stay on
    // the page's object. A failed first query leaves `permission` at 'default', while a failed
    // requestPermission rejects to its caller.
    return bridge::bridge_page_script(names, R"JS(  var permission = 'default';
  function ask(command, args) { return bridge.invoke('plugin:notification|' + command, args || {}); }
  function Notification(title, options) {
    if (!(this instanceof Notification)) {
      throw new TypeError("Failed to construct 'Notification': Please use the 'new' operator.");
    }
    options = options || {};
    this.title = String(title);
    this.body = options.body === undefined ? '' : String(options.body);
    this.icon = options.icon === undefined ? '' : String(options.icon);
    this.tag = options.tag === undefined ? '' : String(options.tag);
    this.data = options.data === undefined ? null : options.data;
    this.onclick = this.onshow = this.onerror = this.onclose = null;
    var self = this;
    ask('notify', { options: { title: this.title, body: this.body, icon: this.icon } }).then(function () {
      if (typeof self.onshow === 'function') self.onshow(new Event('show'));
    }, function () {
      if (typeof self.onerror === 'function') self.onerror(new Event('error'));
    });
  }
  Notification.prototype.close = function () {};
  Notification.prototype.addEventListener = function () {};
  Notification.prototype.removeEventListener = function () {};
  Object.defineProperty(Notification, 'permission', { get: function () { return permission; }, enumerable: true });
  Object.defineProperty(Notification, 'maxActions', { value: 0, enumerable: true });
  Notification.requestPermission = function (callback) {
    return ask('request_permission').then(function (state) {
      permission = state;
      if (typeof callback === 'function') callback(state);
      return state;
    });
  };
  ask('is_permission_granted').then(function (granted) {
    if (granted === true) permission = 'granted';
  }, function () {});
  Object.defineProperty(window, 'Notification', { value: Notification, writable: true, configurable: true });
)JS");
}

}  // namespace platform::services
