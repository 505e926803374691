// Mounting a console page in tests as the console shows it: the widget library, the CRUD library
// with this console's settings, the code view and the permission directive, and a signed-in
// user's permission strings.
import type { Component } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { mountWithCrud } from '/#/crud/test/helpers'
import ClCodeJson from '/$/base/components/code-json/index.vue'
import permission from '/$/base/directives/permission'
import { useMenuStore } from '/$/base/store/menu'

export function mountPage(component: Component, { perms = [] as string[] } = {}) {
  const pinia = createPinia()
  setActivePinia(pinia)
  useMenuStore().setPerms(perms)
  return mountWithCrud(component, {
    crud: { dict: { sort: { prop: 'order', order: 'sort' } } },
    plugins: [
      pinia,
      {
        install(app) {
          app.component('cl-code-json', ClCodeJson)
          app.directive('permission', permission)
        },
      },
    ],
  })
}

/** Cell texts of the table's rows. */
export const rowTexts = (w: { findAll: (s: string) => any[] }) =>
  w.findAll('.el-table__body-wrapper tr.el-table__row').map((tr: any) => tr.findAll('td .cell').map((c: any) => c.text()))
