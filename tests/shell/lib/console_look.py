"""Probes of what an operator sees in the console's layout, shared by the console's X11 tests:
whether each side-menu icon is drawn on its own row, whether elements are covered by something,
and the page errors the shell reported."""
import json

from console_session import js, until  # noqa: F401  (until: used by the tests)
from zshell import read_lines

EVENT = "ZORVIK_EVENT "

# Every visible side-menu row: its text, whether its icon is drawn, and whether the icon's drawn
# centre lies inside the row's own box and is what a click there hits.
_ICON_ROWS = """return [...document.querySelectorAll('.b-menu .el-menu-item, .b-menu .el-sub-menu__title')]
  .filter((row) => row.getClientRects().length > 0)
  .map((row) => {
    const r = row.getBoundingClientRect()
    const svg = row.querySelector('.cl-svg svg')
    if (!svg) return { text: row.textContent.trim(), drawn: false }
    const i = svg.getBoundingClientRect()
    const x = i.left + i.width / 2, y = i.top + i.height / 2
    return { text: row.textContent.trim(), drawn: true, x, y,
             inside: x >= r.left && x <= r.right && y >= r.top && y <= r.bottom,
             hits: row.contains(document.elementFromPoint(x, y)) }
  })"""


def icon_rows(sh, window="main"):
    return js(sh, window, _ICON_ROWS)


def icons_on_their_rows(sh, texts, what, window="main"):
    """Waits until exactly the rows with these texts show, each with its icon on its own row;
    returns the rows."""
    last = [None]

    def ok():
        rows = last[0] = icon_rows(sh, window)
        return (sorted(r["text"] for r in rows) == sorted(texts)
                and all(r["drawn"] and r["inside"] and r["hits"] for r in rows)) and rows

    try:
        return until(ok, what)
    except Exception as err:
        raise AssertionError(f"{what}: {json.dumps(last[0], ensure_ascii=False)}") from err


def covered(sh, window, selectors):
    """The selectors (last visible match of each) that are not what a click on their centre or
    near one of their corners reaches."""
    return js(sh, window, f"""const out = []
      for (const sel of {json.dumps(selectors)}) {{
        const el = [...document.querySelectorAll(sel)].filter((e) => e.getClientRects().length > 0).pop()
        if (!el) {{ out.push(sel + ': not shown'); continue }}
        const r = el.getBoundingClientRect(), d = Math.min(2, r.width / 4, r.height / 4)
        for (const [x, y] of [[r.left + r.width / 2, r.top + r.height / 2], [r.left + d, r.top + d],
            [r.right - d, r.top + d], [r.left + d, r.bottom - d], [r.right - d, r.bottom - d]]) {{
          const hit = document.elementFromPoint(x, y)
          if (!hit || !el.contains(hit)) out.push(sel + ' at ' + Math.round(x) + ',' + Math.round(y))
        }}
      }}
      return out""")


def page_errors(sh, since=0, containing=""):
    """The texts of the shell's page-error events from line `since` on."""
    out = []
    for line in read_lines(sh.log)[since:]:
        if line.startswith(EVENT):
            try:
                ev = json.loads(line[len(EVENT):])
            except ValueError:
                continue
            if ev.get("type") == "page-error" and containing in ev.get("text", ""):
                out.append(ev["text"])
    return out


def frames(sh, window, n=3):
    """Lets the page draw n frames (so that resize observers have reported)."""
    js(sh, window, f"for (let i = 0; i < {n}; i++) await new Promise((r) => requestAnimationFrame(() => r())); return true")
