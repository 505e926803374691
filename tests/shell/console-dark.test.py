#!/usr/bin/env python3
# The top bar's dark switch in the real shell, clicked twice with the real pointer after a sign-in:
# the program keeps running, the page turns dark and then light again (class, stored choice and
# the pixels on the screen), and the engine's page process is never lost on the way.
import os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, png_pixels, check
from console_session import until, fixture_server, has, js, sign_in_to_main, click_middle

SWITCH = ".cl-theme .cl-comm__icon:nth-child(2)"


def click_switch(sh):
    """Clicks the middle of the dark switch where nothing covers it (its icon is swapped by the
    click, so the usual click check, which looks for the clicked element, cannot serve here)."""
    click_middle(sh, "main", SWITCH)


def page_brightness(sh):
    """Mean brightness (0-255) of the page's working area below the top bar, from the screen."""
    path = os.path.join(sh.dir, "dark.png")
    sh.cmd("screenshot", path=path, window="main")
    width, height, channels, rows = png_pixels(path)
    spots = [rows[y][x * channels:x * channels + 3] for y in range(height // 3, height - 20, 16)
             for x in range(width // 3, width - 20, 16)]
    return sum(sum(p) / 3 for p in spots) / len(spots)


def mode(sh):
    return js(sh, "main", """return { dark: document.documentElement.classList.contains('dark'),
      stored: localStorage.getItem('vueuse-color-scheme') }""")


with fixture_server() as fx, Shell() as sh:
    sign_in_to_main(sh, fx)
    until(lambda: has(sh, "main", SWITCH), "the dark switch in the top bar")
    until(lambda: not has(sh, "main", ".preload"), "the start screen gone")
    check(mode(sh)["dark"] is False, mode(sh))
    light = page_brightness(sh)
    n = sh.mark()

    click_switch(sh)
    until(lambda: mode(sh) == {"dark": True, "stored": "dark"}, "the page dark after the first click")
    dark = until(lambda: (lambda b: b if b < light - 60 else None)(page_brightness(sh)), "a dark page on the screen")

    click_switch(sh)
    until(lambda: mode(sh)["dark"] is False, "the page light after the second click")
    until(lambda: page_brightness(sh) > light - 10, "a light page on the screen again")

    check(sh.proc.poll() is None, "the program ended")
    lost = [l for l in sh.lines()[n:] if '"web-process-terminated"' in l]
    check(not lost, lost)
    print(f"ok: the dark switch goes dark and back to light (brightness {light:.0f} -> {dark:.0f} -> light)")
