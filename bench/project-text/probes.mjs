// Set-up and in-page probes of the project text benchmark. The probes are plain functions run
// inside the page (Chromium through the browser driver, WebKit through the shell's "eval"), so
// they use nothing but the page itself.
import { LANGUAGES } from '../../tests/fixture-server/families/project.mjs'

const TIME = '2026-01-01 00:00:00'

export const projectSetup = {
  path: '/project/info',
  switches: { project: { textPageSize: 100000 } },
  records: (texts) => ({
    'admin/project/info': [
      { id: 1, name: '官网', type: 'web', identifier: 'site', supportedLanguages: LANGUAGES, description: '', cmd: null, createTime: TIME, updateTime: TIME },
    ],
    'admin/project/article': [],
    'admin/project/text': texts,
  }),
  // Every language chosen: twelve boxes per text.
  storage: { __language__: LANGUAGES.map((value) => (value === 'zhCN' ? { value, label: '中文简体', disabled: true } : { value, label: value })) },
}

export function arg(name, fallback) {
  const i = process.argv.indexOf(name)
  return i >= 0 ? Number(process.argv[i + 1]) : fallback
}

export const median = (list) => percentile(list, 50)

export function percentile(list, p) {
  const sorted = [...list].sort((a, b) => a - b)
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN
}

/** From the click on "详情" in the project list to the first frame that shows the table holding
 * every text, with the text boxes of the rows in view drawn. */
export async function tableDrawnProbe({ rows }) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))
  const row = [...document.querySelectorAll('.el-table__row')].find((r) => [...r.querySelectorAll('td .cell')].some((c) => c.textContent.trim() === '官网'))
  const button = [...row.querySelectorAll('button')].find((b) => b.textContent.trim() === '详情')
  const t0 = performance.now()
  button.click()
  for (;;) {
    await new Promise((r) => requestAnimationFrame(r))
    const table = document.querySelector(`.project-text .cl-table[data-texts="${rows}"]`)
    if (table && table.querySelector('textarea')) break
    if (performance.now() - t0 > 300000) throw new Error('table not drawn')
  }
  await frame()
  return {
    ms: performance.now() - t0,
    rowsDrawn: document.querySelectorAll('.project-text .el-table__row').length,
    boxes: document.querySelectorAll('.project-text textarea').length,
    // Whether the engine sizes text boxes to their content itself, or the page measures them.
    sizesItself: CSS.supports('field-sizing', 'content'),
  }
}

/** Scrolls the table to its middle and times it to the frame that shows the rows there; then types
 * `keys` characters into one box of a row in view, each as an input event, and times each to the
 * frame after it (the frame that shows it). */
export async function typingProbe({ keys, code }) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))
  const wrap = document.querySelector('.project-text .el-table__body-wrapper .el-scrollbar__wrap')
  const t0 = performance.now()
  wrap.scrollTop = (wrap.scrollHeight - wrap.clientHeight) / 2
  await frame()
  const scrollMs = performance.now() - t0
  await frame()
  const top = wrap.getBoundingClientRect().top
  const box = [...document.querySelectorAll(`.project-text textarea[data-code="${code}"]`)].find((b) => b.getBoundingClientRect().top >= top)
  if (!box) throw new Error('no box in view after scrolling')
  const name = box.closest('tr').querySelector('.project-text-key__name').textContent.trim()
  box.focus()
  await frame()
  const times = []
  for (let i = 0; i < keys; i++) {
    const t0 = performance.now()
    box.value += 'x'
    box.dispatchEvent(new InputEvent('input', { bubbles: true, data: 'x', inputType: 'insertText' }))
    await frame()
    times.push(performance.now() - t0)
  }
  const saveEnabled = [...document.querySelectorAll('.project-text__toolbar button')].some((b) => b.textContent.trim() === '修改' && !b.disabled)
  if (!saveEnabled) throw new Error('the typed text did not mark the row changed')
  return { times, scrollMs, name }
}
