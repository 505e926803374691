"""Helpers of the services' X11 tests: page calls through the channel, and polling checks."""
import json
import time


def invoke(sh, window, cmd, args=None):
    """The page's answer to one shell command: ["ok", value] or ["error", text]."""
    call = json.dumps(cmd) + ("" if args is None else ", " + json.dumps(args))
    return sh.eval(window, "try { return ['ok', await window.__ZORVIK__.invoke(%s)] } "
                           "catch (e) { return ['error', String(e)] }" % call)


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}: expected {want!r}, got {got!r}")


def until(predicate, what, timeout=20.0):
    """Polls `predicate` until it holds; fails after `timeout` seconds."""
    end = time.time() + timeout
    while time.time() < end:
        if predicate():
            return
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")
