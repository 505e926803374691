#!/usr/bin/env python3
# The test shell starts, opens its first window centred, and that window shows the console's index
# page from the embedded table: the screenshot is not blank, and the page talks to the shell
# through the channel.
import os, sys, time
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, png_colours, check

with Shell() as sh:
    created = sh.wait(type="window-created", timeout=30)
    label = created["label"]
    mapped = sh.wait(type="window-mapped", label=label, timeout=30)
    sh.wait(type="load", label=label, phase="finished", timeout=30)
    sh.wait(type="ready", timeout=30)

    # Centred on the 1280x800 screen.
    check(mapped["width"] > 0 and mapped["height"] > 0, mapped)
    check(abs(mapped["x"] - (1280 - mapped["width"]) // 2) <= 1, mapped)
    check(abs(mapped["y"] - (800 - mapped["height"]) // 2) <= 1, mapped)

    page = sh.eval(label, """
        const r = await fetch('/index.html');
        return {
          origin: location.origin, protocol: location.protocol,
          module: (document.querySelector('script[type=module]') || {}).src || null,
          type: r.headers.get('content-type'), secure: window.isSecureContext,
          metadata: window.__ZORVIK__.metadata,
          osObject: typeof window.__ZORVIK_OS__,
          frozen: Object.isFrozen(window.__ZORVIK__),
        };""")
    check(page["protocol"] == "zorvik:", page)
    check(page["module"] and "/static/js/" in page["module"], page)
    check(page["type"] == "text/html", page)
    # The bridge comes first and is frozen; the services' page scripts follow it (the os service's object).
    check(page["frozen"] is True and page["osObject"] == "object", page)
    check(page["metadata"] == {"currentWindow": {"label": label},
                                "currentWebview": {"windowLabel": label, "label": label}}, page)

    # A call from the page through the channel, answered by the shell.
    answer = sh.eval(label, """
        const got = [];
        const id = window.__ZORVIK__.transformCallback((m) => got.push(m));
        const eventId = await window.__ZORVIK__.invoke('plugin:event|listen',
            {event: 'page-check', target: {kind: 'Any'}, handler: id});
        await window.__ZORVIK__.invoke('plugin:event|emit', {event: 'page-check', payload: {n: 1}});
        for (let i = 0; i < 100 && got.length === 0; i++) await new Promise((r) => setTimeout(r, 20));
        return {eventId, got};""")
    check(answer["got"] == [{"event": "page-check", "id": answer["eventId"], "payload": {"n": 1}}], answer)

    # The page paints a little after its load event: look again until it shows, within a deadline.
    shot = os.path.join(sh.dir, "window.png")
    deadline = time.monotonic() + 20
    while True:
        sh.cmd("screenshot", path=shot, window=label)
        colours = png_colours(shot)
        if colours > 8:
            break
        check(time.monotonic() < deadline, f"the window stayed blank ({colours} colours)")
        time.sleep(0.2)

    check(sh.stop() == 0, 'sh.stop() == 0')
print("ok")
