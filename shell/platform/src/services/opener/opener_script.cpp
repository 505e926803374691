/*
 * Builds the click listener that sends certain links to the opener service. It finds the nearest
 * link on the event's path, resolves its address against the document and invokes open_url. Every
 * check comes before preventDefault, so a click it does not take keeps its normal behaviour.
 */
#include "services/opener/opener_script.hpp"

#include "bridge/page_script.hpp"

namespace platform::services {

std::string opener_page_script(const Identity& names) {
    // An HTTPS link to another origin is taken with target "_blank" or with Ctrl or Shift held,
    // but a plain click without that target is left alone. composedPath also finds links inside
    // open shadow trees. A rejected open_url is swallowed, so the click then does nothing.
    return bridge::bridge_page_script(names, R"JS(  var schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  function nearestLink(event) {
    var path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && node.nodeType === 1 && String(node.localName).toLowerCase() === 'a') return node;
    }
    return null;
  }
  function addressOf(link) {
    var href = link.href;
    if (href && typeof href === 'object' && 'baseVal' in href) href = href.baseVal;  // SVG links
    if (!href && link.getAttribute) href = link.getAttribute('href');
    return href || '';
  }
  function targetOf(link) {
    var target = link.target;
    if (target && typeof target === 'object' && 'baseVal' in target) target = target.baseVal;
    return target || '';
  }
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = nearestLink(event);
    if (!link) return;
    var href = addressOf(link);
    if (!href) return;
    if (targetOf(link) !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try { url = new URL(href, document.baseURI); } catch (e) { return; }
    if (url.origin === window.location.origin || schemes.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    bridge.invoke('plugin:opener|open_url', { url: url.href }).catch(function () {});
  });
)JS");
}

}  // namespace platform::services
