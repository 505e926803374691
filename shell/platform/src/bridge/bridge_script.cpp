/*
 * Builds the script that gives a page its bridge object, by wrapping a fixed body in a function
 * and calling it with a JSON config. In the page, invoke posts an envelope with the token and the
 * command, then settles its promise from the reply: a string error rejects, a string is parsed as
 * JSON, and other replies resolve to null. Messages from the shell take the other path:
 * transformCallback hands out an id, and dispatch finds the function by it. The body returns early
 * if the bridge global exists or the message handler is missing.
 */
#include "bridge/bridge_script.hpp"

#include "platform/json.hpp"
#include "bridge/page_script.hpp"

namespace platform::bridge {

namespace {

// The bridge body runs as function(config) { ... }. It keeps the token in its closure: frames of
// other origins cannot reach it, and only this document's calls carry it.
constexpr const char* kBridge = R"JS(
"use strict";
if (window[config.bridge]) return;
const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[config.handler];
if (!handler) return;
const post = handler.postMessage.bind(handler);
const token = config.token;
const callbacks = new Map();
let nextCallback = 1 + Math.floor(Math.random() * 0x40000000);
// After the page is left, nothing is settled any more: a detached document must not resume.
let gone = false;
window.addEventListener("pagehide", (e) => { if (!e.persisted) gone = true; });

function toBase64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function errorText(e) {
  if (e && typeof e.message === "string") return e.message;
  return String(e);
}

function invoke(cmd, args = {}) {
  return new Promise((resolve, reject) => {
    let text;
    try {
      if (typeof cmd !== "string" || cmd === "") throw new TypeError("the command name must be a non-empty string");
      const envelope = { token, cmd };
      if (args instanceof ArrayBuffer) envelope.bytes = toBase64(new Uint8Array(args));
      else if (ArrayBuffer.isView(args))
        envelope.bytes = toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
      else envelope.args = args === undefined ? {} : args;
      text = JSON.stringify(envelope);
    } catch (e) {
      reject(errorText(e));
      return;
    }
    post(text).then(
      (reply) => {
        if (gone) return;
        if (reply && typeof reply === "object" && typeof reply.error === "string") { reject(reply.error); return; }
        if (typeof reply !== "string") { resolve(null); return; }
        let value;
        try { value = JSON.parse(reply); } catch (e) { reject("malformed reply from the shell"); return; }
        resolve(value);
      },
      (e) => { if (!gone) reject(errorText(e)); });
  });
}

function transformCallback(fn, once = false) {
  const id = nextCallback++;
  callbacks.set(id, { fn, once: !!once });
  return id;
}

function unregisterCallback(id) {
  callbacks.delete(id);
}

// Called by the shell with a callback id and the JSON text of the message.
function dispatch(id, message) {
  const entry = callbacks.get(id);
  if (!entry) return;
  if (entry.once) callbacks.delete(id);
  let value;
  try { value = JSON.parse(message); } catch (e) { return; }
  try { if (typeof entry.fn === "function") entry.fn(value); } catch (e) { setTimeout(() => { throw e; }); }
}

const metadata = Object.freeze({
  currentWindow: Object.freeze({ label: config.window }),
  currentWebview: Object.freeze({ windowLabel: config.window, label: config.webview }),
});
const api = Object.freeze({ invoke, transformCallback, unregisterCallback, metadata });
Object.defineProperty(window, config.bridge, { value: api, writable: false, configurable: false, enumerable: false });
Object.defineProperty(window, config.dispatch, { value: dispatch, writable: false, configurable: false, enumerable: false });

// Drag region: a main-button press on an element with the drag attribute (not under one with the
// no-drag attribute inside it) moves the window; the shell checks that the button is still down.
document.addEventListener("mousedown", (e) => {
  if (e.button !== 0 || !(e.target instanceof Element)) return;
  const region = e.target.closest("[" + config.drag + "]");
  if (!region) return;
  const noDrag = e.target.closest("[" + config.noDrag + "]");
  if (noDrag && region.contains(noDrag)) return;
  e.preventDefault();
  invoke("plugin:window|start_dragging", { label: config.window }).catch(() => {});
}, true);
)JS";

}  // namespace

// Some rules of the body are easy to break. Binary arguments travel as base64 in "bytes" instead
// of "args", converted in pieces of 0x8000 bytes to keep the argument count of each apply call
// bounded. A once callback is deleted before it runs, so a nested dispatch cannot call it twice.
// An exception from a callback is rethrown from a timer, so it does not reach the shell's call.
std::string bridge_script(const Identity& names, const std::string& token, const std::string& window_label,
                          const std::string& webview_label) {
    // The keys must match the config fields that the body reads. A misspelt "handler", for
    // example, would make the lookup undefined, and the body would return without defining the
    // bridge.
    const Json config{{"token", token},
                      {"window", window_label},
                      {"webview", webview_label},
                      {"bridge", names.bridge_global},
                      {"dispatch", names.dispatch_global},
                      {"handler", names.message_handler},
                      {"drag", names.drag_attribute},
                      {"noDrag", names.no_drag_attribute}};
    // The values enter as one literal argument and are not spliced into the body, so quotes in a
    // label cannot end a string there. The body's "use strict" must stay its first statement, or
    // it loses its effect as a directive.
    return std::string("(function (config) {") + kBridge + "})(" + js_literal(config) + ");\n";
}

}  // namespace platform::bridge
