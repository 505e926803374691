#!/usr/bin/env python3
# The shell's pages reach a plain-HTTP server that is not on loopback (as the console reaches its
# administration server): fetch and XMLHttpRequest are not blocked as mixed content. The server
# and the shell run inside a network namespace this test makes (private addresses, inside that
# namespace only) and removes at the end.
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ.get("ZORVIK_REPO_DIR", "."), "tests/shell/lib"))
from zshell import Shell, ShellError, stop_process, add_netns, ip, check

NS = f"zorvik-mc-{os.getpid()}"
CLIENT, SERVER, PORT = "10.213.7.1", "10.213.7.2", 8080

SERVER_CODE = r'''
import http.server, json, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = json.dumps({"code": 1000, "data": {"path": self.path}, "message": "ok"}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
s = http.server.HTTPServer((sys.argv[1], int(sys.argv[2])), H)
print("ready", flush=True)
s.serve_forever()
'''

add_netns(NS)

server = None
try:
    ip("-n", NS, "link", "set", "lo", "up")
    ip("-n", NS, "link", "add", "zmc0", "type", "veth", "peer", "name", "zmc1")
    ip("-n", NS, "addr", "add", f"{CLIENT}/24", "dev", "zmc0")
    ip("-n", NS, "addr", "add", f"{SERVER}/24", "dev", "zmc1")
    ip("-n", NS, "link", "set", "zmc0", "up")
    ip("-n", NS, "link", "set", "zmc1", "up")

    server = subprocess.Popen(["ip", "netns", "exec", NS, sys.executable, "-c", SERVER_CODE, SERVER, str(PORT)],
                              stdout=subprocess.PIPE, text=True)
    if server.stdout.readline().strip() != "ready":
        raise ShellError("the test server did not start")

    url = f"http://{SERVER}:{PORT}/zorvik/admin/base/comm/person"
    with Shell(prefix=["ip", "netns", "exec", NS]) as sh:
        label = sh.wait(type="window-created", timeout=30)["label"]
        sh.wait(type="load", label=label, phase="finished", timeout=30)
        got = sh.eval(label, f"""
            const url = {url!r};
            const viaFetch = await fetch(url).then((r) => r.json(), (e) => 'fetch failed: ' + e);
            const viaXhr = await new Promise((resolve) => {{
              const x = new XMLHttpRequest();
              x.open('GET', url + '?xhr=1');
              x.onload = () => resolve(JSON.parse(x.responseText));
              x.onerror = () => resolve('xhr failed');
              x.send();
            }});
            return {{origin: location.origin, viaFetch, viaXhr}};""", timeout=30)
        check(got["origin"] == "zorvik://localhost", got)
        check(got["viaFetch"] == {"code": 1000, "data": {"path": "/zorvik/admin/base/comm/person"}, "message": "ok"}, got)
        check(got["viaXhr"] == {"code": 1000, "data": {"path": "/zorvik/admin/base/comm/person?xhr=1"}, "message": "ok"}, got)
        check(sh.stop() == 0, 'sh.stop() == 0')
finally:
    # `ip netns exec` runs the server in place of itself: its PID is the server's.
    stop_process(server)
    subprocess.run(["ip", "netns", "del", NS], check=False)
print("ok")
