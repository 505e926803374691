#!/usr/bin/env python3
# Stored rich text that carries script, opened for editing inside the real shell (its engine parses
# markup on its own terms): the operator opens a rich-text parameter whose stored value holds the
# whole attack table; the editor shows every vector's text, and none of the handlers runs.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import until, fixture_server, has, click_element, js, sign_in_to_main

REPO = os.environ["ZORVIK_REPO_DIR"]
with open(os.path.join(REPO, "tests/fixtures/rich-text/vectors.json"), encoding="utf-8") as f:
    VECTORS = json.load(f)
# A picture that must load: once it has, the vectors' own pictures have had their turn.
SENTINEL = ('<p><img src="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEh'
            'QGAhKmMIQAAAABJRU5ErkJggg=="></p>')
STORED = "".join(v["html"] for v in VECTORS) + SENTINEL
PERMS = [f"base:sys:param:{op}" for op in ("add", "update", "delete", "info", "page")]
MENUS = [{"id": 1, "parentId": None, "name": "系统管理", "router": "/sys", "type": 0, "orderNum": 1, "isShow": True},
         {"id": 2, "parentId": 1, "name": "参数配置", "router": "/sys/param", "type": 1, "orderNum": 1, "isShow": True,
          "viewPath": "modules/base/views/param/index.vue"}]
EDITOR = ".el-dialog [data-slate-editor]"

with fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"perms": PERMS, "menus": MENUS})
    fx.post("/__fixture/records", {"admin/base/sys/param": [
        {"id": 7, "name": "富文本参数", "keyName": "hostile", "dataType": 1, "data": STORED, "remark": None}]})
    sign_in_to_main(sh, fx)

    n = sh.mark()
    js(sh, "main", "setTimeout(() => location.assign('/sys/param'), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".cl-crud .el-table__row", "富文本参数"), "the parameter listed", timeout=60)
    click_element(sh, "main", ".cl-crud .el-table__row button", "编辑")

    ran = lambda: js(sh, "main", "return window.__ran || []")
    # Script that runs while the text is parsed may break the editor before it shows anything.
    until(lambda: ran() or js(sh, "main", f"""const img = document.querySelector({json.dumps(EDITOR + ' img')});
      return !!img && img.complete && img.naturalWidth > 0"""), "the stored text shown", timeout=60)
    check(ran() == [], f"script ran: {ran()}")
    text = js(sh, "main", f"return document.querySelector({json.dumps(EDITOR)}).innerText")
    missing = [v["name"] for v in VECTORS if v["keeps"] not in text]
    check(not missing, f"text of these vectors is missing: {missing}")
    html = js(sh, "main", f"return document.querySelector({json.dumps(EDITOR)}).innerHTML")
    for mark in (" onerror=", " onload=", " ontoggle=", "javascript:", "srcdoc", "<svg", "<math", "<form", "<style"):
        check(mark not in html.lower(), f"the editor holds live markup: {mark}")
    # Handlers of pictures and frames answer with the page's next tasks: the page has run some.
    until(lambda: js(sh, "main", "await new Promise(r => setTimeout(r, 200)); return true"), "the page running on")
    check(ran() == [], f"script ran: {ran()}")
    print("ok: stored rich text carrying script opens in the shell's editor with its text and without running")
