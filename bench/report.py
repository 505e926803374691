"""The bench's table: for each goal Zorvik's figure, the peers', the ratios and whether it is met.
Figures of repeated runs are medians; the spread of Zorvik's is shown where there are several."""
from stats import median, ratio, spread

PEERS = ("surf", "chromium")

# (goal, label, key, unit format, where Zorvik's figure comes from, target check or None)
ROWS = [
    ("1", "idle, sign-in page (CPU-s/s)", "idle", "{:.3f}", "zorvik", lambda z, p: z <= 0.05),
    ("1", "idle, main layout (CPU-s/s)", "idle main", "{:.3f}", "main", lambda z, p: z <= 0.05),
    ("2", "window mapped (s)", "mapped", "{:.2f}", "zorvik", None),
    ("2", "web process up (s)", "web process", "{:.2f}", "zorvik", None),
    ("2", "load committed (s, test shell)", "committed", "{:.2f}", "zorvik (test shell)", None),
    ("2", "first contentful paint (s, test shell)", "fcp", "{:.2f}", "zorvik (test shell)", None),
    ("2", "first non-blank frame (s)", "first frame", "{:.2f}", "zorvik", None),
    ("2", "painted sign-in page (s)", "painted", "{:.2f}", "zorvik",
     lambda z, p: all(v is not None and z <= 0.8 * v for v in p.values())),
    ("3", "private memory, whole tree (MiB)", "private", "{:.0f}", "zorvik",
     lambda z, p: p.get("chromium") is not None and z <= p["chromium"]),
    ("3", "private dirty memory, whole tree (MiB)", "private dirty", "{:.0f}", "zorvik",
     lambda z, p: p.get("chromium") is not None and z <= p["chromium"]),
    ("3", "PSS, whole tree (MiB)", "pss", "{:.0f}", "zorvik", None),
    ("4", "awaited calls/s, one after another", "calls/s sequential", "{:.0f}", "main", lambda z, p: z >= 5000),
    ("4", "awaited calls/s, 100 in flight", "calls/s 100 in flight", "{:.0f}", "main", lambda z, p: z >= 30000),
    ("4", "per call, Zorvik ÷ bare engine, one after another", "ratio calls/s sequential", "{:.2f}", "main",
     lambda z, p: z <= 1.15),
    ("4", "per call, Zorvik ÷ bare engine, 100 in flight", "ratio calls/s 100 in flight", "{:.2f}", "main",
     lambda z, p: z <= 1.15),
    ("5", "build/zorvik (MB)", "size", "{:.2f}", "size", lambda z, p: z <= 4.0),
]


def _fmt(fmt, v):
    return "—" if v is None else fmt.format(v)


def figure(results, main, size, source, key, who="zorvik"):
    if source == "size":
        return size.get(key) if who == "zorvik" else None
    if source == "main":
        return main.get(who, {}).get(key)
    name = source if who == "zorvik" else who
    return median([r.get(key) for r in results.get(name, [])])


def table(results, main, size):
    head = ["goal", "figure", "zorvik", "surf", "chromium", "z/surf", "z/chromium", "met"]
    lines = []
    for goal, label, key, fmt, source, check in ROWS:
        z = figure(results, main, size, source, key)
        peers = {p: figure(results, main, size, source, key, p) for p in PEERS}
        met = "" if check is None else ("—" if z is None else ("yes" if check(z, peers) else "no"))
        lines.append([goal, label, _fmt(fmt, z), *(_fmt(fmt, peers[p]) for p in PEERS),
                      *(_fmt("{:.2f}", ratio(z, peers[p])) for p in PEERS), met])
    widths = [max(len(r[i]) for r in [head, *lines]) for i in range(len(head))]
    out = ["  ".join(c.ljust(w) if i < 2 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
           for r in [head, *lines]]
    return "\n".join([out[0], "-" * len(out[0]), *out[1:]])


def details(results, main):
    """Lines under the table: spreads of Zorvik's start figures and where its idle CPU goes."""
    out = []
    for name in ("zorvik", "zorvik (test shell)"):
        runs = results.get(name, [])
        for key in ("painted", "private", "idle"):
            s = spread([r.get(key) for r in runs])
            if s:
                out.append(f"{name} {key}: {len(runs)} runs, {s[0]:.3f} .. {s[1]:.3f}")
    idle_by = [("sign-in page", r.get("idle by process")) for r in results.get("zorvik", [])]
    idle_by.append(("main layout", main.get("zorvik", {}).get("idle main by process")))
    for where, by in idle_by:
        if by:
            out.append(f"zorvik idle on the {where} by process (CPU-s/s): " +
                       ", ".join(f"{n} {v:.4f}" for n, v in sorted(by.items(), key=lambda kv: -kv[1])))
    return "\n".join(out)
