#!/usr/bin/env python3
# The console's title bar in the real shell, clicked with the real pointer: in "login" only the
# close icon shows and it hides the window; in "main" minimise iconifies, maximise fills the screen
# and restores, close hides. The login flag in app_data.json follows the window switch: true once
# "main" takes over after a sign-in, gone when an expired sign-in sends "main" back to "login".
# A minimal window manager runs so that minimise and maximise have something to act on.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, window_manager, fixture_server, config_text, login_flag, has,
                             click_element, import_config, sign_in, js)

def state(sh, label):
    """Whether the shell holds the window minimised and maximised."""
    return js(sh, label, f"""const z = window.__ZORVIK__, l = {json.dumps(label)};
      return {{ min: await z.invoke('plugin:window|is_minimized', {{ label: l }}),
               max: await z.invoke('plugin:window|is_maximized', {{ label: l }}) }}""")

with window_manager(), fixture_server() as fx, Shell() as sh:
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    sh.wait(type="tray", timeout=60)  # with no tray icon shown, hiding the last window would end the program

    # "login": only the close icon; it hides the window, which the shell keeps.
    until(lambda: has(sh, "login", ".app-bar__close"), "the title bar of login")
    check(not has(sh, "login", ".app-bar__min") and not has(sh, "login", ".app-bar__max"), "minimise or maximise shown in login")
    click_element(sh, "login", ".app-bar__close")
    until(lambda: sh.cmd("geometry", window="login")["visible"] is False, "login hidden by its close icon")
    check(sh.cmd("windows") == ["login"], sh.cmd("windows"))
    js(sh, "login", "await window.__ZORVIK__.invoke('plugin:window|show', { label: 'login' }); return true")
    until(lambda: sh.cmd("geometry", window="login")["visible"] is True, "login shown again")

    # Sign in; "main" takes over and the flag is set.
    system = {"systemId": 1, "label": "本地", "value": fx.url, "type": "prod"}
    import_config(sh, "login", config_text([system]))
    sign_in(sh, "login", fx, "admin", "123456")
    main = sh.wait(type="window-mapped", label="main", timeout=60)
    until(lambda: sh.cmd("windows") == ["main"], "only the window main")
    until(lambda: login_flag(sh) is True, "is_login true in app_data.json")
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".app-bar__max"), "the title bar of main")
    check(has(sh, "main", ".app-bar__left", "平台: 本地"), "system label missing from the title bar")
    before = sh.cmd("geometry", window="main")
    check((before["width"], before["height"]) == (1000, 800), before)

    # Maximise fills the 1280x800 screen; a second click restores the size.
    click_element(sh, "main", ".app-bar__max")
    until(lambda: state(sh, "main")["max"] is True, "main maximised")
    until(lambda: (lambda g: (g["width"], g["height"]) == (1280, 800))(sh.cmd("geometry", window="main")),
          "main filling the screen")
    click_element(sh, "main", ".app-bar__max")
    until(lambda: state(sh, "main")["max"] is False, "main restored")
    until(lambda: (lambda g: (g["width"], g["height"]) == (1000, 800))(sh.cmd("geometry", window="main")),
          "main back to 1000x800")

    # Minimise iconifies it (unmapped by the window manager); the page brings it back.
    click_element(sh, "main", ".app-bar__min")
    until(lambda: state(sh, "main")["min"] is True, "main minimised")
    js(sh, "main", "await window.__ZORVIK__.invoke('plugin:window|unminimize', { label: 'main' }); return true")
    until(lambda: state(sh, "main")["min"] is False, "main restored from the minimised state")

    # Close hides "main"; the program keeps it.
    click_element(sh, "main", ".app-bar__close")
    until(lambda: sh.cmd("geometry", window="main")["visible"] is False, "main hidden by its close icon")
    check(sh.cmd("windows") == ["main"], sh.cmd("windows"))
    check(login_flag(sh) is True, "hiding main changed the login flag")
    js(sh, "main", "await window.__ZORVIK__.invoke('plugin:window|show', { label: 'main' }); return true")
    until(lambda: sh.cmd("geometry", window="main")["visible"] is True, "main shown again")

    # The sign-in expires on the server: the next start of "main" is sent to "/login", which opens
    # "login", closes "main" and drops the flag.
    fx.post("/__fixture/reset")
    n = sh.mark()
    js(sh, "main", "setTimeout(() => location.reload(), 0); return true")
    sh.wait(since=n, type="window-mapped", label="login", timeout=60)
    until(lambda: sh.cmd("windows") == ["login"], "only the window login")
    until(lambda: login_flag(sh) == "absent", "is_login gone from app_data.json")
    print("ok: title bar hides, minimises and maximises; the login flag follows the window switch")
