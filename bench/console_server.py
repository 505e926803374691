"""Serves the built console (dist/) on 127.0.0.1 for the browsers the bench compares against, the
way a plain web server would: files by path, index.html for the console's routes. One extra page,
/__bench/seed, writes the given local-storage entries for the console's origin and then opens "/"
(a signed-in start without typing into the sign-in form)."""
import http.server
import json
import os
import threading
import urllib.parse

_TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
          ".svg": "image/svg+xml", ".png": "image/png", ".woff2": "font/woff2", ".woff": "font/woff",
          ".ttf": "font/ttf", ".json": "application/json", ".ico": "image/x-icon"}

_SEED_PAGE = """<!DOCTYPE html><meta charset="utf-8"><script>
const entries = %s;
localStorage.clear();
for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
location.replace("/");
</script>"""


class ConsoleServer:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.seed = {}  # local-storage key -> raw text, for /__bench/seed
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = urllib.parse.urlsplit(self.path).path
                if path == "/__bench/seed":
                    return self.send(200, "text/html; charset=utf-8",
                                     (_SEED_PAGE % json.dumps(server.seed)).encode())
                file = server.file_for(path)
                with open(file, "rb") as f:
                    body = f.read()
                self.send(200, _TYPES.get(os.path.splitext(file)[1], "application/octet-stream"), body)

            def send(self, status, kind, body):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def file_for(self, path):
        """The file of a request path: the file itself when it exists under the root, else index.html."""
        candidate = os.path.realpath(os.path.join(self.root, urllib.parse.unquote(path).lstrip("/")))
        if candidate.startswith(self.root + os.sep) and os.path.isfile(candidate):
            return candidate
        return os.path.join(self.root, "index.html")

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
