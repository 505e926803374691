#!/usr/bin/env python3
# Sign-in and sign-out inside the real shell: the console in the window "login" imports a system
# configuration, signs in against the fixture administration server (127.0.0.1) and hands over to
# the window "main" with "is_login" true in app_data.json; signing out there ends with only
# "login" open and no "is_login".
import json, os, sys
REPO = os.environ.get("ZORVIK_REPO_DIR", ".")
sys.path.insert(0, os.path.join(REPO, "tests/shell/lib"))
from zshell import Shell, check
from console_session import config_text, fixture_server, login_flag, until

with fixture_server() as fixture:
    text = config_text([{"systemId": 1, "label": "本地", "value": fixture.url, "type": "prod"}])

    with Shell() as sh:
        def flag():
            return login_flag(sh)

        sh.wait(type="window-mapped", label="login", timeout=60)
        sh.wait(type="load", label="login", phase="finished", timeout=60)

        def js(window, body, timeout=30.0):
            return sh.eval(window, body, timeout=timeout)

        fill = """
          const set = (sel, v) => { const el = document.querySelector(sel); el.value = v;
            el.dispatchEvent(new Event('input', { bubbles: true })) };
        """
        # First start: the import dialog is open; import the text (Web Crypto in the shell's page).
        until(lambda: js("login", "return !!document.querySelector('.el-dialog textarea')"), "the import dialog")
        check(js("login", "return window.isSecureContext && !!(crypto && crypto.subtle)"), "no Web Crypto in the shell's page")
        n = sh.mark()
        js("login", fill + f"set('.el-dialog textarea', {json.dumps(text)}); await new Promise(r => setTimeout(r, 100));"
                     "document.querySelector('.config-import__ok').click(); return true")
        sh.wait(since=n, type="load", label="login", phase="finished", timeout=60)

        # Captcha, then the right password.
        until(lambda: js("login", "return !!document.querySelector('.pic-captcha__img')"), "the captcha picture")
        answer = until(lambda: list(fixture.state()["captchas"].values())[-1:] or None, "a captcha")[0]
        js("login", fill + f"""
          set('input[placeholder="请输入用户名"]', 'admin');
          set('input[placeholder="请输入密码"]', '123456');
          set('input[placeholder="验证码"]', {json.dumps(answer)});
          await new Promise(r => setTimeout(r, 100));
          document.querySelector('.login-page__submit').click();
          return true""")

        sh.wait(type="window-mapped", label="main", timeout=60)
        until(lambda: sh.cmd("windows") == ["main"], "only the window main")
        until(lambda: flag() is True, "is_login true in app_data.json")

        # Sign out from the user menu of the window "main".
        sh.wait(type="load", label="main", phase="finished", timeout=60)
        until(lambda: js("main", "return !!document.querySelector('.user-menu__trigger')"), "the user menu")
        js("main", """
          const wait = async (sel) => { for (let i = 0; i < 100; i++) { const el = [...document.querySelectorAll(sel)].pop();
            if (el) return el; await new Promise(r => setTimeout(r, 50)) } throw new Error('no ' + sel) };
          document.querySelector('.user-menu__trigger').click();
          const items = await wait('.el-dropdown-menu__item');
          [...document.querySelectorAll('.el-dropdown-menu__item')].find(e => e.textContent.includes('退出登录')).click();
          (await wait('.el-message-box .el-button--primary')).click();
          return true""")
        sh.wait(type="window-mapped", label="login", since=n, timeout=60)
        until(lambda: sh.cmd("windows") == ["login"], "only the window login")
        until(lambda: flag() == "absent", "is_login gone from app_data.json")
        print("ok: sign-in hands over to main with is_login; sign-out returns to login without it")
