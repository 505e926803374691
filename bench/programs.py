"""The programs the bench starts: Zorvik (shipped, or the test shell that reports its phases), and
the peers an operator could use instead, Debian's surf and chromium in app mode. Each starts with a
fresh profile on the current display and is stopped by the PIDs of its own tree."""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

import procs

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import Shell  # noqa: E402


class Running:
    """One started program: its root PID, when it was started (monotonic and boot clocks)."""

    def __init__(self, name, pid, t0, boot0):
        self.name, self.pid, self.t0, self.boot0 = name, pid, t0, boot0
        self.shell = None  # the zshell.Shell of a Zorvik start

    def pids(self):
        return procs.tree(self.pid)

    def web_process_up(self, is_web):
        """Seconds from start to the first web (renderer) process of the tree, or None."""
        times = [procs.started_at(p) for p in self.pids() if p != self.pid and is_web(p)]
        return min(times) - self.boot0 if times else None


def _is_webkit_web(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().startswith("WebKitWebProces")
    except OSError:
        return False


def _is_chromium_renderer(pid):
    return "--type=renderer" in procs.cmdline(pid)


class Zorvik:
    is_web = staticmethod(_is_webkit_web)

    def __init__(self, binary, name="zorvik", env=None, prefix=None):
        self.binary, self.name, self.env, self.prefix = binary, name, env, prefix
        self.workdir = None

    def start(self, workdir=None):
        """Starts with the folders of `workdir` (a fresh temporary one when None)."""
        t0, boot0 = time.monotonic(), procs.boottime()
        sh = Shell(binary=self.binary, workdir=workdir, env=self.env, prefix=self.prefix)
        self.workdir = sh.dir
        run = Running(self.name, sh.pid, t0, boot0)
        run.shell = sh
        return run

    def stop(self, run, keep=False):
        pids = run.pids()
        run.shell.stop()
        procs.kill_tree(p for p in pids if p != run.pid)
        if not keep:
            shutil.rmtree(run.shell.dir, ignore_errors=True)


class _Browser:
    is_web = staticmethod(_is_webkit_web)

    def __init__(self):
        self.profile = None
        self.extra = []  # processes started for the program (not part of its tree)

    def start(self, url):
        self.profile = tempfile.mkdtemp(prefix=f"zorvik-bench-{self.name}.")
        env, argv, user = self.prepare(url)
        t0, boot0 = time.monotonic(), procs.boottime()
        proc = subprocess.Popen(argv, env=env, cwd=self.profile, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=procs.become_subreaper, **user)
        run = Running(self.name, proc.pid, t0, boot0)
        run.proc = proc
        return run

    def stop(self, run, keep=False):
        pids = run.pids()
        run.proc.terminate()
        try:
            run.proc.wait(5)
        except subprocess.TimeoutExpired:
            pass
        procs.kill_tree(pids)
        run.proc.wait()
        for p in self.extra:
            p.terminate()
            p.wait()
        self.extra = []
        if not keep:
            shutil.rmtree(self.profile, ignore_errors=True)

    def home_env(self, home):
        env = dict(os.environ)
        env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
                   XDG_CACHE_HOME=f"{home}/.cache", XDG_RUNTIME_DIR=f"{home}/runtime")
        for sub in (".config", ".local/share", ".cache", "runtime"):
            os.makedirs(f"{home}/{sub}", exist_ok=True)
        os.chmod(f"{home}/runtime", 0o700)
        return env


class Surf(_Browser):
    name = "surf"

    def prepare(self, url):
        return self.home_env(self.profile), ["surf", url], {}


class Chromium(_Browser):
    """chromium --app as an operator runs it: an ordinary user (root would need --no-sandbox), with
    its sandbox and a session bus of its own."""
    name = "chromium"
    is_web = staticmethod(_is_chromium_renderer)
    USER = "nobody"

    def prepare(self, url):
        user = pwd.getpwnam(self.USER)
        env = self.home_env(self.profile)
        for root, dirs, files in os.walk(self.profile):
            for n in dirs + files + ["."]:
                os.chown(os.path.join(root, n), user.pw_uid, user.pw_gid)
        os.chmod(self.profile, 0o700)
        as_user = dict(user=user.pw_uid, group=user.pw_gid, extra_groups=[])
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={self.profile}/bus",
                                "--print-address=1"], env=env, stdout=subprocess.PIPE, text=True, **as_user)
        self.extra.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        argv = ["chromium", f"--app={url}", f"--user-data-dir={self.profile}/data", "--no-first-run",
                "--no-default-browser-check", "--password-store=basic", "--window-size=320,600"]
        return env, argv, as_user
