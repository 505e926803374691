"""Awaited calls through the channel, one after another and with 100 in flight at every moment,
timed by the page's own clock: from a page of the test shell (the shell answers `greet`, a command
that does no work of its own), and through a bare engine web view whose message handler answers
every message at once with what it got (`bare_channel_probe`: no shell, no checks). Zorvik ÷ bare
is the cost per call the shell adds to the engine's own message path."""
import glob
import json
import os
import statistics
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# `one()` is defined before this body: one awaited round trip.
LOOP_JS = """
const calls = %(calls)d, inFlight = %(in_flight)d;
for (let i = 0; i < 300; i++) await one();  // warm up both sides
let t = performance.now();
for (let i = 0; i < calls; i++) await one();
const sequential = calls / ((performance.now() - t) / 1000);
t = performance.now();
let left = calls * 4;
const worker = async () => { while (left-- > 0) await one(); };
await Promise.all(Array.from({ length: inFlight }, worker));
const parallel = (calls * 4) / ((performance.now() - t) / 1000);
return { sequential, parallel };
"""
SHELL_ONE = "const invoke = window.__ZORVIK__.invoke; const one = () => invoke('greet', { name: 'bench' });\n"
# The same message the shell's bridge posts for that call (a 43-character window token, the
# command, its arguments); the bare handler sends it back.
BARE_ONE = ("const text = JSON.stringify({ token: 'x'.repeat(43), cmd: 'greet', args: { name: 'bench' } });\n"
            "const one = () => window.send(text).then((r) => JSON.parse(r));\n")
GOAL = 1.15


def _script(one, calls, in_flight):
    return one + LOOP_JS % {"calls": calls, "in_flight": in_flight}


def measure(shell, window="login", calls=5000, in_flight=100):
    """{"calls/s sequential", "calls/s 100 in flight"} measured in `window` of a running test shell."""
    got = shell.eval(window, _script(SHELL_ONE, calls, in_flight), timeout=120)
    return {"calls/s sequential": got["sequential"], "calls/s 100 in flight": got["parallel"]}


def _gpu():
    return any(os.access(p, os.R_OK | os.W_OK) for p in glob.glob("/dev/dri/renderD*"))


def measure_bare(calls=5000, in_flight=100, build=None):
    """The same figures through a bare engine web view on $DISPLAY, drawing as the shell does."""
    build = build or os.environ.get("ZORVIK_BUILD_DIR", os.path.join(REPO, "build/cmake"))
    env = dict(os.environ)
    if not _gpu():
        env["BARE_ACCELERATION"] = "never"
    out = subprocess.run([os.path.join(build, "platform/bare_channel_probe"), _script(BARE_ONE, calls, in_flight)],
                         capture_output=True, text=True, env=env, timeout=180, check=True)
    got = json.loads(out.stdout.strip().splitlines()[-1])
    return {"calls/s sequential": got["sequential"], "calls/s 100 in flight": got["parallel"]}


ROUNDS = int(os.environ.get("BENCH_CHANNEL_ROUNDS", "7"))


def compare(shell, rounds=ROUNDS, window="login"):
    """Shell and bare engine in pairs, `rounds` times after one warm-up pair, each side first in
    every other round. Per figure: the medians of both sides and the median of the rounds' ratios
    of the cost per call (Zorvik ÷ bare: above 1 is what the shell adds), with their spread."""
    measure_bare(calls=1000)
    measure(shell, window, calls=1000)
    runs = {"zorvik": [], "bare": []}
    for r in range(rounds):
        sides = [("bare", measure_bare), ("zorvik", lambda: measure(shell, window))]
        for name, run in (sides if r % 2 == 0 else sides[::-1]):
            runs[name].append(run())
    out = {}
    for key in ("calls/s sequential", "calls/s 100 in flight"):
        z = [r[key] for r in runs["zorvik"]]
        b = [r[key] for r in runs["bare"]]
        # Cost per call is 1 / (calls/s): Zorvik's cost ÷ bare's = bare's rate ÷ Zorvik's, per round.
        ratios = [bi / zi for bi, zi in zip(b, z)]
        out[key], out["bare " + key] = statistics.median(z), statistics.median(b)
        out["ratio " + key] = statistics.median(ratios)
        out["spread ratio " + key] = {"min": round(min(ratios), 3), "max": round(max(ratios), 3), "n": len(ratios)}
    return out


def figures(got):
    """The channel's lines for build/bench/figures.jsonl."""
    rows = []
    for key, what in (("calls/s sequential", "one after another"), ("calls/s 100 in flight", "100 in flight")):
        ratio = got.get("ratio " + key)
        if ratio is not None:
            rows.append({"area": "channel", "figure": f"awaited call, {what}, Zorvik ÷ bare engine",
                         "value": round(ratio, 3), "goal": f"≤ {GOAL:.2f}", "met": ratio <= GOAL,
                         "spread": got.get("spread ratio " + key)})
    return rows


if __name__ == "__main__":  # by hand: python3 bench/channel.py (with ZORVIK_TEST_BIN and a display)
    import sys
    sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
    from zshell import Shell
    with Shell() as sh:
        sh.start_login()
        print(json.dumps(compare(sh)))
