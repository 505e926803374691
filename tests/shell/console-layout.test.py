#!/usr/bin/env python3
# The console's layout in the real shell, as an operator sees and clicks it: the first start of
# the sign-in window shows its message without a resize-observer error; after a sign-in, with a
# directory open, after a reload and in the folded menu every side-menu icon sits on its own row,
# and a click on a folded icon opens its own entry; the theme drawer's title and close button lie
# below the title bar and close the drawer; the personal page draws the avatar as its picture; a
# language change reloads without such an error.
import os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, click, check
from console_session import fixture_server, config_text, has, click_element, click_middle, import_config, sign_in, js
from console_look import until, icons_on_their_rows, covered, page_errors, frames

LOOP = "ResizeObserver loop"
MENUS = [
    {"id": 1, "parentId": None, "name": "首页", "router": "/home", "type": 1, "icon": "icon-home", "orderNum": 1,
     "isShow": True, "viewPath": "modules/base/views/info.vue"},
    {"id": 2, "parentId": None, "name": "系统管理", "router": "/sys", "type": 0, "icon": "icon-set", "orderNum": 2,
     "isShow": True},
    {"id": 3, "parentId": 2, "name": "用户列表", "router": "/sys/user", "type": 1, "icon": "icon-user", "orderNum": 1,
     "isShow": True, "viewPath": "modules/base/views/info.vue"},
    {"id": 4, "parentId": 2, "name": "角色列表", "router": "/sys/role", "type": 1, "icon": "icon-dept", "orderNum": 2,
     "isShow": True, "viewPath": "modules/base/views/info.vue"},
    {"id": 5, "parentId": None, "name": "数据", "router": "/data", "type": 1, "icon": "icon-data", "orderNum": 3,
     "isShow": True, "viewPath": "modules/base/views/info.vue"},
]
TOP = ["首页", "系统管理", "数据"]

with fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"menus": MENUS})
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)

    # First start: no system is known yet, which is no error: the import dialog says what to do,
    # no error message shows, and no resize-observer error comes with the dialog. The page is
    # watched without asking for its layout (a layout forced from outside would hide what the
    # engine does on its own).
    prompt = "return document.querySelector('.config-import__first')?.textContent ?? ''"
    until(lambda: js(sh, "login", prompt) != "", "the first-start prompt")
    message = "return [...document.querySelectorAll('.el-message')].map((m) => m.textContent).join()"
    check("系统配置加载失败" not in js(sh, "login", message))
    check(page_errors(sh, containing=LOOP) == [], page_errors(sh))

    system = {"systemId": 1, "label": "本地", "value": fx.url, "type": "prod"}
    import_config(sh, "login", config_text([system]))
    sign_in(sh, "login", fx, "admin", "123456")
    sh.wait(type="window-mapped", label="main", timeout=60)
    until(lambda: sh.cmd("windows") == ["main"], "only the window main")
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    icons_on_their_rows(sh, TOP, "icons on their rows after the sign-in")

    click_element(sh, "main", ".b-menu .el-sub-menu__title", "系统管理")
    icons_on_their_rows(sh, ["首页", "系统管理", "用户列表", "角色列表", "数据"], "icons with the directory open")

    n = sh.mark()
    js(sh, "main", "setTimeout(() => location.reload(), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    icons_on_their_rows(sh, TOP, "icons on their rows after a reload")

    # Folded: only the icons show; the real pointer on an icon opens that icon's entry.
    # (The button's icon is replaced by the click, so the click is proven by the fold itself.)
    click_middle(sh, "main", ".app-topbar__fold")
    geo = sh.cmd("geometry", window="main")
    until(lambda: js(sh, "main", "return document.querySelector('.app-layout__left').getBoundingClientRect().width") == 67,
          "the folded menu")
    rows = icons_on_their_rows(sh, TOP, "icons on their rows in the folded menu")
    data = next(r for r in rows if r["text"] == "数据")
    click(geo["x"] + data["x"], geo["y"] + data["y"])
    until(lambda: js(sh, "main", "return location.pathname") == "/data", "the entry of the clicked icon")

    # The theme drawer: its title and close button are not under the title bar; the close works.
    click_element(sh, "main", ".cl-theme .cl-comm__icon:first-child")
    until(lambda: has(sh, "main", ".el-drawer__title", "设置主题"), "the theme drawer")
    until(lambda: covered(sh, "main", [".el-drawer__title", ".el-drawer__close-btn", ".app-bar__close"]) == [],
          "the drawer's title and close button uncovered")
    click_element(sh, "main", ".el-drawer__close-btn")
    until(lambda: not has(sh, "main", ".el-drawer__title"), "the drawer closed")

    # The personal page: the console's avatar address (a path of its own origin) is drawn as the picture.
    click_element(sh, "main", ".user-menu__trigger")
    click_element(sh, "main", ".el-dropdown-menu__item", "个人中心")
    until(lambda: js(sh, "main", """const img = document.querySelector('.my-info .cl-upload-item__image');
      return !!img && img.getAttribute('src') === '/logo.svg' && img.complete && img.naturalWidth > 0"""), "the avatar picture")

    # A language change reloads the page; still no resize-observer error anywhere.
    click_element(sh, "main", ".i18n-switch")
    click_element(sh, "main", ".i18n-switch__popper .el-dropdown-menu__item", "English", reloads=True)
    until(lambda: has(sh, "main", ".app-slider input[placeholder]") and
          js(sh, "main", "return document.querySelector('.app-slider input').placeholder") == "Search keyword",
          "the console in English")
    frames(sh, "main")
    check(page_errors(sh, containing=LOOP) == [], page_errors(sh))
    print("ok: icons on their rows after sign-in, reload and folding; drawer below the title bar; no resize loop")
