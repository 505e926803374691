#!/usr/bin/env python3
# Spreadsheet import inside the real shell, with the shell's own scheme as the page origin: the
# import dialog's worker script is served by the shell and answers (no fallback to parsing on the
# page), a dropped workbook fills the import table with its date in a custom format read as
# yyyy-mm-dd, and "提交" adds the row through the fixture server. The buttons get real clicks.
import base64, json, os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, window_manager, fixture_server, has, click_element, js,
                             sign_in_to_main)

REPO = os.environ["ZORVIK_REPO_DIR"]
PERMS = [f"demo:goods:{op}" for op in ("page", "list", "add", "update", "delete", "info")]
MENUS = [{"id": 1, "parentId": None, "name": "Excel", "router": "/demo/plugins", "type": 1, "orderNum": 1,
          "isShow": True, "viewPath": "modules/demo/views/plugin-demos.vue"}]

# A workbook as a spreadsheet program writes it: the goods columns and a date (2024-03-05) shown
# in a Chinese long-date format.
WORKBOOK = subprocess.check_output(["node", "-e", """
const XLSX = require('xlsx')
const sheet = XLSX.utils.aoa_to_sheet([['标题', '价格', '库存', '状态', '日期'], ['键盘', 199, 10, '启用', 0]])
sheet.E2 = { t: 'n', v: 45356, z: 'yyyy"年"m"月"d"日"' }
const book = XLSX.utils.book_new()
XLSX.utils.book_append_sheet(book, sheet, 'goods')
process.stdout.write(XLSX.write(book, { type: 'base64', bookType: 'xlsx' }))
"""], cwd=REPO, text=True)


def journal(fx, op):
    return [e for e in fx.get("/__fixture/journal") if e["path"].endswith("/" + op)]


with window_manager(), fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"perms": PERMS, "menus": MENUS})
    sign_in_to_main(sh, fx, maximise=True)

    n = sh.mark()
    js(sh, "main", "setTimeout(() => location.assign('/demo/plugins?plugin=excel'), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".demo-excel .cl-import-btn"), "the import button", timeout=60)
    origin = js(sh, "main", "return location.origin")
    check(not origin.startswith("http"), f"the page is not the shell's own: {origin}")

    # Every worker the page starts is counted, and every answer it gives.
    js(sh, "main", """window.__workers = { made: [], answers: 0 };
      const Plain = window.Worker;
      window.Worker = class extends Plain {
        constructor(url, options) {
          super(url, options);
          window.__workers.made.push(String(url));
          this.addEventListener('message', () => window.__workers.answers++);
        }
      };
      return true""")
    mark = sh.mark()
    click_element(sh, "main", ".demo-excel .cl-import-btn")
    until(lambda: has(sh, "main", ".cl-import-btn__dialog .el-upload-dragger"), "the import dialog")
    js(sh, "main", f"""const bytes = Uint8Array.from(atob({json.dumps(WORKBOOK)}), c => c.charCodeAt(0));
      const dt = new DataTransfer();
      dt.items.add(new File([bytes], 'goods.xlsx', {{ type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }}));
      document.querySelector('.cl-import-btn__dialog .el-upload-dragger')
        .dispatchEvent(new DragEvent('drop', {{ dataTransfer: dt, bubbles: true, cancelable: true }}));
      return true""")
    rows = until(lambda: js(sh, "main", """return [...document.querySelectorAll('.cl-import-btn__dialog .el-table__body-wrapper tr.el-table__row')]
      .map(tr => [...tr.querySelectorAll('td .cell')].map(c => c.textContent.trim()))""") or None, "the import table", timeout=60)
    check(rows == [["", "1", "键盘", "199", "10", "启用", "2024-03-05", "删除"]], rows)

    workers = js(sh, "main", "return window.__workers")
    check(workers["made"] and all(".js" in url and not url.startswith("http") for url in workers["made"]), workers)
    check(workers["answers"] >= 1, f"the worker never answered: {workers}")
    warnings = [line for line in sh.lines()[mark:] if "worker did not start" in line]
    check(not warnings, warnings)

    click_element(sh, "main", ".cl-import-btn__dialog .el-dialog__footer button", "提交")
    add = until(lambda: journal(fx, "admin/demo/goods/add"), "the imported row added")[0]
    check(add["body"] == {"title": "键盘", "price": 199, "stock": 10, "status": 1}, add["body"])
    until(lambda: not has(sh, "main", ".cl-import-btn__dialog .el-table"), "the dialog closed")
    print("ok: the import's worker loads from the shell's scheme and answers; a dropped workbook imports")
