import { defineAsyncComponent } from 'vue'
import { defineModuleConfig } from '/@/registry'

// The charts library is large: it loads in the background and "v-chart" renders once it is there.
const loadChart = () => import('./chart').then((m) => m.default)

export default defineModuleConfig(() => ({
  order: 99,
  label: 'ECharts 图表',
  install(app) {
    app.component('v-chart', defineAsyncComponent(loadChart))
    setTimeout(() => void loadChart().catch(() => {}), 2000)
  },
}))
