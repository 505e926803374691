#!/usr/bin/env python3
# A new operator's sign-in inside the real shell, in the window "login", against the fixture
# administration server on 127.0.0.1: the import dialog at first start refuses a text made with
# another pass phrase and takes a right one; a wrong password brings the server's message and a
# new captcha; the right one ends with only "main" open, the server's menus in it and "is_login"
# true in app_data.json. Signing out there ends with only "login" open and no "is_login".
import os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, fixture_server, config_text, login_flag, has, click_element,
                             import_config, sign_in, sign_out, js)

with fixture_server() as fx, Shell() as sh:
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    check(sh.cmd("windows") == ["login"], sh.cmd("windows"))

    # First start: the dialog is open at once; a text of another pass phrase is refused and kept.
    until(lambda: has(sh, "login", ".el-dialog__title", "系统配置"), "the import dialog at first start")
    wrong = config_text([{"systemId": 1, "label": "x", "value": "http://127.0.0.1:9"}], "wrong")
    import_config(sh, "login", wrong, reloads=False)
    until(lambda: has(sh, "login", ".el-message-box", "系统配置错误"), '"系统配置错误"')
    click_element(sh, "login", ".el-message-box .el-button--primary")
    check(js(sh, "login", "return document.querySelector('.el-dialog textarea').value") == wrong, 'js(sh, "login", "return document.querySelector(\'.el-dialog textarea\').value") == wrong')

    # The right text: the page reloads with the system chosen and a captcha from the server.
    systems = [{"systemId": 7, "label": "本地测试", "value": fx.url, "type": "prod"},
               {"systemId": 8, "label": "隐藏", "value": "http://127.0.0.1:9", "type": "test"}]
    import_config(sh, "login", config_text(systems))
    until(lambda: has(sh, "login", ".login-page__select", "本地测试"), "the imported system chosen")
    check(has(sh, "login", ".app-bar__left", "平台: 本地测试"), "title bar without the system")

    # Wrong password: the server's message, a new captcha, the typed captcha emptied, no token.
    first = sign_in(sh, "login", fx, "admin", "nope")
    until(lambda: has(sh, "login", ".el-message-box", "账户或密码不正确"), "the server's refusal")
    click_element(sh, "login", ".el-message-box .el-button--primary")
    until(lambda: js(sh, "login", "return document.querySelector('input[placeholder=\"验证码\"]').value") == "",
          "the captcha text emptied")
    check(js(sh, "login", "return localStorage.getItem('token')") is None, "token kept after a refusal")
    check(sh.cmd("windows") == ["login"] and login_flag(sh) == "absent", 'sh.cmd("windows") == ["login"] and login_flag(sh) == "absent"')

    # Right password: "main" takes over with the server's menus; "login" is closed; the flag is set.
    sign_in(sh, "login", fx, "admin", "123456", except_ids=[first])
    sh.wait(type="window-mapped", label="main", timeout=60)
    until(lambda: sh.cmd("windows") == ["main"], "only the window main")
    until(lambda: login_flag(sh) is True, "is_login true in app_data.json")
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".b-menu", "系统管理"), "the server's menus in main")
    check(has(sh, "main", ".app-bar__left", "平台: 本地测试"), 'has(sh, "main", ".app-bar__left", "平台: 本地测试")')

    # Sign-out: the server is told, only "login" remains, the flag is gone, the name is kept.
    n = sh.mark()
    sign_out(sh, "main")
    sh.wait(since=n, type="window-mapped", label="login", timeout=60)
    until(lambda: sh.cmd("windows") == ["login"], "only the window login")
    until(lambda: login_flag(sh) == "absent", "is_login gone from app_data.json")
    check(any(e["path"].endswith("/admin/base/comm/logout") for e in fx.get("/__fixture/journal")), "logout not sent")
    sh.wait(since=n, type="load", label="login", phase="finished", timeout=60)
    until(lambda: js(sh, "login", "const u = document.querySelector('input[placeholder=\"请输入用户名\"]');"
                                  "return u && u.value") == "admin", "the user name pre-filled")
    print("ok: sign-in in login hands over to main with is_login; sign-out returns to login without it")
