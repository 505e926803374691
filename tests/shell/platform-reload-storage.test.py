#!/usr/bin/env python3
# A value a page stores right before it reloads or navigates is there in the next document: the
# shell loads every later document in a fresh web process and ends the old one, but only once the
# old document's storage writes have reached the storage process.
import os, sys
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, check

ROUNDS = int(os.environ.get("ZORVIK_RELOAD_ROUNDS", "8"))

with Shell() as sh:
    label = sh.wait(type="window-created", timeout=60)["label"]
    sh.wait(type="load", label=label, phase="finished", timeout=60)
    for i in range(ROUNDS):
        n = sh.mark()
        how = "location.reload()" if i % 2 == 0 else f"location.href = '/route-{i}'"
        # Several keys and a large one, as a page keeps them, then at once away.
        sh.eval(label, f"""
            localStorage.setItem('round', '{i}');
            localStorage.setItem('big', 'x'.repeat(200000) + '{i}');
            setTimeout(async () => {{
              const key = await crypto.subtle.importKey('raw', new TextEncoder().encode('k'), 'PBKDF2', false, ['deriveBits']);
              await crypto.subtle.deriveBits({{ name: 'PBKDF2', hash: 'SHA-256', salt: new Uint8Array(16), iterations: 100000 }}, key, 256);
              localStorage.setItem('last', '{i}'); {how} }}, 0);
            return null""", timeout=60)
        sh.wait(since=n, type="load", label=label, phase="finished", timeout=60)
        got = sh.eval(label, timeout=60, js="return [localStorage.getItem('round'), (localStorage.getItem('big') || '').slice(200000), localStorage.getItem('last')]")
        check(got == [str(i)] * 3, f"round {i} ({how}): the stored values read {got}")
    check(sh.stop() == 0, "the shell's exit code")
    print(f"ok: {ROUNDS} reloads and navigations kept what the page stored right before them")
