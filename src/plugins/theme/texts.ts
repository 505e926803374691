import { defineGroup } from '/@/utils/texts'

// Theme names and the theme drawer.
export default defineGroup('theme', [
  ['默认', 'Default', '默認'],
  ['翠绿', 'Emerald', '翠綠'],
  ['紫檀', 'Rosewood', '紫檀'],
  ['金橙', 'Gold Orange', '金橙'],
  ['樱桃', 'Cherry', '櫻桃'],
  ['薄荷', 'Mint', '薄荷'],
  ['青灰', 'Slate Gray', '青灰'],
  ['珊瑚', 'Coral', '珊瑚'],
  ['设置主题', 'Set Theme', '設置主題'],
  ['推荐', 'Recommend', '推薦'],
  ['自定义主色', 'Customize Primary Color', '自定義主色'],
  ['菜单分组显示', 'Group Menu Display', '菜單分組顯示'],
  ['转场动画', 'Transition Animation', '轉場動畫'],
  ['切换主题', 'Switch Theme', '切換主題'],
])
