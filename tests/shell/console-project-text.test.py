#!/usr/bin/env python3
# The project text page in the real shell, whose engine does not size text boxes to their content
# by itself: with four languages and long texts, boxes drawn in the maximised window (or with the
# side menu folded) show their whole texts once the window is restored (the menu unfolded), and
# the table's pager stays inside the page; measuring again reports no resize-observer loop. A minimal window manager runs so that maximise has something to act on.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (window_manager, fixture_server, config_text, has, click_element, click_middle, import_config,
                             sign_in, js)
from console_look import until, page_errors

CODES = ["zhCN", "enUS", "zhTW", "viVN", "koKR", "deDE", "ruRU", "jaJP", "esES", "frFR", "idID", "msMY"]
PERMS = ["project:info:info", "project:text:textPage", "project:text:autoTransform", "project:text:batchUpdate"]
CHOSEN = [{"value": "zhCN", "label": "中文简体", "disabled": True}, {"value": "enUS", "label": "英语"},
          {"value": "jaJP", "label": "日语"}, {"value": "koKR", "label": "韩语"}]


def text(i, name, **lang):
    return {"id": i, "identifier": "site", "name": name, "status": 100, "level": 10, "editor": None,
            **{c: lang.get(c) for c in CODES}, "createTime": "2026-01-01 00:00:00", "updateTime": "2026-01-01 00:00:00"}


TEXTS = [
    text(1, "home.intro", zhCN="欢迎来到我们的网站，" * 12, enUS="Welcome to our site, where every page says more. " * 8,
         jaJP="ようこそ、" * 30, koKR="환영합니다 " * 40),
    text(2, "home.short", zhCN="首页", enUS="Home", jaJP=None, koKR=""),
    text(3, "about.body", zhCN="关于我们的一段很长的介绍文字。" * 10, enUS="A long text about us that wraps onto lines. " * 9,
         jaJP="私たちについての長い文章です。" * 8, koKR="우리에 대한 긴 글입니다. " * 20),
]

CLIPPED = """return [...document.querySelectorAll('textarea.project-text-languages__box')]
  .filter((b) => b.getClientRects().length > 0 && b.value)
  .filter((b) => b.scrollHeight > b.clientHeight + 1)
  .map((b) => b.closest('tr').querySelector('.project-text-key__name').textContent.trim() + ' ' + b.dataset.code
       + ' ' + b.clientHeight + '<' + b.scrollHeight)"""

PAGER_INSIDE = """const pager = document.querySelector('.project-text .el-pagination').getBoundingClientRect()
  const area = document.querySelector('.app-views').getBoundingClientRect()
  const hit = document.elementFromPoint(pager.left + pager.width / 2, pager.bottom - 2)
  return pager.height > 0 && pager.bottom <= area.bottom && !!(hit && hit.closest('.el-pagination'))"""


def table_width(sh):
    return js(sh, "main", "return document.querySelector('.project-text .el-table').getBoundingClientRect().width")


def whole_texts(sh, what):
    last = [None]

    def ok():
        last[0] = js(sh, "main", CLIPPED)
        return last[0] == []

    try:
        until(ok, what)
    except Exception as err:
        raise AssertionError(f"{what}: cut off: {last[0]}") from err


def redraw(sh, fx):
    """The refresh button: the page's texts are fetched and drawn anew."""
    n = len(fx.get("/__fixture/journal"))
    click_element(sh, "main", ".project-text__toolbar button", "刷新")
    until(lambda: any(e["path"].endswith("/textPage") for e in fx.get("/__fixture/journal")[n:]), "the texts fetched again")
    until(lambda: js(sh, "main", "return !document.querySelector('.project-text .el-loading-mask:not([style*=\"display: none\"])')"),
          "the table drawn")


def press(sh, selector):
    """A real click in the middle of the element (for buttons whose icon the click replaces)."""
    click_middle(sh, "main", selector)


with window_manager(), fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"person": {"name": "admin"}, "perms": PERMS})
    fx.post("/__fixture/records", {"admin/project/text": TEXTS})
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    import_config(sh, "login", config_text([{"systemId": 1, "label": "本地", "value": fx.url, "type": "prod"}]))
    sign_in(sh, "login", fx, "admin", "123456")
    sh.wait(type="window-mapped", label="main", timeout=60)
    until(lambda: sh.cmd("windows") == ["main"], "only the window main")
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".b-menu"), "the console")

    # The texts of the project, with four languages chosen as the operator left them.
    n = sh.mark()
    js(sh, "main", f"""localStorage.setItem('__language__', {json.dumps(json.dumps(CHOSEN))});
      setTimeout(() => {{ location.href = '/project/text/1?processName=' + encodeURIComponent('官网') }}, 0); return true""")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    until(lambda: js(sh, "main", "return document.querySelectorAll('.project-text textarea[data-code=\"koKR\"]').length") == 3,
          "three texts in four languages")
    whole_texts(sh, "every box whole when drawn")
    until(lambda: js(sh, "main", PAGER_INSIDE), "the pager inside the page")

    # Drawn anew in the maximised window the boxes are measured wide; restored, they are narrower
    # and their texts need more lines.
    narrow = table_width(sh)
    click_element(sh, "main", ".app-bar__max")
    until(lambda: table_width(sh) > narrow + 200, "the table wider in the maximised window")
    redraw(sh, fx)
    whole_texts(sh, "every box whole in the maximised window")
    click_element(sh, "main", ".app-bar__max")
    until(lambda: abs(table_width(sh) - narrow) < 1, "the table narrow again in the restored window")
    whole_texts(sh, "every box whole in the restored window")
    until(lambda: js(sh, "main", PAGER_INSIDE), "the pager inside the restored page")

    # The same with the side menu folded while the texts are drawn, then unfolded.
    press(sh, ".app-topbar__fold")
    until(lambda: table_width(sh) > narrow + 150, "the table wider with the menu folded")
    redraw(sh, fx)
    whole_texts(sh, "every box whole with the menu folded")
    press(sh, ".app-topbar__fold")
    until(lambda: abs(table_width(sh) - narrow) < 1, "the table narrow again with the menu unfolded")
    whole_texts(sh, "every box whole with the menu unfolded")
    check(page_errors(sh, containing="ResizeObserver") == [], page_errors(sh))
    print("ok: every text box whole after maximise, restore, fold and unfold; the pager inside the page")
