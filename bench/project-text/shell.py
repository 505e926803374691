#!/usr/bin/env python3
# The project text page at scale inside the real shell (WebKit) on a virtual display: signs in
# against the fixture server, opens the project list, then times "详情" to the drawn table of
# 2,000 texts in twelve languages and typing into one box, with the same in-page probes as the
# Chromium benchmark. Prints figures and a BENCH_JSON line; never pass/fail.
#
#   ZORVIK_TEST_BIN=build/cmake/src/zorvik-test-shell tests/shell/lib/with-display.sh \
#     python3 bench/project-text/shell.py [texts]
import json, os, subprocess, sys
REPO = os.environ.setdefault("ZORVIK_REPO_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import Shell
from console_session import until, fixture_server, config_text, import_config, sign_in, has, js

TEXTS = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
KEYS = 30

setup = json.loads(subprocess.run(["node", os.path.join(REPO, "bench/project-text/setup.mjs"), str(TEXTS)],
                                  capture_output=True, check=True, text=True).stdout)
source = open(os.path.join(REPO, "bench/project-text/probes.mjs"), encoding="utf-8").read()
PROBES = source[source.index("export async function tableDrawnProbe"):].replace("export ", "")


def probe(sh, call, timeout):
    return js(sh, "main", PROBES + "\nreturn await " + call, timeout=timeout)


def web_process_rss_kib(root_pid):
    """Resident memory of the web content processes below the shell, in KiB."""
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/children") as f:
                    todo += [int(c) for c in f.read().split()]
            except OSError:
                pass
        try:
            with open(f"/proc/{pid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue
        if "WebProcess" in status.get("Name", "") or "WebKitWebProces" in status.get("Name", ""):
            total += int(status.get("VmRSS", "0 kB").split()[0])
    return total


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(p / 100 * len(s)))]


with fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", setup["switches"])
    fx.post("/__fixture/records", setup["records"])
    sh.wait(type="window-mapped", label="login", timeout=120)
    sh.wait(type="load", label="login", phase="finished", timeout=120)
    import_config(sh, "login", config_text([{"systemId": 1, "label": "本地", "value": fx.url, "type": "prod"}]))
    sign_in(sh, "login", fx, "admin", "123456")
    sh.wait(type="load", label="main", phase="finished", timeout=120)
    until(lambda: has(sh, "main", ".app-bar__left"), "the main window", timeout=120)

    # Every language chosen, then the project list opened inside the console.
    stored = json.dumps(json.dumps(setup["storage"]["__language__"]))
    js(sh, "main", f"localStorage.setItem('__language__', {stored}); "
       f"document.querySelector('#app').__vue_app__.config.globalProperties.$router.push({json.dumps(setup['path'])}); return true")
    until(lambda: has(sh, "main", ".cl-crud .el-table__row", "官网"), "the project list", timeout=120)

    drawn = probe(sh, f"tableDrawnProbe({json.dumps({'rows': TEXTS})})", timeout=900)
    probed = probe(sh, f"typingProbe({json.dumps({'keys': KEYS, 'code': 'jaJP'})})", timeout=300)
    typed = probed["times"]
    rss = web_process_rss_kib(sh.pid)

    median = percentile(typed, 50)
    print(f"project text page, {TEXTS} texts x {setup['languages']} languages (the shell, WebKit)")
    print(f"  navigation to drawn table   {drawn['ms']:.0f} ms  ({drawn['rowsDrawn']} rows, {drawn['boxes']} text boxes drawn; "
          f"boxes sized by {'the engine' if drawn['sizesItself'] else 'the page'})")
    print(f"  scroll to the middle        {probed['scrollMs']:.1f} ms to the frame that shows it")
    print(f"  key press to shown ({probed['name']}) median {median:.1f} ms, p95 {percentile(typed, 95):.1f} ms ({len(typed)} keys)")
    print(f"  web process resident        {rss / 1024:.1f} MiB")
    print("BENCH_JSON " + json.dumps({"engine": "webkit", "texts": TEXTS, "drawnMs": drawn["ms"], "scrollMs": probed["scrollMs"], "keyMedianMs": median,
                                     "keyP95Ms": percentile(typed, 95), "rssMiB": rss / 1024}))
