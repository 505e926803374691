#!/usr/bin/env python3
# Debian's WebKitWebDriver drives the test shell: a session starts it, scripts run in its window's
# page (including a shell call through the channel), a screenshot comes back, the session ends.
import json, os, signal, socket, subprocess, sys, tempfile, time, urllib.error, urllib.request, shutil
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import check

binary = os.environ["ZORVIK_TEST_BIN"]
sock = socket.socket()
sock.bind(("127.0.0.1", 0))
port = sock.getsockname()[1]
sock.close()
home = tempfile.mkdtemp(prefix="zorvik-webdriver.")
env = dict(os.environ, HOME=home, XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache",
           XDG_CONFIG_HOME=f"{home}/config")
log = open(os.path.join(home, "driver.log"), "w")
driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"], env=env, stdout=log, stderr=log)

def call(method, path, body=None, timeout=60):
    data = json.dumps(body).encode() if body is not None else None
    r = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=data, method=method,
                               headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(r, timeout=timeout) as resp:
            return json.loads(resp.read())["value"]
    except urllib.error.HTTPError as e:
        raise AssertionError(f"{method} {path}: {e.read()[:500]}")

def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []

shells = []
try:
    deadline = time.monotonic() + 20
    while True:
        try:
            call("GET", "/status", timeout=2)
            break
        except (OSError, AssertionError):
            check(time.monotonic() < deadline, "the driver did not start")
            time.sleep(0.1)
    session = call("POST", "/session", {"capabilities": {"alwaysMatch": {
        "webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]}}}})
    shells = children(driver.pid)
    sid = session["sessionId"]
    check(session["capabilities"]["browserName"] == "zorvik-test-shell", session)
    check(call("GET", f"/session/{sid}/url").startswith("zorvik://localhost/"), 'call("GET", f"/session/{sid}/url").startswith("zorvik://localhost/")')
    label = call("POST", f"/session/{sid}/execute/sync",
                 {"script": "return window.__ZORVIK__.metadata.currentWindow.label", "args": []})
    check(isinstance(label, str) and label, label)
    answer = call("POST", f"/session/{sid}/execute/async", {"script": """
        const done = arguments[arguments.length - 1];
        window.__ZORVIK__.invoke('no_such_command').then((v) => done(['ok', v]), (e) => done(['err', e]));""",
        "args": []})
    check(answer == ["err", "Command no_such_command not found"], answer)
    shot = call("GET", f"/session/{sid}/screenshot")
    check(len(shot) > 1000, len(shot))
    # Ending the session closes the window; the driver may still report "no such window" for it.
    try:
        call("DELETE", f"/session/{sid}")
    except AssertionError as e:
        check("no such window" in str(e), e)
finally:
    shells += [p for p in children(driver.pid) if p not in shells]
    driver.terminate()
    driver.wait(10)
    for pid in shells:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    log.close()
    shutil.rmtree(home, ignore_errors=True)
print("ok")
