#!/usr/bin/env python3
# Uploads and the file-space picker inside the real shell, with the shell's own scheme as the page
# origin: a picture dropped onto the file space goes to the fixture server as a multipart form
# (a cross-origin request with the token, so CORS and the form both have to hold), its progress
# shows on the tile, and the stored picture comes back; then the picker on a form page puts a
# stored picture into the form with real clicks. A minimal window manager runs so that the window
# can be maximised (the picker's dialog is wider than the window's first size).
import json, os, sys, urllib.request
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, window_manager, fixture_server, has, click_element, js,
                             sign_in_to_main)

# A 4 x 4 blue picture.
PICTURE = "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEUlEQVR4nGNwmPcfjhiI4wAA+4Id0fSdj10AAAAASUVORK5CYII="
PERMS = [f"space:{s}:{op}" for s in ("type", "info") for op in ("page", "list", "add", "update", "delete", "info")]
MENUS = [{"id": 1, "parentId": None, "name": "上传示例", "router": "/demo/plugins", "type": 1, "orderNum": 1,
          "isShow": True, "viewPath": "modules/demo/views/plugin-demos.vue"}]


def journal(fx, op):
    return [e for e in fx.get("/__fixture/journal") if e["path"].endswith("/" + op)]


def open_page(sh, path):
    """Loads `path` in "main" and waits until the page has drawn."""
    n = sh.mark()
    js(sh, "main", f"setTimeout(() => location.assign({json.dumps(path)}), 0); return true")
    sh.wait(since=n, type="load", label="main", phase="finished", timeout=60)


def pictures_loaded(sh, scope):
    return js(sh, "main", f"""const imgs = [...document.querySelectorAll({json.dumps(scope + ' .cl-upload-space-inner__file img')})];
      return imgs.length > 0 && imgs.every(i => i.complete && i.naturalWidth === 4)""")


with window_manager(), fixture_server() as fx, Shell() as sh:
    # Hold the upload-mode answer back a little, so the tile's progress is seen from its start.
    fx.post("/__fixture/switch", {"perms": PERMS, "menus": MENUS, "latency": {"admin/base/comm/uploadMode": 300}})
    # The picker's dialog is wider than the window's first size: the operator maximises it.
    sign_in_to_main(sh, fx, maximise=True)

    # The file space: the seeded pictures come from the store stand-in.
    open_page(sh, "/space/list")
    until(lambda: has(sh, "main", ".cl-view-group__item", "文档"), "the categories", timeout=60)
    until(lambda: pictures_loaded(sh, ".cl-upload-space-inner"), "the stored pictures shown")
    origin = js(sh, "main", "return location.origin")
    check(not origin.startswith("http"), f"the page is not the shell's own: {origin}")

    # Into the empty category "文档", a dropped picture.
    click_element(sh, "main", ".cl-view-group__item", "文档")
    until(lambda: has(sh, "main", ".cl-upload-space-inner__empty"), "the empty category")
    js(sh, "main", f"""window.__percents = [];
      new MutationObserver(() => {{
        for (const el of document.querySelectorAll('.cl-upload-item__percent')) {{
          const p = el.textContent.trim(); if (window.__percents.at(-1) !== p) window.__percents.push(p) }}
      }}).observe(document.body, {{ childList: true, subtree: true, characterData: true }});
      const bytes = Uint8Array.from(atob({json.dumps(PICTURE)}), c => c.charCodeAt(0));
      const dt = new DataTransfer(); dt.items.add(new File([bytes], 'dropped.png', {{ type: 'image/png' }}));
      document.querySelector('.cl-upload-space-inner__body').dispatchEvent(new DragEvent('drop', {{ dataTransfer: dt, bubbles: true, cancelable: true }}));
      return true""")
    add = until(lambda: journal(fx, "admin/space/info/add"), "the dropped file added to the space")[0]
    check(add["body"]["classifyId"] == 2 and add["body"]["name"] == "dropped.png", add["body"])
    upload = [e for e in journal(fx, "admin/base/comm/upload") if e["body"].get("_bytes")]
    check(len(upload) == 1, upload)
    check(upload[0]["origin"] == origin and upload[0]["authorization"], upload[0])
    with urllib.request.urlopen(add["body"]["url"], timeout=10) as r:
        check(r.read() == __import__("base64").b64decode(PICTURE), "the store holds other bytes")
    percents = js(sh, "main", "return window.__percents")
    check(percents and percents[0] == "0%", percents)
    until(lambda: pictures_loaded(sh, ".cl-upload-space-inner"), "the uploaded picture shown")

    # The picker on a form page: open it, pick the second stored picture, choose.
    open_page(sh, "/demo/plugins?plugin=upload")
    until(lambda: has(sh, "main", ".demo-upload-space__cover"), "the picker on the form page", timeout=60)
    # The file-space demo is the last of the page: brought into view as an operator scrolls to it.
    js(sh, "main", "document.querySelector('.demo-upload-space').scrollIntoView({ block: 'start' }); return true")
    click_element(sh, "main", ".demo-upload-space__cover .cl-upload-space__trigger button")
    dialog = ".cl-upload-space__dialog"
    until(lambda: pictures_loaded(sh, dialog), "the pictures in the picker")
    click_element(sh, "main", f"{dialog} .cl-upload-space-inner__file:nth-child(2)")
    until(lambda: has(sh, "main", f"{dialog} .cl-upload-space__choose", "选择 1/1 个"), "one picture chosen")
    chosen = js(sh, "main", f"return document.querySelector('{dialog} .cl-upload-space-inner__file:nth-child(2) img').getAttribute('src')")
    # The dialog's footer may lie at the window's lower edge: scrolled into view as an operator does.
    js(sh, "main", f"document.querySelector('{dialog} .cl-upload-space__choose').scrollIntoView({{ block: 'center' }}); return true")
    click_element(sh, "main", f"{dialog} .cl-upload-space__choose")
    until(lambda: json.loads(js(sh, "main", "return document.querySelector('.demo-upload-space__value').textContent"))["cover"] == chosen,
          "the form holding the chosen address")
    until(lambda: js(sh, "main", """const img = document.querySelector('.demo-upload-space__cover .cl-upload-space__list img');
      return !!img && img.complete && img.naturalWidth === 4"""), "the chosen picture shown below the picker")
    print("ok: a dropped picture uploads from the shell's page with progress; the picker fills the form")
