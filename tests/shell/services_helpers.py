"""Helpers of the services' X11 tests: page calls through the channel, and polling checks."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import until  # noqa: E402,F401  (used by the tests)


def invoke(sh, window, cmd, args=None):
    """The page's answer to one shell command: ["ok", value] or ["error", text]."""
    call = json.dumps(cmd) + ("" if args is None else ", " + json.dumps(args))
    return sh.eval(window, "try { return ['ok', await window.__ZORVIK__.invoke(%s)] } "
                           "catch (e) { return ['error', String(e)] }" % call)


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}: expected {want!r}, got {got!r}")
