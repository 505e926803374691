#!/usr/bin/env python3
# The services as a page sees them: the shared store (one store per path for every window, the
# delayed save, pending changes written at exit, bad input refused without losing data), the
# opener's link clicks handed to the desktop's default handler, the frozen os page object, the
# dialog replacements refused by the permission set, the notification object, and the file
# service's scope decisions under the real permission set.
import atexit, json, os, stat, subprocess, sys, tempfile, time
repo = os.environ.get("ZORVIK_REPO_DIR", ".")
sys.path.insert(0, os.path.join(repo, "tests/shell/lib"))
sys.path.insert(0, os.path.join(repo, "tests/shell"))
from zshell import Shell, xdotool
from services_helpers import expect, invoke, until

def read_json(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None

def read_lines(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except OSError:
        return []

# A stand-in default browser: the desktop's handler for http, https and mailto appends the address
# it is given to a file.
work = tempfile.mkdtemp(prefix="zorvik-services.")
home = os.path.join(work, "home")
opened = os.path.join(work, "opened.txt")
os.makedirs(os.path.join(home, ".local/share/applications"))
os.makedirs(os.path.join(home, ".config"))
handler = os.path.join(work, "browser.sh")
with open(handler, "w") as f:
    f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % opened)
os.chmod(handler, stat.S_IRWXU)
with open(os.path.join(home, ".local/share/applications/zorvik-test-browser.desktop"), "w") as f:
    f.write("[Desktop Entry]\nType=Application\nName=Test browser\nExec=%s %%u\nNoDisplay=true\n"
            "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n" % handler)
with open(os.path.join(home, ".config/mimeapps.list"), "w") as f:
    f.write("[Default Applications]\n" + "".join(
        "x-scheme-handler/%s=zorvik-test-browser.desktop\n" % s for s in ("http", "https", "mailto")))

data = os.path.join(home, ".local/share/com.zorvik.app")
store_file = os.path.join(data, "app_data.json")

# Desktop notifications are method calls on the session bus; a monitor shows what the shell sent
# (the display wrapper's bus has no notification server, so the calls themselves fail).
monitor_log = os.path.join(work, "notifications.txt")
monitor = subprocess.Popen(["dbus-monitor", "--session", "interface='org.freedesktop.Notifications',member='Notify'"],
                           stdout=open(monitor_log, "w"), stderr=subprocess.STDOUT)
atexit.register(lambda: (monitor.terminate(), monitor.wait()))
until(lambda: "NameAcquired" in open(monitor_log).read(), "the bus monitor")

with Shell(workdir=work) as sh:
    sh.wait(type="load", label="login", phase="finished", timeout=60)

    # ---- store: one store per path, shared by the windows ----
    # The console itself keeps "is_login" in this store (and drops it on its sign-in page), so the
    # test works with keys of its own.
    def probe():
        return {k: v for k, v in (read_json(store_file) or {}).items() if k.startswith("probe")}

    ok, rid = invoke(sh, "login", "plugin:store|load", {"path": "app_data.json"})
    expect(ok, "ok", "load")
    expect(invoke(sh, "login", "plugin:store|set", {"rid": rid, "key": "probe", "value": {"n": [1, "二"]}}),
           ["ok", None], "set")
    expect(invoke(sh, "login", "plugin:store|save", {"rid": rid}), ["ok", None], "save")
    expect(probe(), {"probe": {"n": [1, "二"]}}, "file after save")

    n = sh.mark()
    expect(invoke(sh, "login", "plugin:webview|create_webview_window",
                  {"options": {"label": "main", "url": "/", "width": 1000, "height": 800, "decorations": False,
                               "center": True}}), ["ok", None], "create main")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    expect(invoke(sh, "main", "plugin:store|load", {"path": "app_data.json"}), ["ok", rid], "same store, same id")
    expect(invoke(sh, "main", "plugin:store|get", {"rid": rid, "key": "probe"}), ["ok", [{"n": [1, "二"]}, True]],
           "get in main")

    # Delayed save: no explicit save, the file follows shortly after the last change.
    for i in range(5):
        expect(invoke(sh, "main", "plugin:store|set", {"rid": rid, "key": "probe_count", "value": i}), ["ok", None],
               "set count")
    until(lambda: probe() == {"probe": {"n": [1, "二"]}, "probe_count": 4}, "the delayed save")
    expect(invoke(sh, "login", "plugin:store|delete", {"rid": rid, "key": "probe_count"}), ["ok", True], "delete")

    # Bad input: refused with a clear text, nothing lost.
    for args, fragment in [({"rid": 99999, "key": "probe"}, "unknown resource id 99999"),
                           ({"rid": "x", "key": "probe"}, "expected u64"),
                           ({"rid": rid}, "missing required key key")]:
        got = invoke(sh, "main", "plugin:store|get", args)
        if got[0] != "error" or fragment not in got[1]:
            raise AssertionError(f"get {args}: {got}")
    for path in ("../../escape.json", "/tmp/escape.json"):
        got = invoke(sh, "main", "plugin:store|load", {"path": path})
        if got[0] != "error":
            raise AssertionError(f"load {path}: {got}")
    until(lambda: probe() == {"probe": {"n": [1, "二"]}}, "the store file intact")

    # Pending changes are written at exit even when their delay has not run out.
    ok, late = invoke(sh, "login", "plugin:store|load", {"path": "late.json", "options": {"autoSave": 600000}})
    expect(ok, "ok", "load late.json")
    expect(invoke(sh, "login", "plugin:store|set", {"rid": late, "key": "pending", "value": "yes"}), ["ok", None], "set late")

    n = sh.mark()
    expect(invoke(sh, "login", "plugin:window|close", {"label": "main"}), ["ok", None], "close main")
    sh.wait(since=n, type="window-closed", label="main", timeout=30)

    # ---- fs: the permission set gives `exists` the scope "$APPDATA/*" and nothing else a scope ----
    expect(invoke(sh, "login", "plugin:fs|exists", {"path": "$APPDATA/app_data.json"}), ["ok", True], "exists in scope")
    expect(invoke(sh, "login", "plugin:fs|exists", {"path": store_file}), ["ok", True], "exists, absolute path")
    expect(invoke(sh, "login", "plugin:fs|exists", {"path": "$APPDATA/none.json"}), ["ok", False], "exists, missing")
    for cmd, path in [("exists", "/etc/passwd"), ("exists", "$APPDATA/sub/deeper.json"),
                      ("read_file", "$APPDATA/app_data.json"), ("read_text_file", "$APPDATA/app_data.json"),
                      ("read_dir", "$APPDATA")]:
        got = invoke(sh, "login", "plugin:fs|" + cmd, {"path": path})
        if got[0] != "error" or "forbidden path" not in got[1]:
            raise AssertionError(f"fs {cmd} {path}: {got}")
    expect(invoke(sh, "login", "plugin:fs|exists", {"path": "$APPDATA/../x"})[0], "error", "exists with ..")
    expect(invoke(sh, "login", "plugin:fs|scope-app-index"), ["error", "Command scope-app-index not found"],
           "granted key without a command")

    # ---- os page object ----
    os_object = sh.eval("login", "window.__ZORVIK_OS__ = 1; try { window.__ZORVIK_OS__.platform = 'x' } catch (e) {}"
                                 " return [Object.isFrozen(window.__ZORVIK_OS__), window.__ZORVIK_OS__]")
    expect(os_object[0], True, "os object frozen")
    expect({k: os_object[1][k] for k in ("platform", "os_type", "family", "eol", "exe_extension")},
           {"platform": "linux", "os_type": "linux", "family": "unix", "eol": "\n", "exe_extension": ""}, "os object")
    expect(invoke(sh, "login", "plugin:os|arch"), ["ok", os_object[1]["arch"]], "os arch command")

    # ---- dialog: alert returns at once, confirm is refused by the permission set ----
    expect(sh.eval("login", "return typeof window.alert('hello')"), "undefined", "alert")
    expect(sh.eval("login", "try { await window.confirm('sure?'); return 'answered' } catch (e) { return String(e) }"),
           "Command plugin:dialog|confirm not allowed by ACL", "confirm")

    # ---- notification object ----
    expect(sh.eval("login", "return await Notification.requestPermission()"), "granted", "requestPermission")
    until(lambda: sh.eval("login", "return Notification.permission") == "granted", "permission granted")
    got = invoke(sh, "login", "plugin:notification|notify", {"options": {"title": "更新", "body": "from the command"}})
    if got[0] != "error" or "cannot show the notification" not in got[1]:
        raise AssertionError(f"notify without a notification server: {got}")
    expect(sh.eval("login", "return await new Promise(done => { const n = new Notification('page title', "
                            "{ body: 'from the page' }); n.onerror = () => done('error'); n.onshow = () => done('show'); })"),
           "error", "the page's notification reports the failure")
    until(lambda: open(monitor_log).read().count("member=Notify") >= 2, "two Notify calls on the bus")
    seen = open(monitor_log).read()
    for text in ('string "更新"', 'string "from the command"', 'string "page title"', 'string "from the page"'):
        if text not in seen:
            raise AssertionError(f"{text} not in the Notify calls:\n{seen}")

    # ---- opener ----
    expect(invoke(sh, "login", "plugin:opener|open_url", {"url": "file:///etc/passwd"}),
           ["error", "Not allowed to open url file:///etc/passwd"], "open_url outside the scope")
    sh.eval("login", """
      window.__clicks = [];
      const links = [
        ['same', location.origin + '/elsewhere', '_blank'],
        ['plain', 'https://example.org/plain', ''],
        ['cancelled', 'https://example.org/cancelled', '_blank'],
        ['blank', 'https://example.com/page?x=1', '_blank'],
        ['ctrl', 'https://example.org/ctrl', ''],
        ['mail', 'mailto:ops@example.com', '_blank'],
      ];
      links.forEach(([id, href, target], i) => {
        const a = document.createElement('a');
        a.id = 'zt-' + id; a.href = href; if (target) a.target = target; a.textContent = id;
        a.style.cssText = 'position:fixed;left:10px;top:' + (10 + i * 40) + 'px;width:120px;height:30px;' +
                          'display:block;z-index:2147483647;background:#ddd';
        if (id === 'cancelled') a.addEventListener('click', e => e.preventDefault());
        document.body.appendChild(a);
      });
      // Runs after the opener's listener: records what it decided, then keeps the window where it is.
      window.addEventListener('click', e => {
        const a = e.target.closest && e.target.closest('a[id^="zt-"]');
        if (!a) return;
        window.__clicks.push([a.id.slice(3), e.defaultPrevented]);
        e.preventDefault();
      });
      await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
      return true""")
    geo = sh.cmd("geometry", window="login")

    def click_link(name, ctrl=False):
        box = sh.eval("login", "const r = document.getElementById('zt-%s').getBoundingClientRect();"
                               " return [r.left + r.width / 2, r.top + r.height / 2]" % name)
        count = len(sh.eval("login", "return window.__clicks"))
        xdotool("mousemove", "--sync", int(geo["x"] + box[0]), int(geo["y"] + box[1]))
        if ctrl:
            xdotool("keydown", "ctrl")
        xdotool("click", 1)
        if ctrl:
            xdotool("keyup", "ctrl")
        until(lambda: len(sh.eval("login", "return window.__clicks")) > count, "the click on " + name)
        return sh.eval("login", "return window.__clicks")[-1]

    # Clicks that keep the page's own behaviour: the opener leaves them alone.
    expect(click_link("same"), ["same", False], "same-origin link with target _blank")
    expect(click_link("plain"), ["plain", False], "other-origin link without target")
    expect(click_link("cancelled"), ["cancelled", True], "link cancelled by the page")
    # Clicks handed to the desktop's default handler.
    expect(click_link("blank"), ["blank", True], "other-origin link with target _blank")
    until(lambda: len(read_lines(opened)) >= 1, "the default handler to get the first address")
    expect(read_lines(opened), ["https://example.com/page?x=1"], "addresses opened so far")
    expect(click_link("ctrl", ctrl=True), ["ctrl", True], "Ctrl-click on an other-origin link")
    until(lambda: len(read_lines(opened)) >= 2, "the Ctrl-clicked address")
    expect(click_link("mail"), ["mail", True], "mailto link with target _blank")
    until(lambda: len(read_lines(opened)) >= 3, "the mailto address")
    expect(read_lines(opened), ["https://example.com/page?x=1", "https://example.org/ctrl", "mailto:ops@example.com"],
           "addresses opened")
    expect(sh.eval("login", "return location.pathname"), "/login", "the window stayed on its page")

    expect(sh.stop(), 0, "exit code")
    expect(read_json(os.path.join(data, "late.json")), {"pending": "yes"}, "pending change written at exit")
    expect(probe(), {"probe": {"n": [1, "二"]}}, "store file at exit")
print("ok")
