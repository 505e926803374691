#!/usr/bin/env python3
# Reloading or navigating a page while its entry module awaits shell calls and fetches must leave
# a page that answers: many times over, by reload and by navigation to another route.
import os, sys
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, check

ROUNDS = int(os.environ.get("ZORVIK_RELOAD_ROUNDS", "16"))

# A module whose top level never finishes: it keeps a fetch of a large asset in flight at its top
# level and shell calls beside it, so every reload lands while a module's top-level await is pending.
BUSY = """
window.__zorvikRound = 1;
const big = [...document.querySelectorAll('script[type=module]')].map((s) => s.src)[0];
const s = document.createElement('script');
s.type = 'module';
s.textContent = `
  let n = 0;
  (async () => { while (true) await window.__ZORVIK__.invoke('plugin:event|emit', {event: 'spin', payload: n++}); })();
  while (true) await fetch(${JSON.stringify(big)}).then((r) => r.arrayBuffer()).catch(() => null);`;
document.head.appendChild(s);
await new Promise((r) => setTimeout(r, 30 + Math.random() * 60));
setTimeout(() => { %s }, 50);  // after this script's answer is back
return null;
"""

with Shell() as sh:
    label = sh.wait(type="window-created", timeout=30)["label"]
    sh.wait(type="load", label=label, phase="finished", timeout=30)
    for i in range(ROUNDS):
        n = sh.mark()
        how = "location.reload()" if i % 2 == 0 else f"location.href = '/route-{i}'"
        sh.eval(label, BUSY % how, timeout=20)
        sh.wait(since=n, type="load", label=label, phase="finished", timeout=20)
        # A new document, and it answers scripts and shell calls.
        got = sh.eval(label, """
            await window.__ZORVIK__.invoke('plugin:event|emit', {event: 'alive'});
            return window.__zorvikRound === undefined;""", timeout=15)
        check(got is True, f"round {i}: the old document is still there")
    check(sh.stop() == 0, 'sh.stop() == 0')
print("ok")
