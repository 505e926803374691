#!/usr/bin/env python3
# Users, roles and menus inside the real shell, in the window "main", against the fixture
# administration server, with the real pointer and wheel: the side menu (the server's menu records)
# leads to the user page, where a user with a role is added into a department and edited; to the
# role page, where a role gets function rights (a menu directory) and data rights (a department);
# and to the menu editor, where a menu with a view file and an icon is saved and then shows in the
# side menu once the user's menus are fetched again. The forms are taller than the window: their
# buttons are reached by scrolling the dialog with the wheel.
import json, os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell, check
from console_session import (until, window_manager, fixture_server, config_text, has, click_element, scroll_to,
                             import_config, sign_in, js)

MENU_NS, ROLE_NS = "admin/base/sys/menu", "admin/base/sys/role"
PERMS = [f"base:sys:{s}:{op}" for s, ops in (("menu", "add delete update info list page export"),
                                            ("role", "add delete update info list page"),
                                            ("user", "add delete update info page move"),
                                            ("department", "list add update delete"))
         for op in ops.split()]
T = "2026-01-01 00:00:00"
ROLES = [{"id": i, "name": n, "label": l, "remark": None, "relevance": False, "menuIdList": [],
          "departmentIdList": [], "createTime": T, "updateTime": T}
         for i, n, l in ((1, "超级管理员", "admin"), (2, "开发", "dev"), (3, "运营", "ops"))]
USER_PAGE = {"id": 15, "parentId": 2, "name": "系统用户", "type": 1, "orderNum": 3, "router": "/sys/user",
             "perms": None, "icon": "icon-user", "viewPath": "modules/base/views/user/index.vue",
             "keepAlive": True, "isShow": True, "createTime": T, "updateTime": T}


# The tool row's "新增" (rows of the menu table have their own).
ADD = ".cl-crud > .cl-row:first-child > .el-button"


def requests(fx, op):
    return [e for e in fx.get("/__fixture/journal") if e["path"].endswith(op)]


def press(sh, selector, text=""):
    """Scrolls the element into the window with the wheel if it lies outside, then clicks it."""
    scroll_to(sh, "main", selector, text)
    click_element(sh, "main", selector, text)


def mark(sh, name, find):
    """Names the element that the expression `find` yields (data-probe="name"), for a click on it;
    `item(label)` is the top dialog's form item with that label."""
    check(js(sh, "main", f"""const dialogs = [...document.querySelectorAll('.el-dialog')].filter(d => d.getClientRects().length);
      const item = (label) => [...dialogs.at(-1).querySelectorAll('.el-form-item')]
        .find(e => e.querySelector(':scope > .el-form-item__label')?.textContent.trim() === label);
      const el = {find};
      if (!el) return false;
      document.querySelectorAll('[data-probe="{name}"]').forEach(e => e.removeAttribute('data-probe'));
      el.setAttribute('data-probe', '{name}'); return true"""), f"nothing for {name}: {find}")
    return f'[data-probe="{name}"]'


def fill(sh, values):
    """Types into the top dialog's inputs by their items' labels."""
    for label, value in values.items():
        press(sh, mark(sh, "field", f"item({json.dumps(label)}).querySelector('input, textarea')"))
        js(sh, "main", f"""const el = document.querySelector('[data-probe="field"]');
          el.value = {json.dumps(value)}; el.dispatchEvent(new Event('input', {{ bubbles: true }})); return true""")


def tree_check(sh, item_label, node_label):
    """Clicks the check box of a node of the check tree in the form item `item_label`."""
    press(sh, mark(sh, "check", f"""[...item({json.dumps(item_label)}).querySelectorAll('.el-tree-node__content')]
      .find(e => e.querySelector('.el-tree-node__label')?.textContent.trim() === {json.dumps(node_label)})
      ?.querySelector('.el-checkbox__inner')"""))


def choose(sh, item_label, popper, option):
    """Opens the select of a form item and clicks an option of its dropdown `popper`."""
    press(sh, mark(sh, "select", f"item({json.dumps(item_label)}).querySelector('.el-select__wrapper, .el-cascader')"))
    for label in option if isinstance(option, list) else [option]:
        until(lambda: has(sh, "main", popper, label), f"{label} offered")
        press(sh, popper, label)


def save(sh):
    press(sh, ".el-dialog__footer button", "保存")
    until(lambda: not has(sh, "main", ".el-dialog__footer button", "保存"), "the form closed")


def side_menu(sh, path, *labels):
    """Opens the side menu's directories down to the last entry and clicks it; waits until its page
    at `path` is the only one left (the previous one leaves with a transition)."""
    for label in labels[:-1]:
        if not js(sh, "main", f"""return [...document.querySelectorAll('.b-menu .el-sub-menu.is-opened > .el-sub-menu__title')]
          .some(t => t.textContent.trim() === {json.dumps(label)})"""):
            click_element(sh, "main", ".b-menu .el-sub-menu__title", label)
    click_element(sh, "main", ".b-menu .el-menu-item", labels[-1])
    until(lambda: js(sh, "main", f"""return location.pathname === {json.dumps(path)}
      && document.querySelectorAll('.cl-crud').length === 1"""), f"the page {path}")


with window_manager(), fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"menusFromRecords": True, "perms": PERMS})
    fx.post("/__fixture/records", {MENU_NS: fx.get(f"/__fixture/records?namespace={MENU_NS}") + [USER_PAGE],
                                   ROLE_NS: ROLES})
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    import_config(sh, "login", config_text([{"systemId": 1, "label": "本地测试", "value": fx.url, "type": "prod"}]))
    sign_in(sh, "login", fx, "admin", "123456")
    sh.wait(type="window-mapped", label="main", timeout=60)
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".b-menu", "系统管理"), "the server's menus in main")
    click_element(sh, "main", ".app-bar__max")
    until(lambda: sh.cmd("geometry", window="main")["width"] == 1280, "main filling the screen")

    # Users: into the department 前端组, a user with the role 开发; then edited.
    side_menu(sh, "/sys/user", "系统管理", "权限管理", "系统用户")
    until(lambda: has(sh, "main", ".dept-list__name", "前端组"), "the department tree")
    click_element(sh, "main", ".dept-list__name", "前端组")
    until(lambda: any(e["body"].get("departmentIds") == [3] for e in requests(fx, "/admin/base/sys/user/page")),
          "the users of 前端组 asked for")
    click_element(sh, "main", ADD, "新增")
    until(lambda: has(sh, "main", ".el-dialog .el-form-item__label", "角色"), "the user form")
    fill(sh, {"姓名": "壳内用户", "昵称": "壳", "用户名": "shelluser", "密码": "secret12"})
    choose(sh, "角色", ".el-select-dropdown__item:not(.is-disabled)", "开发")
    click_element(sh, "main", ".el-dialog .cl-dialog__title")  # closes the multiple select's list
    until(lambda: not has(sh, "main", ".el-select-dropdown__item", "运营"), "the role list closed")
    save(sh)
    add = until(lambda: requests(fx, "/admin/base/sys/user/add"), "the user saved")[0]["body"]
    check((add["username"], add["departmentId"], add["roleIdList"], add["password"]) == ("shelluser", 3, [2], "secret12"), add)
    until(lambda: has(sh, "main", ".cl-crud .el-table__row", "shelluser"), "the new user in the table")

    click_element(sh, "main", mark(sh, "edit", """[...[...document.querySelectorAll('.cl-crud .el-table__row')]
      .find(r => r.textContent.includes('shelluser')).querySelectorAll('button')].find(b => b.textContent.trim() === '编辑')"""))
    until(lambda: js(sh, "main", """const i = [...document.querySelectorAll('.el-dialog input')]
      .find(e => e.value === 'shelluser'); return !!i"""), "the stored user in the form")
    fill(sh, {"备注": "壳内编辑"})
    save(sh)
    update = until(lambda: requests(fx, "/admin/base/sys/user/update"), "the user updated")[0]["body"]
    check(update["remark"] == "壳内编辑" and update["departmentId"] == 3 and "password" not in update, update)
    check(update["roleIdList"] == [2], update)

    # Roles: function rights of the directory 权限管理, data rights of 研发部 alone.
    side_menu(sh, "/sys/role", "系统管理", "权限管理", "角色列表")
    until(lambda: has(sh, "main", ".cl-crud .el-table", "运营"), "the role table")
    click_element(sh, "main", ADD, "新增")
    until(lambda: has(sh, "main", ".cl-menu-check .el-tree-node__label", "系统管理"), "the menu tree of the role form")
    fill(sh, {"名称": "壳内角色", "标识": "shell-role"})
    press(sh, mark(sh, "expand", """[...item('功能权限').querySelectorAll('.el-tree-node__content')]
      .find(e => e.textContent.trim() === '系统管理').querySelector('.el-tree-node__expand-icon')"""))
    until(lambda: has(sh, "main", ".cl-menu-check .el-tree-node__label", "权限管理"), "the directory opened")
    tree_check(sh, "功能权限", "权限管理")
    until(lambda: has(sh, "main", ".cl-dept-check .el-tree-node__label", "研发部"), "the department tree of the role form")
    tree_check(sh, "数据权限", "研发部")
    save(sh)
    role = until(lambda: requests(fx, "/admin/base/sys/role/add"), "the role saved")[0]["body"]
    check((role["name"], role["label"]) == ("壳内角色", "shell-role"), role)
    # 权限管理 with all below it (user page included), then its half-checked parent 系统管理.
    check(role["menuIdList"] == [2, 3, 4, 5, 6, 7, 8, 9, 15, 1], role["menuIdList"])
    check(role["departmentIdList"] == [2], role)
    until(lambda: has(sh, "main", ".cl-crud .el-table", "壳内角色"), "the new role in the table")

    # Menus: a menu under 数据管理 with a view file and an icon, then in the side menu. The menu
    # editor is the first menu page: the home page "/".
    side_menu(sh, "/", "系统管理", "权限管理", "菜单列表")
    until(lambda: has(sh, "main", ".cl-crud .el-table", "用户管理"), "the menu table")
    before = len(requests(fx, "/admin/base/comm/permmenu"))
    click_element(sh, "main", ADD, "新增")
    until(lambda: has(sh, "main", ".el-dialog .el-form-item__label", "节点名称"), "the menu form")
    press(sh, mark(sh, "type", "[...item('节点类型').querySelectorAll('.el-radio')].find(e => e.textContent.includes('菜单'))"))
    until(lambda: has(sh, "main", ".el-dialog .el-form-item__label", "文件路径"), "the menu's items")
    fill(sh, {"节点名称": "壳内菜单", "节点路由": "/shell/bin"})
    choose(sh, "上级节点", ".el-tree-select__popper .el-select-dropdown__item", "数据管理")
    choose(sh, "文件路径", ".el-cascader__dropdown .el-cascader-node__label", ["recycle", "views", "data.vue"])
    choose(sh, "图标", '.cl-menu-icon__popper .el-select-dropdown__item[title="icon-delete"]', "")
    until(lambda: has(sh, "main", ".el-dialog .cl-menu-icon__current"), "the chosen icon shown")
    save(sh)
    menu = until(lambda: requests(fx, "/admin/base/sys/menu/add"), "the menu saved")[0]["body"]
    got = {k: menu.get(k) for k in ("type", "name", "parentId", "router", "viewPath", "icon")}
    check(got == {"type": 1, "name": "壳内菜单", "parentId": 10, "router": "/shell/bin",
                   "viewPath": "modules/recycle/views/data.vue", "icon": "icon-delete"}, menu)
    until(lambda: len(requests(fx, "/admin/base/comm/permmenu")) > before, "the user's menus fetched again")
    side_menu(sh, "/shell/bin", "系统管理", "数据管理", "壳内菜单")
    print("ok: users, roles and menus in main: a user added and edited, a role with function and data rights, "
          "a menu with a view file and icon in the side menu")
