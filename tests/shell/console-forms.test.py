#!/usr/bin/env python3
# Forms inside the real shell, with the real pointer: the menu editor's add dialog does not scroll
# sideways, and choosing the node type leaves the focused, untouched name without a message; on the
# parameter page a file whose upload the server refuses is removed by its tile's corner mark, and
# the file uploaded next is what the saved parameter holds.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, window_manager, fixture_server, has, click_element, click_middle, scroll_to,
                             js, sign_in_to_main)

PARAM_NS = "admin/base/sys/param"
PERMS = [f"base:sys:{s}:{op}" for s in ("menu", "param") for op in ("add", "delete", "update", "info", "list", "page")]
MENUS = [
    {"id": 1, "parentId": None, "name": "系统管理", "router": "/sys", "type": 0, "orderNum": 1, "isShow": True},
    {"id": 2, "parentId": 1, "name": "菜单列表", "router": "/sys/menu", "type": 1, "orderNum": 1, "isShow": True,
     "viewPath": "modules/base/views/menu/index.vue"},
    {"id": 3, "parentId": 1, "name": "参数配置", "router": "/sys/param", "type": 1, "orderNum": 2, "isShow": True,
     "viewPath": "modules/base/views/param/index.vue"},
]
# The tool row's "新增".
ADD = ".cl-crud > .cl-row:first-child > .el-button"
DIALOG = "[...document.querySelectorAll('.el-dialog')].filter(d => d.getClientRects().length).at(-1)"
# The local upload, with and without the base path.
UPLOAD = ["admin/base/comm/upload", "/admin/base/comm/upload"]


def open_page(sh, path):
    n = sh.mark()
    js(sh, "main", f"setTimeout(() => location.assign({json.dumps(path)}), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".cl-crud .el-table__row"), f"the rows of {path}", timeout=60)


def item(label):
    """The top dialog's form item with that label, as a page expression."""
    return f"[...{DIALOG}.querySelectorAll('.el-form-item')].find(e => e.querySelector(':scope > .el-form-item__label')?.textContent.trim() === {json.dumps(label)})"


def probe(sh, name, find):
    """Names the element that the page expression `find` yields, for a click on it."""
    check(js(sh, "main", f"""const el = {find}; if (!el) return false;
      document.querySelectorAll('[data-probe="{name}"]').forEach(e => e.removeAttribute('data-probe'));
      el.setAttribute('data-probe', '{name}'); return true"""), f"nothing for {name}")
    return f'[data-probe="{name}"]'


def press(sh, selector, text=""):
    scroll_to(sh, "main", selector, text)
    click_element(sh, "main", selector, text)


def choose_files(sh, *names):
    """Hands files to the top dialog's upload field as its chooser does."""
    js(sh, "main", f"""const input = {item('数据')}.querySelector('input.el-upload__input');
      const dt = new DataTransfer();
      for (const name of {json.dumps(list(names))}) dt.items.add(new File(['x'], name, {{ type: 'text/plain' }}));
      input.files = dt.files; input.dispatchEvent(new Event('change', {{ bubbles: true }})); return true""")


with window_manager(), fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"menus": MENUS, "perms": PERMS})
    sign_in_to_main(sh, fx, maximise=True)

    # The menu editor's add dialog: the name has the focus; a click on the type leaves no message.
    open_page(sh, "/sys/menu")
    click_element(sh, "main", ADD, "新增")
    until(lambda: js(sh, "main", f"return document.activeElement === {item('节点名称')}?.querySelector('input')"), "the focus on the name")
    press(sh, probe(sh, "type", f"[...{item('节点类型')}.querySelectorAll('.el-radio')].find(e => e.textContent.includes('菜单'))"))
    until(lambda: js(sh, "main", f"return !!{item('节点路由')}"), "the fields of a menu")
    check(js(sh, "main", f"return {DIALOG}.querySelectorAll('.el-form-item__error').length") == 0, "a message before the name was touched")
    sideways = js(sh, "main", f"""return Math.max(0, ...[...{DIALOG}.querySelectorAll('.cl-dialog__container .el-scrollbar__wrap')]
      .map(w => w.scrollWidth - w.clientWidth))""")
    check(sideways == 0, f"the menu dialog scrolls {sideways}px sideways")
    press(sh, probe(sh, "close", f"{DIALOG}.querySelector('.cl-dialog__control.is-close')"))
    until(lambda: not has(sh, "main", ".el-dialog .cl-dialog__title", "新增"), "the dialog closed")

    # The parameter page: a refused upload's tile goes by its corner mark; the next file is saved.
    open_page(sh, "/sys/param")
    click_element(sh, "main", ADD, "新增")
    until(lambda: js(sh, "main", f"return !!{item('类型')}"), "the parameter form")
    for label, value in (("名称", "附件"), ("keyName", "files")):
        js(sh, "main", f"""const el = {item(label)}.querySelector('input');
          el.value = {json.dumps(value)}; el.dispatchEvent(new Event('input', {{ bubbles: true }})); return true""")
    press(sh, probe(sh, "files", f"[...{item('类型')}.querySelectorAll('.el-radio')].find(e => e.textContent.includes('文件'))"))
    until(lambda: js(sh, "main", f"return !!{item('数据')}?.querySelector('input.el-upload__input')"), "the file field")

    fx.post("/__fixture/switch", {"fail": {k: {"code": 1001, "message": "存储空间已满"} for k in UPLOAD}})
    choose_files(sh, "refused.txt")
    until(lambda: has(sh, "main", ".el-dialog .cl-upload-item.is-error", "存储空间已满"), "the refused file's tile")
    # The mark goes with its tile: the click is proven by the tile's removal.
    mark = ".el-dialog .cl-upload-item.is-error .cl-upload-item__close"
    scroll_to(sh, "main", mark)
    click_middle(sh, "main", mark)
    until(lambda: not has(sh, "main", ".el-dialog .cl-upload-item"), "the refused tile removed")

    fx.post("/__fixture/switch", {"fail": {k: None for k in UPLOAD}})
    choose_files(sh, "kept.txt")
    until(lambda: js(sh, "main", "return document.querySelectorAll('.el-dialog .cl-upload-item__actions').length === 1"), "the next file uploaded")
    press(sh, ".el-dialog .el-dialog__footer button", "保存")
    added = until(lambda: [e for e in fx.get("/__fixture/journal") if e["path"].endswith(f"/{PARAM_NS}/add")], "the parameter saved")[0]
    files = json.loads(added["body"]["data"])
    check(len(files) == 1 and files[0].endswith("_kept.txt") and files[0].startswith("http"), files)
    print("ok: no dialog scrolls sideways, no early message; a refused upload's tile goes by its corner mark")
