#!/usr/bin/env python3
# The start window follows the login flag in app_data.json: "login" (320x600, fixed size, no
# frame) without it, "main" (1000x800, resizable, no frame) with it, whatever its value. The finer
# cases of the flag (letter case, spaces, arrays) are unit tests of the start-up step.
import json, os, re, subprocess, sys, tempfile, threading, time, shutil
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, EVENT, check


def x_properties(pid, width, height, found, timeout=30.0):
    """Records the Motif and size hints of the process's X window of width x height as soon as it
    appears: without a token the console soon replaces "main" by "login" on its own."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and "props" not in found:
        ids = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True, text=True).stdout.split()
        for wid in ids:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout
            if f"WIDTH={width}\n" in geo and f"HEIGHT={height}\n" in geo:
                props = subprocess.run(["xprop", "-id", wid, "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS"],
                                       capture_output=True, text=True)
                if props.returncode == 0:
                    found["props"] = props.stdout
                    return
        time.sleep(0.05)


def start_with(content, label, width, height, resizable):
    data = tempfile.mkdtemp(prefix="zorvik-data.")
    try:
        if content is not None:
            os.makedirs(os.path.join(data, "com.zorvik.app"))
            with open(os.path.join(data, "com.zorvik.app", "app_data.json"), "w") as f:
                f.write(content)
        with Shell(env={"XDG_DATA_HOME": data}) as sh:
            found = {}
            watcher = threading.Thread(target=x_properties, args=(sh.pid, width, height, found))
            watcher.start()
            ev = sh.wait(type="window-mapped", timeout=60)
            check(ev["label"] == label and (ev["width"], ev["height"]) == (width, height), (content, ev))

            # No frame (Motif hints: the decorations flag (2) set and no decorations), and the size
            # hints that make it fixed or not.
            watcher.join()
            props = found.get("props")
            check(props, f"no X window of {width}x{height}")
            motif = next(l for l in props.splitlines() if l.startswith("_MOTIF_WM_HINTS"))
            nums = [int(n, 0) for n in re.findall(r"0x[0-9a-f]+|\d+", motif.split("=", 1)[1])]
            check(nums[0] & 2 and nums[2] == 0, f"the window has a frame: {props}")
            fixed = f"minimum size: {width} by {height}" in props and f"maximum size: {width} by {height}" in props
            check(fixed == (not resizable), f"fixed size {fixed}, resizable wanted {resizable}: {props}")

            # Exactly one window exists when the start-up step is done. (The console may later
            # switch windows by itself, e.g. from "main" to "login" without a token.)
            sh.wait(type="ready", timeout=60)
            created = []
            for line in sh.lines():
                if not line.startswith(EVENT):
                    continue
                e = json.loads(line[len(EVENT):])
                if e["type"] == "ready":
                    break
                if e["type"] == "window-created":
                    created.append(e["label"])
            check(created == [label], created)

            # Inner size in CSS pixels as the page sees it (the login page stays).
            if label == "login":
                inner = sh.eval(label, "return [window.innerWidth, window.innerHeight]")
                check(inner == [width, height], inner)

            # Centred on the screen: allow a few pixels for rounding.
            sw, sh_ = map(int, subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                              text=True).stdout.split())
            check(abs(ev["x"] - (sw - width) // 2) <= 4 and abs(ev["y"] - (sh_ - height) // 2) <= 4, (ev, sw, sh_))
        print(f"ok: store {content!r} opens {label}")
    finally:
        shutil.rmtree(data, ignore_errors=True)


start_with(None, "login", 320, 600, False)
start_with('{"is_login": true}', "main", 1000, 800, True)
start_with('{"is_login": false}', "main", 1000, 800, True)
start_with('{"is_login": tr', "login", 320, 600, False)
