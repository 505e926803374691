#!/usr/bin/env python3
# The page-to-shell channel: answers and error texts, malformed calls that leave the shell running,
# events sent before the page listens, pages that are not the shell's own (a frame from another
# origin, a window opened on another site) calling nothing, and pages that may not take the window
# away from the shell's own pages.
import http.server, os, sys, threading
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, click, check

# A page of another origin that tries the shell's message handler directly, with and without a
# made-up token, and reports what it got.
ATTACK = b"""<!doctype html><meta charset=utf-8><title>elsewhere</title><script>
(async () => {
  const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zorvik;
  const out = { bridge: typeof window.__ZORVIK__ };
  if (!h) out.handler = "absent";
  else for (const [name, env] of [
      ["greet", { cmd: "greet", args: { name: "x" } }],
      ["emit", { cmd: "plugin:event|emit", args: { event: "pwned", payload: 1 } }],
      ["token", { token: "0".repeat(64), cmd: "plugin:event|emit", args: { event: "pwned", payload: 2 } }]]) {
    try {
      const r = await h.postMessage(JSON.stringify(env));
      out[name] = r && typeof r.error === "string" ? "refused: " + r.error : "answered " + r;
    } catch (e) { out[name] = "refused: " + e.message; }
  }
  const text = JSON.stringify(out);
  if (window.parent !== window) window.parent.postMessage(text, "*");
  else console.log("ATTACK " + text);
})();
</script>"""

# A framed page that, on a click inside it, sends the whole window to a fake page of its own.
TAKEOVER = b"""<!doctype html><meta charset=utf-8><title>framed</title>
<body style="margin:0;height:100vh;background:#c00" onclick="top.location.href = '/fake-sign-in.html'">
<script>window.parent.postMessage("framed-ready", "*");</script>"""

requests = []

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        requests.append(self.path)
        body = TAKEOVER if self.path == "/takeover.html" else ATTACK
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
origin = f"http://127.0.0.1:{server.server_address[1]}"
elsewhere = f"{origin}/attack.html"

INVOKE = """
const call = async (cmd, args) => {
  try { return { ok: await window.__ZORVIK__.invoke(cmd, args) }; }
  catch (e) { return { err: e }; }
};"""

def refused(result, name):
    return result == f"refused: Command {name} not allowed by ACL"

try:
    with Shell() as sh:
        label = sh.wait(type="window-created", timeout=30)["label"]
        sh.wait(type="load", label=label, phase="finished", timeout=30)
        sh.wait(type="ready", timeout=30)

        # Events emitted before the page listens wait for it, per name, in order.
        sh.cmd("emit", event="early", payload={"n": 1})
        sh.cmd("emit", event="early", payload={"n": 2})
        sh.cmd("emit", event="early-to", payload="only here", target=label)
        got = sh.eval(label, """
            const got = [];
            const id = window.__ZORVIK__.transformCallback((m) => got.push(m));
            await window.__ZORVIK__.invoke('plugin:event|listen', {event: 'early', target: {kind: 'Any'}, handler: id});
            await window.__ZORVIK__.invoke('plugin:event|listen', {event: 'early-to', target: {kind: 'Any'}, handler: id});
            for (let i = 0; i < 100 && got.length < 3; i++) await new Promise((r) => setTimeout(r, 20));
            return got.map((m) => [m.event, m.payload]);""")
        check(got == [["early", {"n": 1}], ["early", {"n": 2}], ["early-to", "only here"]], got)

        # Answers and error texts.
        results = sh.eval(label, INVOKE + """
            const circular = {}; circular.self = circular;
            const h = window.webkit.messageHandlers.zorvik;
            const raw = async (v) => {
              try { const r = await h.postMessage(v); return r && typeof r.error === "string" ? { err: r.error } : { ok: r }; }
              catch (e) { return { err: e.message }; }
            };
            return {
              unknown: await call('no_such_command', {}),
              unknownPlugin: await call('plugin:nosuch|thing', {}),
              refused: await call('plugin:event|no_such', {}),
              serviceSaysNo: await call('plugin:fs|scope-app-index', {}),
              missingKey: await call('plugin:event|listen', {}),
              badName: await call('plugin:event|emit', {event: 'bad name'}),
              argsNotObject: await call('plugin:event|emit', 'text'),
              argsArray: await call('plugin:event|emit', [1, 2]),
              circular: await call('plugin:event|emit', circular),
              rawNotJson: await raw('{bad'),
              rawNumber: await raw(42),
              rawNoCommand: await raw('{"args":{}}'),
              emitted: await call('plugin:event|emit', {event: 'fine', payload: [1, 'two', {three: 3}]}),
              nulPlugin: await call('plugin:\\u0000x', {}),
              nulOwn: await call('gr\\u0000eet', {name: 'x'}),
            };""")
        expected = {
            "unknown": {"err": "Command no_such_command not found"},
            "refused": {"err": "Command plugin:event|no_such not allowed by ACL"},
            "serviceSaysNo": {"err": "Command scope-app-index not found"},
            "missingKey": {"err": "invalid args `event` for command `listen`: command listen missing required key event"},
            "argsNotObject": {"err": "invalid args for command plugin:event|emit: expected a JSON object, got string"},
            "argsArray": {"err": "invalid args for command plugin:event|emit: expected a JSON object, got array"},
            "rawNotJson": {"err": "malformed command message: not JSON text"},
            "rawNumber": {"err": "malformed command message: not JSON text"},
            "rawNoCommand": {"err": "malformed command message: the command name is missing"},
            "emitted": {"ok": None},
            # A NUL in the name does not cut the answer short.
            "nulPlugin": {"err": "Command plugin:\x00x not allowed by ACL"},
            "nulOwn": {"err": "Command gr\x00eet not found"},
        }
        for key, want in expected.items():
            check(results[key] == want, (key, results[key]))
        check("err" in results["unknownPlugin"], results["unknownPlugin"])
        check("Event name" in results["badName"]["err"], results["badName"])
        check("circular" in results["circular"]["err"].lower() or "cyclic" in results["circular"]["err"].lower(), results["circular"])

        # A frame from another origin inside the shell's page can call nothing.
        frame = sh.eval(label, INVOKE + f"""
            const leaked = [];
            const id = window.__ZORVIK__.transformCallback((m) => leaked.push(m));
            await window.__ZORVIK__.invoke('plugin:event|listen', {{event: 'pwned', target: {{kind: 'Any'}}, handler: id}});
            const report = new Promise((resolve) => window.addEventListener('message', (e) => resolve(JSON.parse(e.data)), {{once: true}}));
            const f = document.createElement('iframe');
            f.src = {elsewhere!r};
            document.body.appendChild(f);
            const out = await report;
            // Events keep their order: once this one is back, a leaked one would have arrived.
            const mark = window.__ZORVIK__.transformCallback(() => leaked.push('mark'));
            await window.__ZORVIK__.invoke('plugin:event|listen', {{event: 'mark', target: {{kind: 'Any'}}, handler: mark}});
            await window.__ZORVIK__.invoke('plugin:event|emit', {{event: 'mark'}});
            for (let i = 0; i < 100 && !leaked.includes('mark'); i++) await new Promise((r) => setTimeout(r, 20));
            f.remove();
            return {{out, leaked}};""")
        out = frame["out"]
        check(out["bridge"] == "undefined", out)
        if out.get("handler") != "absent":
            check(refused(out["greet"], "greet") and refused(out["emit"], "plugin:event|emit") \
                and refused(out["token"], "plugin:event|emit"), out)
        check(frame["leaked"] == ["mark"], frame)

        # The page may not send the window to another site: the shell refuses the navigation.
        sh.cmd("emit", event="stale", payload="for the page that is about to go")
        n = sh.mark()
        sh.eval(label, f"setTimeout(() => {{ location.href = {elsewhere!r}; }}, 0); return null;")
        refusal = sh.wait(since=n, type="navigation-refused", label=label, timeout=30)
        check(refusal["uri"] == elsewhere, refusal)
        check(sh.eval(label, "return location.protocol") == "zorvik:", "the window left its page")

        # Nor may a framed page of another site, after a click inside it.
        mapped = sh.wait(type="window-mapped", label=label, timeout=30)
        rect = sh.eval(label, f"""
            const ready = new Promise((resolve) => window.addEventListener('message', (e) => {{ if (e.data === 'framed-ready') resolve(); }}));
            const f = document.createElement('iframe');
            f.id = 'framed';
            f.src = {origin + "/takeover.html"!r};
            f.style = 'position:fixed;left:0;top:0;width:200px;height:120px;border:0;z-index:99999';
            document.body.appendChild(f);
            await ready;
            const r = f.getBoundingClientRect();
            return {{x: r.x, y: r.y, width: r.width, height: r.height}};""")
        n = sh.mark()
        click(mapped["x"] + int(rect["x"]) + 50, mapped["y"] + int(rect["y"]) + 50)
        refusal = sh.wait(since=n, type="navigation-refused", label=label, timeout=30)
        check(refusal["uri"] == origin + "/fake-sign-in.html", refusal)
        check(sh.eval(label, "document.getElementById('framed').remove(); return location.protocol") == "zorvik:", 'sh.eval(label, "document.getElementById(\'framed\').remove(); return location.protocol") == "zorvik:"')

        # A window the application opens on another site: that page can call nothing.
        n = sh.mark()
        opened = sh.eval(label, INVOKE + f"return await call('plugin:webview|create_webview_window', {{options: {{label: 'elsewhere', url: {elsewhere!r}}}}});")
        check(opened == {"ok": None}, opened)
        report = sh.wait(since=n, type="console", label="elsewhere", timeout=30)
        check(report["text"].startswith("ATTACK "), report)
        import json
        out = json.loads(report["text"][len("ATTACK "):])
        check(out["bridge"] == "undefined", out)
        if out.get("handler") != "absent":
            check(refused(out["greet"], "greet") and refused(out["emit"], "plugin:event|emit") \
                and refused(out["token"], "plugin:event|emit"), out)
        sh.eval(label, "await window.__ZORVIK__.invoke('plugin:window|close', {label: 'elsewhere'}); return null;")

        # Back on the shell's own page, the channel answers again.
        n = sh.mark()
        sh.eval(label, "setTimeout(() => { location.href = 'zorvik://localhost/'; }, 0); return null;")
        sh.wait(since=n, type="load", label=label, phase="finished", timeout=30)
        again = sh.eval(label, INVOKE + "return await call('plugin:event|emit', {event: 'fine'});")
        check(again == {"ok": None}, again)
        # The new document starts with an empty queue: what waited for the old one is gone.
        got = sh.eval(label, """
            const got = [];
            const id = window.__ZORVIK__.transformCallback((m) => got.push(m.event));
            await window.__ZORVIK__.invoke('plugin:event|listen', {event: 'stale', target: {kind: 'Any'}, handler: id});
            await window.__ZORVIK__.invoke('plugin:event|listen', {event: 'mark', target: {kind: 'Any'}, handler: id});
            await window.__ZORVIK__.invoke('plugin:event|emit', {event: 'mark'});
            for (let i = 0; i < 100 && !got.includes('mark'); i++) await new Promise((r) => setTimeout(r, 20));
            return got;""")
        check(got == ["mark"], got)
        check(sh.stop() == 0, 'sh.stop() == 0')
finally:
    server.shutdown()
print("ok")
