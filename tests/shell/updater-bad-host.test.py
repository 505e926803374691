#!/usr/bin/env python3
# The shipped update check against an update host that hangs, babbles, or shows a certificate the
# system does not trust: each check fails with a clear error, the window keeps answering while a
# check is pending, and the program keeps running. The shell and a stand-in host run inside a
# network namespace this test makes, where the configured update host name points to 127.0.0.1;
# the namespace and its hosts file are removed at the end.
import os, shutil, subprocess, sys, tempfile
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, ShellError, stop_process, add_netns, ip, check

NS = f"zorvik-upd-{os.getpid()}"
NS_ETC = f"/etc/netns/{NS}"
HOST = os.environ.get("ZORVIK_UPDATE_HOST", "updates.zorvik.example")

# One stand-in host on port 443: "hang" accepts and says nothing, "garbage" answers bytes that are
# not TLS, "tls" serves a newer manifest with a certificate from a CA made by this test.
SERVER_CODE = r'''
import http.server, json, socket, ssl, sys, time, threading
mode, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]
if mode == "tls":
    class H(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = json.dumps({"version": "9.0.0", "platforms": {"linux": {"url": "https://x/p", "signature": "s"}}}).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
    s = http.server.HTTPServer(("127.0.0.1", 443), H)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    s.socket = ctx.wrap_socket(s.socket, server_side=True)
    print("ready", flush=True)
    s.serve_forever()
else:
    ls = socket.socket()
    ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("127.0.0.1", 443))
    ls.listen(16)
    print("ready", flush=True)
    held = []
    while True:
        c, _ = ls.accept()
        if mode == "garbage":
            c.sendall(b"\x00\xffthis is not TLS\r\n\r\n" * 16)
            c.close()
        else:
            held.append(c)
'''


work = tempfile.mkdtemp(prefix="zorvik-upd-")
cert, key = os.path.join(work, "host.pem"), os.path.join(work, "host.key")
subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-days", "2", "-subj", f"/CN={HOST}", "-addext", f"subjectAltName=DNS:{HOST}",
                "-keyout", key, "-out", cert], check=True, capture_output=True)

add_netns(NS)

server = None
def start_server(mode):
    global server
    stop_server()
    server = subprocess.Popen(["ip", "netns", "exec", NS, sys.executable, "-c", SERVER_CODE, mode, cert, key],
                              stdout=subprocess.PIPE, text=True)
    if server.stdout.readline().strip() != "ready":
        raise ShellError(f"the stand-in update host ({mode}) did not start")

def stop_server():
    global server
    # `ip netns exec` runs the server in place of itself: its PID is the server's.
    stop_process(server)
    server = None

CHECK_JS = """
  let settled = false;
  const check = window.__ZORVIK__.invoke('plugin:updater|check', {target: 'linux', timeout: 4000})
    .then((v) => ({ok: v}), (e) => ({err: String(e)}))
    .finally(() => { settled = true; });
  const greet = await window.__ZORVIK__.invoke('greet', {name: 'still here'});
  const pendingAtGreet = !settled;
  return {greet, pendingAtGreet, result: await check};
"""

try:
    # `ip netns exec` puts /etc/netns/<ns>/hosts in place of /etc/hosts for what runs inside.
    os.makedirs(NS_ETC, exist_ok=True)
    with open(os.path.join(NS_ETC, "hosts"), "w") as f:
        f.write(f"127.0.0.1 localhost\n127.0.0.1 {HOST}\n")
    ip("-n", NS, "link", "set", "lo", "up")

    start_server("hang")
    with Shell(prefix=["ip", "netns", "exec", NS]) as sh:
        label = sh.wait(type="window-created", timeout=30)["label"]
        sh.wait(type="load", label=label, phase="finished", timeout=30)

        got = sh.eval(label, CHECK_JS, timeout=30)
        check(got["greet"] == "Hello, still here!", got)
        check(got["pendingAtGreet"] is True, f"the window waited for the update host: {got}")
        check(got["result"]["err"].startswith("the update check failed: the update host did not answer in time"), got)

        start_server("garbage")
        got = sh.eval(label, CHECK_JS, timeout=30)
        check("err" in got["result"] and got["result"]["err"].startswith("the update check failed: "), got)

        # The shipped program trusts the system's certificate store only.
        start_server("tls")
        got = sh.eval(label, CHECK_JS, timeout=30)
        check(got["result"]["err"].startswith(
            "the update check failed: the update host's TLS certificate was refused"), got)

        stop_server()
        check(sh.eval(label, "return await window.__ZORVIK__.invoke('greet', {name: 'x'})") == "Hello, x!", 'sh.eval(label, "return await window.__ZORVIK__.invoke(\'greet\', {name: \'x\'})") == "Hello, x!"')
        check(sh.stop() == 0, 'sh.stop() == 0')
finally:
    stop_server()
    subprocess.run(["ip", "netns", "del", NS], check=False)
    shutil.rmtree(NS_ETC, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
print("ok")
