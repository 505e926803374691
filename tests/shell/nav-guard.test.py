#!/usr/bin/env python3
# A console window stays on the console whatever its page or a frame in it asks for: a foreign page,
# a closed port, an unknown host, about:blank, data:, file:, another host of the shell's scheme, a
# download, redirects to file: and about:blank, a blob document, and a foreign frame that sets
# top.location on a real click. After each the window shows the same document (what the operator
# typed is still there), its bridge answers, and nothing was saved; the console's own export (a blob
# with a download attribute) is still saved.
import http.server, json, os, socket, sys, threading
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check, click, until

MARKER = b"ZORVIK-FOREIGN-DOWNLOAD"
hits = []


class Foreign(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        hits.append(self.path)
        if self.path == "/download":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", "attachment; filename=foreign.bin")
            self.end_headers()
            self.wfile.write(MARKER)
            return
        if self.path in ("/to-file", "/to-blank"):
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname" if self.path == "/to-file" else "about:blank")
            self.end_headers()
            return
        # A page that sends the top window to itself when its big button is clicked.
        body = ("<!doctype html><body style='margin:0'><button id=go style='width:100vw;height:100vh' "
                f"onclick=\"top.location = '{base}/page'\">go</button></body>").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Foreign)
base = f"http://127.0.0.1:{server.server_address[1]}"
threading.Thread(target=server.serve_forever, daemon=True).start()
with socket.socket() as s:  # a port that nothing listens on (port 1 the engine refuses by itself)
    s.bind(("127.0.0.1", 0))
    closed = s.getsockname()[1]

# (what, the page's script, the event that says the shell dealt with it while the page holds a
# frame). In a page without frames every one of them is refused at the navigation's decision,
# before any request is made; with a frame in the page the engine does not say which frame an
# http(s) navigation is for, and the response (or the failure, or the redirect) decides.
REFUSED = {"type": "navigation-refused"}
FAILED_OR_REFUSED = [{"type": "navigation-refused"}, {"type": "load", "phase": "failed"}]
TARGETS = [
    ("foreign page", f"location.href = '{base}/page'", {"type": "navigation-refused", "uri": f"{base}/page"}),
    ("closed port", f"location.href = 'http://127.0.0.1:{closed}/'", {"type": "load", "phase": "failed"}),
    ("unknown host", "location.href = 'http://unknown.invalid/'", {"type": "load", "phase": "failed"}),
    ("about:blank", "location.href = 'about:blank'", {"type": "navigation-refused", "uri": "about:blank"}),
    ("data:", "location.href = 'data:text/html,<h1>x</h1>'", REFUSED),
    ("file:", "location.href = 'file:///etc/hostname'", None),  # the engine refuses it itself, at once
    ("another host", "location.href = 'zorvik://evil.invalid/x'", {"type": "navigation-refused", "uri": "zorvik://evil.invalid/x"}),
    ("download", f"location.href = '{base}/download'", {"type": "download-refused", "uri": f"{base}/download"}),
    ("redirect to file:", f"location.href = '{base}/to-file'", FAILED_OR_REFUSED),
    # Followed by the engine without asking: the committed foreign document is replaced by the
    # console again (what was typed is lost then; the window is back with its bridge).
    ("redirect to about:blank", f"location.href = '{base}/to-blank'", {"type": "navigation-refused", "uri": f"{base}/to-blank"}),
    ("blob document", "location.href = URL.createObjectURL(new Blob(['<h1>b</h1>'], { type: 'text/html' }))", REFUSED),
]

STATE = """const u = document.querySelector('input[placeholder="请输入用户名"]');
  return { href: location.href, kept: window.__navKept === true, typed: u && u.value,
           bridge: await window.__ZORVIK__.invoke('greet', { name: 'nav' }) }"""


def events(sh, since):
    return [json.loads(l.split(" ", 1)[1]) for l in sh.lines()[since:] if l.startswith("ZORVIK_EVENT ")]


def back_on_console(sh, what, n):
    sh.wait(since=n, type="load", label="login", phase="finished", uri="zorvik://localhost/login", timeout=30)
    until(lambda: sh.eval("login", "return typeof window.__ZORVIK__ === 'object'"
                                   " && !!document.querySelector('input[placeholder=\"请输入用户名\"]')"),
          f"the console back after {what}")
    check(sh.eval("login", "return await window.__ZORVIK__.invoke('greet', { name: 'nav' })") == "Hello, nav!")
    sh.eval("login", """const u = document.querySelector('input[placeholder="请输入用户名"]');
      u.value = 'operator-typing'; u.dispatchEvent(new Event('input', { bubbles: true }));
      window.__navKept = true; return true""")


def still_on_console(sh, what):
    state = sh.eval("login", STATE)
    check(state == {"href": "zorvik://localhost/login", "kept": True, "typed": "operator-typing",
                    "bridge": "Hello, nav!"}, (what, state))


with Shell() as sh:
    sh.start_login()
    until(lambda: sh.eval("login", "return !!document.querySelector('input[placeholder=\"请输入用户名\"]')"),
          "the sign-in form")
    # The operator's unsaved input, and a mark of this very document.
    sh.eval("login", """const u = document.querySelector('input[placeholder="请输入用户名"]');
      u.value = 'operator-typing'; u.dispatchEvent(new Event('input', { bubbles: true }));
      window.__navKept = true; return true""")
    start = sh.mark()

    def attempt(what, script, done):
        n = sh.mark()
        if done is None:  # refused by the engine inside the call: nothing is left to wait for
            sh.eval("login", f"{script}; return true")
        else:
            sh.eval("login", f"setTimeout(() => {{ {script} }}, 0); return true")
            wanted = done if isinstance(done, list) else [done]
            until(lambda: [e for e in events(sh, n) if e.get("label") == "login"
                           and any(all(e.get(k) == v for k, v in w.items()) for w in wanted)],
                  f"the shell dealing with {what}: {wanted}")
        still_on_console(sh, what)

    # No frame in the page: refused before any request.
    for what, script, _ in TARGETS:
        uri = script.split("'")[1] if script.startswith("location.href = '") else "data:"
        refused = None if uri.startswith("file:") else {"type": "navigation-refused", **({} if uri.startswith("data:") else {"uri": uri})}
        attempt(what, script, refused)
    check(hits == [], hits)

    # A foreign frame (no sandbox) whose button sends the top window away, clicked for real.
    n = sh.mark()
    sh.eval("login", f"""const f = document.createElement('iframe');
      f.src = '{base}/frame';
      f.style = 'position:fixed;left:0;top:60px;width:300px;height:200px;border:0;z-index:99999';
      f.onload = () => {{ window.__frameLoaded = true }};
      document.body.appendChild(f); return true""")
    until(lambda: sh.eval("login", "return window.__frameLoaded === true"), "the foreign frame loaded")
    geo = sh.cmd("geometry", window="login")
    click(geo["x"] + 150, geo["y"] + 160)
    sh.wait(since=n, type="navigation-refused", label="login", uri=f"{base}/page", timeout=30)
    still_on_console(sh, "frame setting top.location")

    # With the frame in the page, the same targets again. (Not the redirect to file:, on which the
    # engine's web process ends itself before anyone is asked; the crash test covers what follows.)
    for what, script, done in TARGETS:
        if what == "redirect to about:blank":
            n = sh.mark()
            sh.eval("login", f"setTimeout(() => {{ {script} }}, 0); return true")
            sh.wait(since=n, type="navigation-refused", label="login", uri=f"{base}/to-blank", timeout=30)
            back_on_console(sh, what, n)
        elif what != "redirect to file:":
            attempt(what + " (page with a frame)", script, done)

    # The console's own export still reaches the disk.
    n = sh.mark()
    sh.eval("login", """const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob(['EXPORTED-BY-THE-CONSOLE'])); a.download = 'export.txt';
      document.body.appendChild(a); a.click(); return true""")
    exported = until(lambda: [os.path.join(d, f) for d, _, fs in os.walk(sh.home) for f in fs if f == "export.txt"],
                     "the export saved")
    until(lambda: open(exported[0], "rb").read() == b"EXPORTED-BY-THE-CONSOLE", "the export written whole")
    still_on_console(sh, "export")

    # Nothing foreign was saved anywhere, no foreign document ever committed, and requests left only
    # while the page held a frame.
    files = [os.path.join(d, f) for d, _, fs in os.walk(sh.dir) for f in fs]
    saved = [p for p in files if os.path.isfile(p) and not os.path.islink(p) and MARKER in open(p, "rb").read()]
    check(not saved, saved)
    committed = [json.loads(l.split(" ", 1)[1]) for l in sh.lines()[start:] if '"committed"' in l]
    # (but the redirect to about:blank, whose document the console replaced again)
    check(not [e for e in committed if not e["uri"].startswith("zorvik://localhost/") and not e["uri"].endswith("/to-blank")], committed)
    check(sorted(set(hits)) == ["/download", "/frame", "/page", "/to-blank"], hits)
    check(sh.stop() == 0)
print("ok: every navigation away from the console is refused; the window keeps its document and bridge")
