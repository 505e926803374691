#!/usr/bin/env python3
# Rich text the console writes back, inside the real shell: a stored parameter holds records whose
# quotes sit inside attribute values (inert as stored). The operator clicks into the editor, types
# one letter with the real keyboard and saves; what reached the server is then drawn by the shell's
# engine into the console page, as another reader of the field would see it: none of it runs.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, xdotool, check
from console_session import until, fixture_server, has, click_element, js, scroll_to, sign_in_to_main

REPO = os.environ["ZORVIK_REPO_DIR"]
with open(os.path.join(REPO, "tests/fixtures/rich-text/write-back.json"), encoding="utf-8") as f:
    RECORDS = json.load(f)
STORED = "".join(r["html"] for r in RECORDS)
PERMS = [f"base:sys:param:{op}" for op in ("add", "update", "delete", "info", "page")]
MENUS = [{"id": 1, "parentId": None, "name": "系统管理", "router": "/sys", "type": 0, "orderNum": 1, "isShow": True},
         {"id": 2, "parentId": 1, "name": "参数配置", "router": "/sys/param", "type": 1, "orderNum": 1, "isShow": True,
          "viewPath": "modules/base/views/param/index.vue"}]
EDITOR = ".el-dialog [data-slate-editor]"
# The paragraph the operator types into: plain text, no link or picture under the pointer.
TARGET = next(r["keeps"] for r in RECORDS if r["name"] == "picture address")


with fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"perms": PERMS, "menus": MENUS})
    fx.post("/__fixture/records", {"admin/base/sys/param": [
        {"id": 7, "name": "富文本参数", "keyName": "hostile", "dataType": 1, "data": STORED, "remark": None}]})
    sign_in_to_main(sh, fx)

    n = sh.mark()
    js(sh, "main", "setTimeout(() => location.assign('/sys/param'), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".cl-crud .el-table__row", "富文本参数"), "the parameter listed", timeout=60)
    js(sh, "main", "window.__ran = []; return true")
    click_element(sh, "main", ".cl-crud .el-table__row button", "编辑")
    text = lambda: js(sh, "main", f"const e = document.querySelector({json.dumps(EDITOR)}); return e ? e.innerText : ''")
    until(lambda: TARGET in text(), "the stored text in the editor", timeout=60)

    # The real keyboard: the caret after the paragraph's text, then one letter.
    click_element(sh, "main", EDITOR + " p", TARGET)
    xdotool("key", "End")
    xdotool("type", "x")
    until(lambda: TARGET + "x" in text(), "the typed letter in the editor")
    scroll_to(sh, "main", ".el-dialog__footer button", "保存")
    click_element(sh, "main", ".el-dialog__footer button", "保存")

    def sent():
        updates = [e for e in fx.get("/__fixture/journal") if e["path"].endswith("/admin/base/sys/param/update")]
        return updates[-1]["body"]["data"] if updates else None
    html = until(sent, "the saved parameter sent", timeout=60)
    check(TARGET + "x" in html, f"the typed letter was not sent: {html}")
    check(js(sh, "main", "return window.__ran") == [], "script ran in the editor")

    # Drawn by the shell's engine as any page of the console would draw the field.
    ran = js(sh, "main", f"""window.__ran = [];
      const shown = document.createElement('div');
      shown.innerHTML = {json.dumps(html)};
      document.body.append(shown);
      while (![...shown.querySelectorAll('img')].every(img => img.complete)) await new Promise(r => setTimeout(r, 50));
      // Handlers of pictures that failed run in the tasks after: let the page run one more.
      await new Promise(r => setTimeout(r, 0));
      shown.remove();
      return window.__ran""", timeout=60)
    check(ran == [], f"what was sent runs when drawn: {ran}: {html}")
    print("ok: rich text typed into and saved in the shell's editor sends nothing that runs")
