// A small router used until the console's full routes are in the tree: the layout route "index",
// the modules' pages and views, and the start-up gate before every navigation.
import { createRouter, createWebHashHistory, createWebHistory, type Router, type RouteRecordRaw } from 'vue-router'
import { defineComponent, h } from 'vue'
import { config } from '/@/config'
import { Loading } from '/@/utils/loading'
import { setCurrentRouter } from '/$/base/router/current'

const Blank = defineComponent({
  name: 'ConsoleHome',
  setup: () => () => h('div', { class: 'console-home' }, h('router-view')),
})

const NotFound = defineComponent({
  name: 'ConsoleNotFound',
  setup: () => () => h('div', { class: 'console-404' }, '404'),
})

export function createFallbackRouter(): Router {
  const router = createRouter({
    history: config.app.router.mode === 'history' ? createWebHistory() : createWebHashHistory(),
    routes: [
      { path: '/', name: 'index', component: Blank, children: [] },
      { path: '/:pathMatch(.*)*', name: 'catchAll', component: NotFound },
    ],
  })
  const added: (() => void)[] = []

  router.beforeEach(async () => {
    await Loading.wait()
    return true
  })
  router.afterEach(() => Loading.close())

  const ops = {
    append(routes: RouteRecordRaw | RouteRecordRaw[]) {
      for (const r of Array.isArray(routes) ? routes : [routes]) {
        const top = (r as any).isPage || !(r as any).parent
        added.push(top ? router.addRoute(r) : router.addRoute('index', r))
      }
    },
    del(name: string) {
      if (router.hasRoute(name)) router.removeRoute(name)
    },
    clear() {
      added.splice(0).forEach((remove) => remove())
    },
  }
  setCurrentRouter(ops)
  Object.assign(router, ops)
  return router
}
