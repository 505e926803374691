"""Awaited calls through the channel from one page of the test shell: one after another, and with
100 in flight at every moment. The page's own clock times them; the shell answers `greet`, a
command that does no work of its own, so the figure is the cost of the channel itself."""
import json

CHANNEL_JS = """
const invoke = window.__ZORVIK__.invoke;
const calls = %(calls)d, inFlight = %(in_flight)d;
const one = () => invoke('greet', { name: 'bench' });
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


def measure(shell, window="login", calls=5000, in_flight=100):
    """{"calls/s sequential", "calls/s 100 in flight"} measured in `window` of a running test shell."""
    got = shell.eval(window, CHANNEL_JS % {"calls": calls, "in_flight": in_flight}, timeout=120)
    return {"calls/s sequential": got["sequential"], "calls/s 100 in flight": got["parallel"]}


if __name__ == "__main__":  # by hand: python3 bench/channel.py (with ZORVIK_TEST_BIN and a display)
    import os
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests/shell/lib"))
    from zshell import Shell
    with Shell() as sh:
        sh.start_login()
        print(json.dumps(measure(sh)))
