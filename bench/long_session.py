#!/usr/bin/env python3
"""A long session in the test shell: after a sign-in against the fixture administration server,
`LONG_VISITS` (default 300) page visits through the console's own router, round the pages the
demo data's menus hold (every page), with the web process's private dirty memory sampled every 25 visits. Prints the curve
and appends its growth over the last two thirds of the visits to build/bench/figures.jsonl (no
goal: a curve that levels off grows little there; a leak keeps climbing).

Run on a display: tests/shell/lib/with-display.sh python3 bench/long_session.py"""
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
os.environ.setdefault("ZORVIK_REPO_DIR", REPO)
os.environ.setdefault("ZORVIK_TEST_BIN", os.path.join(REPO, "build/cmake/src/zorvik-test-shell"))

import figures  # noqa: E402
import procs  # noqa: E402
from console_session import config_text, fixture_server, has, import_config, js, sign_in, until  # noqa: E402
from zshell import Shell  # noqa: E402

VISITS = int(os.environ.get("LONG_VISITS", "300"))
EVERY = 25
ROUTER = "document.querySelector('#app').__vue_app__.config.globalProperties.$router"

# One visit: push the route and wait until the router has settled on it and two frames are drawn.
VISIT_JS = ROUTER + """;
await router.push(%s);
await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
await new Promise((r) => setTimeout(r, 150));
return router.currentRoute.value.fullPath"""


def web_process_dirty(root):
    pids = [p for p in procs.tree(root) if "WebProces" in open(f"/proc/{p}/comm").read()]
    return procs.memory(pids)[0]["private dirty"]


def main():
    curve = []
    with fixture_server(demo=True) as fx, Shell() as sh:
        sh.start_login()
        import_config(sh, "login", config_text([{"systemId": 1, "label": "本地", "value": fx.url, "type": "prod"}]))
        sign_in(sh, "login", fx, "admin", "123456")
        sh.wait(type="load", label="main", phase="finished", timeout=120)
        until(lambda: has(sh, "main", ".b-menu", "系统管理"), "the server's menus", timeout=120)
        # The pages of the server's menus (the router adds each one when it is first visited).
        paths = js(sh, "main", """const pages = [];
          const walk = (list) => (list || []).forEach((m) => { if (m.type === 1 && m.path) pages.push(m.path); walk(m.children) });
          walk(JSON.parse(localStorage.getItem('base.menuGroup') || '[]'));
          return [...new Set(pages)].sort()""")
        print(f"{len(paths)} pages: {', '.join(paths)}", flush=True)
        start = time.monotonic()
        for i in range(VISITS + 1):
            if i % EVERY == 0 or i == VISITS:
                curve.append((i, web_process_dirty(sh.pid)))
                print(f"visit {i:4d}: web process private dirty {curve[-1][1]:.0f} MiB", flush=True)
            if i < VISITS:
                js(sh, "main", "const router = " + VISIT_JS % json.dumps(paths[i % len(paths)]), timeout=60)
        print(f"{VISITS} visits in {time.monotonic() - start:.0f} s")
    third = next(m for i, m in curve if i >= VISITS // 3)
    growth = curve[-1][1] - third
    figures.append([{"area": "long session", "figure": f"web process growth, visits {VISITS // 3}..{VISITS} (MiB)",
                     "value": round(growth, 1), "goal": "—", "met": None}])
    print(f"growth over visits {VISITS // 3}..{VISITS}: {growth:+.0f} MiB")


if __name__ == "__main__":
    main()
