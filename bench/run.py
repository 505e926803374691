#!/usr/bin/env python3
"""Zorvik against the programs an operator could use instead, in one run on one private display:
see bench/README.md. Run by `make bench` (scripts/bench.sh) under tests/shell/lib/with-display.sh."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import programs  # noqa: E402  (puts tests/shell/lib on the path)
import channel  # noqa: E402
import figures  # noqa: E402
import main_layout  # noqa: E402
import report  # noqa: E402
import signin_page  # noqa: E402
from console_server import ConsoleServer  # noqa: E402

REPO = programs.REPO
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "5"))
# Starts of every program before the counted rounds: the page cache holds the engines' libraries
# and the console's files for all of them alike.
WARM_UP = int(os.environ.get("BENCH_WARM_UP", "1"))
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "8"))


def _show(name, figures):
    print(name, json.dumps({k: round(v, 3) if isinstance(v, float) else v for k, v in figures.items()
                            if not isinstance(v, dict)}, ensure_ascii=False), flush=True)


def signin_rounds(shipped, test_shell, peers, server):
    """Round by round, each program in turn (the order turns each round): a first start on the
    sign-in page, under the bench's sizing window manager."""
    results = {}
    wm = signin_page.WindowManager(HERE, signin_page.WIDTH, signin_page.HEIGHT)
    rect = signin_page.rect_on_screen()
    try:
        url = server.url + "/login"
        for _ in range(WARM_UP):
            for p in [shipped, *peers]:
                signin_page.one_run(p, None if isinstance(p, programs.Zorvik) else url, wm, rect, IDLE_SECONDS,
                                    warm_up=True)
        for r in range(ROUNDS):
            order = [shipped, *peers, test_shell]
            order = order[r % len(order):] + order[:r % len(order)]
            for p in order:
                figures = signin_page.one_run(p, None if isinstance(p, programs.Zorvik) else url, wm, rect,
                                              IDLE_SECONDS, phases_only=p is test_shell)
                results.setdefault(p.name, []).append(figures)
                _show(p.name, figures)
    finally:
        wm.close()
    return results


# The painted sign-in page against each peer, round by round (all started in the same round).
PAINTED_GOALS = {"chromium": ("chromium --app", 0.75), "surf": ("surf", 0.5)}


def painted_rows(results):
    rows = []
    for key, what in (("painted", "painted sign-in page"), ("first frame", "first non-blank frame")):
        ours = [r.get(key) for r in results.get("zorvik", [])]
        for peer, (label, bound) in PAINTED_GOALS.items():
            theirs = [r.get(key) for r in results.get(peer, [])]
            rows += figures.ratio_row("sign-in", f"{what}, Zorvik ÷ {label}", ours, theirs,
                                      bound if key == "painted" else None)
    return rows


def main_layout_runs(test_shell, peers, server):
    main = {}
    with main_layout.window_manager():
        main["zorvik"] = main_layout.zorvik(test_shell, IDLE_SECONDS)
        _show("zorvik main layout", main["zorvik"])
        for p in peers:
            main[p.name] = main_layout.peer(p, server, IDLE_SECONDS)
            _show(p.name + " main layout", main[p.name])
    return main


def sizes():
    binary = os.path.join(REPO, "build/zorvik")
    out = {"size": os.path.getsize(binary) / 1e6}
    debug = binary + ".debug"
    if os.path.exists(debug):
        out["debug size"] = os.path.getsize(debug) / 1e6
    return out


def main():
    build = os.environ.get("ZORVIK_BUILD_DIR", os.path.join(REPO, "build/cmake"))
    shipped = programs.Zorvik(os.path.join(REPO, "build/zorvik"), "zorvik")
    test_shell = programs.Zorvik(os.path.join(build, "src/zorvik-test-shell"), "zorvik (test shell)")
    peers = [programs.Surf(), programs.Chromium()]
    with ConsoleServer(os.path.join(REPO, "dist")) as server:
        results = signin_rounds(shipped, test_shell, peers, server)
        main = main_layout_runs(test_shell, peers, server)
    size = sizes()
    signin = {name: report.figure(results, main, size, name, "private dirty") for name in ("zorvik", "chromium", "surf")}
    figures.append(painted_rows(results) +
                   figures.memory_rows(signin["zorvik"], signin["chromium"], signin["surf"]) +
                   channel.figures(main.get("zorvik", {})))
    print()
    print(report.table(results, main, size))
    print()
    print(report.details(results, main))
    if "debug size" in size:
        print(f"build/zorvik.debug: {size['debug size']:.1f} MB (debug information beside the stripped executable)")


if __name__ == "__main__":
    main()
