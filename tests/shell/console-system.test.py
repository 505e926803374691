#!/usr/bin/env python3
# Roles and menus inside the real shell, in the window "main", against the fixture administration
# server: the side menu (the server's menu records) leads to the role page, where a new role gets a
# whole directory of function rights; then to the menu editor, where a new directory is saved and
# the user's menus are fetched again, so it shows in the side menu.
import os, sys
sys.path.insert(0, os.path.join(os.environ["ZORVIK_REPO_DIR"], "tests/shell/lib"))
from zshell import Shell
from console_session import until, fixture_server, config_text, has, click_element, import_config, sign_in, js

PERMS = ["base:sys:menu:add", "base:sys:menu:delete", "base:sys:menu:update", "base:sys:menu:info",
         "base:sys:menu:list", "base:sys:menu:page", "base:sys:menu:export",
         "base:sys:role:add", "base:sys:role:delete", "base:sys:role:update", "base:sys:role:info",
         "base:sys:role:list", "base:sys:role:page", "base:sys:department:list"]


def requests(fx, op):
    return [e for e in fx.get("/__fixture/journal") if e["path"].endswith(op)]


def side_menu(sh, *labels):
    """Opens the side menu's directories and clicks the last entry."""
    for label in labels[:-1]:
        if not has(sh, "main", ".b-menu .el-menu-item", labels[-1]):
            click_element(sh, "main", ".b-menu .el-sub-menu__title", label)
    click_element(sh, "main", ".b-menu .el-menu-item", labels[-1])


with fixture_server() as fx, Shell() as sh:
    fx.post("/__fixture/switch", {"menusFromRecords": True, "perms": PERMS})
    sh.wait(type="window-mapped", label="login", timeout=60)
    sh.wait(type="load", label="login", phase="finished", timeout=60)
    import_config(sh, "login", config_text([{"systemId": 1, "label": "本地测试", "value": fx.url, "type": "prod"}]))
    sign_in(sh, "login", fx, "admin", "123456")
    sh.wait(type="window-mapped", label="main", timeout=60)
    sh.wait(type="load", label="main", phase="finished", timeout=60)
    until(lambda: has(sh, "main", ".b-menu", "系统管理"), "the server's menus in main")

    # Roles: a new role with the whole directory "系统管理" as its function rights.
    side_menu(sh, "系统管理", "权限管理", "角色列表")
    until(lambda: has(sh, "main", ".cl-crud .el-table", "name-1"), "the role table")
    click_element(sh, "main", ".cl-crud button", "新增")
    until(lambda: has(sh, "main", ".cl-menu-check .el-tree-node__label", "系统管理"), "the menu tree of the role form")
    js(sh, "main", """
      const item = (label) => [...document.querySelectorAll('.el-dialog .el-form-item')]
        .find(e => e.querySelector('.el-form-item__label')?.textContent.trim() === label);
      for (const [label, v] of [['名称', '壳内角色'], ['标识', 'shell-role']]) {
        const el = item(label).querySelector('input'); el.value = v; el.dispatchEvent(new Event('input', { bubbles: true }))
      }
      return true""")
    js(sh, "main", """[...document.querySelectorAll('.cl-menu-check .el-tree-node__content')]
      .find(e => e.textContent.includes('系统管理')).querySelector('.el-checkbox__input').click(); return true""")
    click_element(sh, "main", ".el-dialog__footer button", "保存")
    add = until(lambda: requests(fx, "/admin/base/sys/role/add"), "the role saved")[0]
    assert add["body"]["name"] == "壳内角色" and add["body"]["label"] == "shell-role", add["body"]
    assert sorted(add["body"]["menuIdList"]) == list(range(1, 13)), add["body"]["menuIdList"]
    assert add["body"]["departmentIdList"] == [], add["body"]
    until(lambda: has(sh, "main", ".cl-crud .el-table", "壳内角色"), "the new role in the table")

    # Menus: a new root directory; the list reload fetches the user's menus, which now hold it.
    side_menu(sh, "系统管理", "权限管理", "菜单列表")
    until(lambda: has(sh, "main", ".cl-crud .el-table", "用户管理"), "the menu table")
    before = len(requests(fx, "/admin/base/comm/permmenu"))
    click_element(sh, "main", ".cl-crud button", "新增")
    until(lambda: has(sh, "main", ".el-dialog .el-form-item__label", "节点名称"), "the menu form")
    js(sh, "main", """const item = [...document.querySelectorAll('.el-dialog .el-form-item')]
        .find(e => e.querySelector('.el-form-item__label')?.textContent.trim() === '节点名称');
      const el = item.querySelector('input'); el.value = '壳内目录'; el.dispatchEvent(new Event('input', { bubbles: true }));
      return true""")
    click_element(sh, "main", ".el-dialog__footer button", "保存")
    add = until(lambda: requests(fx, "/admin/base/sys/menu/add"), "the menu saved")[0]
    assert add["body"]["name"] == "壳内目录" and add["body"]["type"] == 0 and add["body"]["parentId"] is None, add["body"]
    until(lambda: len(requests(fx, "/admin/base/comm/permmenu")) > before, "the user's menus fetched again")
    until(lambda: has(sh, "main", ".cl-crud .el-table", "壳内目录"), "the new directory in the table")
    print("ok: roles and menus in main: a role with a directory's rights, a new directory and the menus reloaded")
