#!/usr/bin/env python3
# A main-button press on an element marked data-zorvik-drag-region moves the window with the
# pointer; the same gesture elsewhere on the page, or under data-zorvik-no-drag, does not.
import os, sys
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, xdotool, check

SETUP = """
document.querySelectorAll('[data-test-drag]').forEach((e) => e.remove());
const bar = document.createElement('div');
bar.setAttribute('data-zorvik-drag-region', '');
bar.setAttribute('data-test-drag', '');
bar.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:120px;z-index:2147483647;background:#c33';
const button = document.createElement('div');
button.setAttribute('data-zorvik-no-drag', '');
button.style.cssText = 'position:absolute;right:0;top:0;width:60px;height:60px;background:#33c';
bar.appendChild(button);
const rest = document.createElement('div');
rest.setAttribute('data-test-drag', '');
rest.style.cssText = 'position:fixed;left:0;top:120px;width:100%;height:200px;z-index:2147483647;background:#3c3';
document.body.append(bar, rest);
const tell = (e) => console.log('press ' + (e.target === bar ? 'bar' : e.target === button ? 'button' : 'rest'));
bar.addEventListener('mousedown', tell);
rest.addEventListener('mousedown', tell);
return null;
"""

def gesture(sh, label, x, y, where, dx=100, dy=80):
    """Press at (x, y), wait until the page saw the press, move by (dx, dy), release."""
    n = sh.mark()
    xdotool("mousemove", "--sync", x, y)
    xdotool("mousedown", 1)
    sh.wait(since=n, type="console", label=label, text=f"press {where}", timeout=15)
    for i in range(1, 11):
        xdotool("mousemove", x + dx * i // 10, y + dy * i // 10)
    xdotool("mouseup", 1)
    # The release has been handled once the page answers again.
    sh.eval(label, "return null")
    return sh.cmd("geometry", window=label)

with Shell() as sh:
    label = sh.wait(type="window-created", timeout=30)["label"]
    sh.wait(type="load", label=label, phase="finished", timeout=30)
    sh.eval(label, SETUP)
    start = sh.cmd("geometry", window=label)

    moved = gesture(sh, label, start["x"] + 40, start["y"] + 40, "bar")
    check((moved["x"] - start["x"], moved["y"] - start["y"]) == (100, 80), (start, moved))

    still = gesture(sh, label, moved["x"] + 40, moved["y"] + 200, "rest")
    check((still["x"], still["y"]) == (moved["x"], moved["y"]), (moved, still))

    still = gesture(sh, label, moved["x"] + moved["width"] - 30, moved["y"] + 30, "button")
    check((still["x"], still["y"]) == (moved["x"], moved["y"]), (moved, still))
    check(sh.stop() == 0, 'sh.stop() == 0')
print("ok")
