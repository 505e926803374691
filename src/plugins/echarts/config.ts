import { defineAsyncComponent } from 'vue'
import { defineModuleConfig } from '/@/registry'
import { beyondSignIn } from '/@/utils/beyond-sign-in'

// The charts library is large: it loads in the background and "v-chart" renders once it is there.
const loadChart = () => import('./chart').then((m) => m.default)

export default defineModuleConfig(() => ({
  order: 99,
  label: 'ECharts 图表',
  install(app) {
    app.component('v-chart', defineAsyncComponent(loadChart))
    // Not in a window that only signs in: it never draws a chart.
    void beyondSignIn.then(() => setTimeout(() => void loadChart().catch(() => {}), 2000))
  },
}))
