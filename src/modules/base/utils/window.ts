// Opens a console window through the shell and, once it exists, closes the one it replaces.
import { windows } from '/#/shell/bindings'
import { CONSOLE_WINDOWS } from '/#/shell/protocol'

export interface OpenWindowOptions {
  title?: string
  url?: string
  label?: string
  /** Window to close once the new one exists. */
  closeLabel?: string
  width?: number
  height?: number
  minWidth?: number
  minHeight?: number
  resizable?: boolean
  decorations?: boolean
  visible?: boolean
  x?: number
  y?: number
}

export async function openWindow(options: OpenWindowOptions = {}): Promise<void> {
  const o = {
    title: '',
    url: CONSOLE_WINDOWS.main.route,
    label: CONSOLE_WINDOWS.main.label,
    width: CONSOLE_WINDOWS.main.width,
    height: CONSOLE_WINDOWS.main.height,
    minWidth: 800,
    minHeight: 600,
    resizable: true,
    decorations: false,
    visible: true,
    x: 0,
    y: 0,
    ...options,
  }
  if (windows.currentLabel() === o.label) return

  try {
    await windows.create({
      title: o.title,
      url: o.url,
      fullscreen: false,
      resizable: o.resizable,
      center: o.x === 0 || o.y === 0,
      width: o.width,
      height: o.height,
      minHeight: o.minHeight,
      minWidth: o.minWidth,
      skipTaskbar: false,
      decorations: o.decorations,
      titleBarStyle: 'overlay',
      hiddenTitle: true,
      visible: o.visible,
      x: o.x,
      y: o.y,
      focus: true,
      label: o.label,
    })
  } catch (err) {
    console.error('窗口创建失败', err)
    return
  }
  console.log('窗口创建成功')
  if (o.closeLabel) {
    try {
      const labels = await windows.getAll()
      if (labels.includes(o.closeLabel)) await windows.close(o.closeLabel)
    } catch (err) {
      console.error(err)
    }
  }
}
