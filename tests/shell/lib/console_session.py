"""Shared steps of the console's X11 tests: the fixture administration server, configuration texts,
the login flag in app_data.json, and an operator's clicks and typing in the console's pages."""
import base64
import contextlib
import hashlib
import json
import os
import signal
import subprocess
import sys
import urllib.request

REPO = os.environ.get("ZORVIK_REPO_DIR", ".")
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import ShellError, click, stop_process, until  # noqa: E402,F401  (until: used by the tests)


def _start_child(argv, ready):
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    if ready not in line:
        _stop(proc)
        raise ShellError(f"{argv[-1]} did not start: {line!r}")
    return proc, line


def _stop(proc):
    if proc.poll() is None:
        stop_process(proc)


@contextlib.contextmanager
def window_manager():
    """The minimal window manager of console_wm.py on $DISPLAY, for the life of the block."""
    proc, _ = _start_child([sys.executable, os.path.join(REPO, "tests/shell/lib/console_wm.py")],
                           "console-wm ready")
    try:
        yield proc
    finally:
        _stop(proc)


class Fixture:
    def __init__(self, url):
        self.url = url

    def get(self, path):
        with urllib.request.urlopen(self.url + path, timeout=10) as r:
            return json.load(r)

    def state(self):
        return self.get("/__fixture/state")

    def post(self, path, body=None):
        req = urllib.request.Request(self.url + path, data=json.dumps(body or {}).encode(), method="POST")
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.load(r)

    def captcha(self, except_ids=()):
        """(id, answer) of the newest captcha not in `except_ids`."""
        return until(lambda: [c for c in self.state()["captchas"].items() if c[0] not in except_ids][-1:],
                     "a captcha")[0]


@contextlib.contextmanager
def fixture_server(demo=False):
    """The fixture administration server on a free port of 127.0.0.1, stopped by its PID; with
    `demo`, seeded with the demo data (every page in its menus)."""
    script = "demo.mjs" if demo else "server.mjs"
    proc, line = _start_child(["node", os.path.join(REPO, "tests/fixture-server", script)], "listening")
    try:
        yield Fixture(line.split("listening", 1)[1].strip())
    finally:
        _stop(proc)


def config_text(systems, passphrase="qorta"):
    """A system configuration text as a producer makes it: Base64 of salt, IV and the AES-256-CBC
    ciphertext of the JSON list, the key from PBKDF2-HMAC-SHA-256 (100,000 rounds)."""
    salt, iv = os.urandom(16), os.urandom(16)
    key = hashlib.pbkdf2_hmac("sha256", passphrase.encode(), salt, 100000, 32)
    cipher = subprocess.run(["openssl", "enc", "-aes-256-cbc", "-K", key.hex(), "-iv", iv.hex()],
                            input=json.dumps(systems).encode(), capture_output=True, check=True).stdout
    return base64.b64encode(salt + iv + cipher).decode()


def login_flag(sh):
    """The value of "is_login" in the shell's app_data.json, or "absent"."""
    path = os.path.join(sh.home, ".local/share/com.zorvik.app/app_data.json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f).get("is_login", "absent")
    except (FileNotFoundError, ValueError):
        return "absent"


# Typing sets the real field's value and sends the input event an operator's keystrokes would.
# An element is moving while an animation runs on it or an ancestor, or while a transition's
# classes are on them: a transition that has not started yet runs no animation, and until its
# first frame the element stands at its starting place (a page slides in from 5 % to the left, a
# dropdown grows from nothing).
PAGE = """
  const type = (sel, v) => { const el = document.querySelector(sel); if (!el) throw new Error('no ' + sel);
    el.value = v; el.dispatchEvent(new Event('input', { bubbles: true })) };
  const moving = (el) => {
    if (document.getAnimations().some(a => a.playState === 'running' && a.effect && a.effect.target
        && a.effect.target.contains && a.effect.target.contains(el))) return true;
    for (let e = el; e; e = e.parentElement)
      if ([...e.classList].some(c => /-(enter|leave)-(from|active|to)$/.test(c))) return true;
    return false };
"""


def js(sh, window, body, timeout=30.0):
    return sh.eval(window, PAGE + body, timeout=timeout)


def has(sh, window, selector, text=""):
    """Whether the page shows an element (laid out, not display:none) matching selector and text."""
    return js(sh, window, f"""return [...document.querySelectorAll({json.dumps(selector)})]
      .some(e => e.getClientRects().length > 0 && e.textContent.includes({json.dumps(text)}))""")


def _pick(selector, text):
    """The page expression for the last element matching selector whose text contains `text`."""
    return f"""[...document.querySelectorAll({json.dumps(selector)})].filter(e => e.textContent.includes({json.dumps(text)})).pop()"""


def click_middle(sh, window, selector, text="", before=lambda: None):
    """Clicks the middle of the element with the real pointer (xdotool), at its screen position,
    once nothing covers it (the preload screen's strip does while it fades) and no transition moves
    it; `before` runs right before the click. With `text`, the last element matching the selector
    whose text contains it. Returns the spot clicked, in the window."""
    pick = _pick(selector, text)
    last = [None]

    def settled():  # not moving and the same uncovered spot in two polls in a row
        at = js(sh, window, f"""const el = {pick};
          if (!el) return 'not there';
          if (moving(el)) return 'moving';
          const r = el.getBoundingClientRect();
          const cx = r.x + r.width / 2, cy = r.y + r.height / 2;
          if (r.width <= 0) return 'without a box';
          const top = document.elementFromPoint(cx, cy);
          if (!el.contains(top)) return `covered at ${{Math.round(cx)}},${{Math.round(cy)}} by ` + (top ? top.tagName + '.' + top.getAttribute('class') : 'nothing (outside the window)');
          return [cx, cy, r.width, r.height]""")
        same, last[0] = isinstance(at, list) and at == last[0], at
        return at if same else None

    try:
        rect = until(settled, f"{selector} {text} uncovered in {window}")
    except ShellError as e:
        raise ShellError(f"{e}: {last[0]}") from None
    geo = sh.cmd("geometry", window=window)
    before()
    click(geo["x"] + rect[0], geo["y"] + rect[1])
    return rect[:2]


def click_element(sh, window, selector, text="", reloads=False, may_close=False):
    """`click_middle`, then waits until the page has received that click on the element (or inside
    it). A click that reloads the page is proven by the fresh load instead (the page that could
    tell is gone). With `may_close`, a click whose page goes with its window before it could tell
    (a sign-in or sign-out moves to the other window) is proven by the window closing."""
    sel = json.dumps(selector)
    pick = _pick(selector, text)
    marks = []

    def arm():  # a fresh record of the clicks the page receives, and the spot the load counts from
        js(sh, window, f"""window.__zorvikClicks = [];
          if (!window.__zorvikClickProbe) {{ window.__zorvikClickProbe = true;
            document.addEventListener('click', e => {{ const el = window.__zorvikClickPick && window.__zorvikClickPick();
              const r = el && el.getBoundingClientRect();
              e.target.__zorvikAt = `at ${{e.clientX}},${{e.clientY}}; the element then at ${{r ? [r.x, r.y, r.width, r.height].map(Math.round) : 'none'}}`;
              window.__zorvikClicks.push(e.target) }}, true) }}
          window.__zorvikClickPick = () => {pick};
          return true""")
        marks.append(sh.mark())

    def window_closed():
        try:
            sh.wait(since=marks[-1], type="window-closed", label=window, timeout=30)
            return True
        except ShellError:
            return False

    at = click_middle(sh, window, selector, text, arm)
    if reloads:
        sh.wait(since=marks[-1], type="load", label=window, phase="finished", timeout=60)
        return
    try:
        got = js(sh, window, f"""const el = {pick};
          for (let i = 0; i < 100 && !window.__zorvikClicks.length; i++) await new Promise(r => setTimeout(r, 50));
          const t = window.__zorvikClicks[0];
          // The element may have been drawn anew meanwhile: any element the selector and text pick counts.
          const target = t && t.closest({sel});
          const hit = target && target.textContent.includes({json.dumps(text)});
          return t ? (hit || (el && el.contains(t)) ? 'ok' : 'hit ' + t.tagName + '.' + t.getAttribute('class') + ' "' + t.textContent.trim().slice(0, 40) + '" ' + t.__zorvikAt) : 'none'""")
    except ShellError:
        # The eval fails once the window is gone (or while it goes): the close is the answer.
        if may_close and window_closed():
            return
        raise
    if got != "ok":
        raise ShellError(f"click on {selector} {text} at {at[0]},{at[1]} in {window}: {got}")


def import_config(sh, window, text, reloads=True):
    """Pastes a configuration text into the open dialog "系统配置" and clicks its button; a text
    that imports reloads the page."""
    until(lambda: has(sh, window, ".el-dialog textarea"), "the import dialog")
    js(sh, window, f"type('.el-dialog textarea', {json.dumps(text)}); return true")
    click_element(sh, window, ".config-import__ok", reloads=reloads)


def sign_in(sh, window, fixture, username, password, except_ids=()):
    """Fills the sign-in form with the newest captcha's answer (not one of `except_ids`) and clicks
    "登录"; returns the captcha's id."""
    until(lambda: has(sh, window, ".pic-captcha__img"), "the captcha picture")
    cid, answer = fixture.captcha(except_ids)
    js(sh, window, f"""
      type('input[placeholder="请输入用户名"]', {json.dumps(username)});
      type('input[placeholder="请输入密码"]', {json.dumps(password)});
      type('input[placeholder="验证码"]', {json.dumps(answer)});
      return true""")
    # A sign-in that succeeds closes the window; the click's check may find it gone already.
    click_element(sh, window, ".login-page__submit", may_close=True)
    return cid


def sign_in_to_main(sh, fixture, maximise=False):
    """The usual opening of a console test: the window "login" up, the fixture server imported as
    the one system "本地", the administrator signed in, and "main" loaded (filling the screen with
    `maximise`, through its title bar's button)."""
    sh.start_login()
    import_config(sh, "login", config_text([{"systemId": 1, "label": "本地", "value": fixture.url, "type": "prod"}]))
    sign_in(sh, "login", fixture, "admin", "123456")
    sh.wait(type="window-mapped", label="main", timeout=60)
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    if maximise:
        until(lambda: has(sh, "main", ".app-bar__max"), "the console in main")
        click_element(sh, "main", ".app-bar__max")
        until(lambda: sh.cmd("geometry", window="main")["width"] == 1280, "main filling the screen")


def sign_out(sh, window="main"):
    """Signs out through the user menu and confirms."""
    click_element(sh, window, ".user-menu__trigger")
    click_element(sh, window, ".el-dropdown-menu__item", "退出登录")
    until(lambda: has(sh, window, ".el-message-box", "确定退出登录吗"), "the sign-out question")
    click_element(sh, window, ".el-message-box .el-button--primary", may_close=True)


def scroll_to(sh, window, selector, text="", timeout=30.0):
    """Brings the element (as click_element picks it) wholly into the window with the real mouse
    wheel, as an operator scrolls to it: a dialog taller than the window has its footer below the
    window's lower edge, inside the overlay that scrolls. The wheel turns over a spot of the
    element's scrolling ancestor that no inner scroll area covers, one notch at a time, each after
    the previous one has come to rest."""
    pick = _pick(selector, text)
    last = [None]

    def step():
        at = js(sh, window, f"""const el = {pick};
          if (!el) return null;
          if (moving(el)) return 'moving';  // a dropdown growing from nothing holds everything in view
          const scrolls = (e) => {{ const s = getComputedStyle(e);
            return /(auto|scroll)/.test(s.overflowY) && e.scrollHeight > e.clientHeight }};
          let box = el.parentElement;
          while (box && !scrolls(box)) box = box.parentElement;
          box = box || document.scrollingElement;
          const r = el.getBoundingClientRect(), b = box.getBoundingClientRect();
          const top = Math.max(0, b.top), bottom = Math.min(innerHeight, b.bottom);
          if (r.top >= top && r.bottom <= bottom) return 'in view';
          // A spot of the box whose nearest scrolling ancestor is the box itself.
          const left = Math.max(0, b.left), right = Math.min(innerWidth, b.right);
          for (let y = top + 5; y < bottom; y += 20) for (let x = left + 5; x < right; x += 20) {{
            let e = document.elementFromPoint(x, y);
            while (e && e !== box && !scrolls(e)) e = e.parentElement;
            if (e === box) return [x, y, r.bottom > bottom ? 5 : 4, box.scrollTop];
          }}
          return 'no spot'""")
        moved, last[0] = at != last[0], at
        if at is None or isinstance(at, str) or moved:
            return at == "in view"
        geo = sh.cmd("geometry", window=window)
        click(geo["x"] + at[0], geo["y"] + at[1], button=at[2])
        return False

    until(step, f"{selector} {text} scrolled into {window}", timeout=timeout)
