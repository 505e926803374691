import * as echarts from 'echarts'
import VChart from 'vue-echarts'

void echarts
export default VChart
