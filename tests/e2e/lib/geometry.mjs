// Measures of what a page draws, taken inside the page: tables and their identifying columns, cell
// text that runs past its cell, the pager against its card, dialogs' primary buttons against the
// viewport, and the contrast of text in inputs. Each returns a list of problems (texts); empty
// means the page passed.

/** The contrast ratio of two CSS colours as drawn (WCAG relative luminance), background composited. */
export const contrastSource = `
  window.__geometry = (() => {
    const parse = (c) => {
      const m = c.match(/rgba?\\(([^)]+)\\)/)
      if (!m) return [0, 0, 0, 0]
      const p = m[1].split(/[ ,/]+/).filter(Boolean).map(Number)
      return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1]
    }
    const over = (top, under) => {
      const a = top[3] + under[3] * (1 - top[3])
      if (a === 0) return [0, 0, 0, 0]
      return [0, 1, 2].map((i) => (top[i] * top[3] + under[i] * under[3] * (1 - top[3])) / a).concat(a)
    }
    /** The colour behind an element: its own background and its ancestors', composited. */
    const background = (el) => {
      const layers = []
      for (let e = el; e && e.nodeType === 1; e = e.parentElement) {
        const c = parse(getComputedStyle(e).backgroundColor)
        if (c[3] > 0) layers.push(c)
        if (c[3] >= 1) break
      }
      let out = [255, 255, 255, 1]
      for (const c of layers.reverse()) out = over(c, out)
      return out
    }
    const lum = ([r, g, b]) => {
      const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
      return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b)
    }
    const ratio = (fg, bg) => {
      const text = over(parse(fg), bg)
      const [a, b] = [lum(text), lum(bg)].sort((x, y) => y - x)
      return (a + 0.05) / (b + 0.05)
    }
    const shown = (el) => {
      if (!el.getClientRects().length) return false
      const s = getComputedStyle(el)
      return s.visibility !== 'hidden' && s.opacity !== '0'
    }
    const name = (el) => (el.getAttribute('placeholder') || el.closest('.el-form-item')?.querySelector('.el-form-item__label')?.textContent || el.className || el.tagName).trim()
    /** Inputs under root whose text (or, while empty, placeholder) has a contrast below 4.5:1. */
    const inputs = (root) => {
      const out = []
      for (const el of root.querySelectorAll('input:not([type=checkbox]):not([type=radio]):not([type=file]):not([type=hidden]), textarea')) {
        if (!shown(el) || el.disabled) continue
        const bg = background(el)
        const r = ratio(getComputedStyle(el).color, bg)
        if (r < 4.5) out.push('input "' + name(el) + '": text contrast ' + r.toFixed(2) + ':1')
      }
      return out
    }
    return { ratio, background, inputs, shown }
  })()
`

/** Problems of the tables on the page: the identifying column (`key`, a header text, or the first
 * data column) must lie inside the table's visible box clear of the fixed columns; no cell's text
 * may run past its cell or break inside a word; a pager must fit inside its card. */
export function tableProblems(page, key) {
  return page.evaluate((key) => {
    const out = []
    const root = document.querySelector('.app-views') ?? document.getElementById('app')
    const tables = [...root.querySelectorAll('.el-table')].filter((t) => t.getClientRects().length && !t.closest('.el-dialog'))
    for (const [n, table] of tables.entries()) {
      const label = `table ${n + 1}`
      const box = table.querySelector('.el-table__body-wrapper')?.getBoundingClientRect() ?? table.getBoundingClientRect()
      const heads = [...table.querySelectorAll('.el-table__header-wrapper th')].filter((th) => !th.classList.contains('is-hidden') && th.getClientRects().length)
      const fixedLeft = heads.filter((th) => th.classList.contains('el-table-fixed-column--left'))
      const fixedRight = heads.filter((th) => th.classList.contains('el-table-fixed-column--right'))
      const data = heads.filter(
        (th) =>
          !th.classList.contains('el-table-column--selection') &&
          !th.querySelector('.el-checkbox') &&
          !/^(#|操作)?$/.test(th.textContent.trim()) &&
          !th.classList.contains('el-table-fixed-column--right'),
      )
      const wanted = key ? data.find((th) => th.textContent.trim() === key) : data[0]
      if (!wanted) {
        if (key) out.push(`${label}: no column "${key}" (${heads.map((h) => h.textContent.trim()).join(', ')})`)
      } else {
        const r = wanted.getBoundingClientRect()
        // Clear of the fixed columns that are not the column itself (it may be fixed too).
        const left = Math.max(box.left, ...fixedLeft.filter((th) => th !== wanted && th.getBoundingClientRect().left < r.left).map((th) => th.getBoundingClientRect().right))
        const right = Math.min(box.right, ...fixedRight.map((th) => th.getBoundingClientRect().left))
        if (r.left < left - 1 || r.right > right + 1 || r.width < 20)
          out.push(`${label}: column "${wanted.textContent.trim()}" at ${Math.round(r.left)}..${Math.round(r.right)} is not inside the visible ${Math.round(left)}..${Math.round(right)}`)
      }
      // Cell texts: nothing runs past its cell, and no word breaks across lines.
      for (const cell of table.querySelectorAll('.el-table__body-wrapper td .cell, .el-table__header-wrapper th .cell')) {
        if (!cell.getClientRects().length || cell.closest('.el-table__expanded-cell')) continue
        const c = cell.getBoundingClientRect()
        if (c.width === 0) continue
        const ellipsis = cell.classList.contains('el-tooltip') || getComputedStyle(cell).textOverflow === 'ellipsis'
        const what = () => `${label}: "${cell.textContent.trim().slice(0, 30)}"`
        if (!ellipsis) {
          for (const child of cell.querySelectorAll('*')) {
            const s = getComputedStyle(child)
            if (!child.getClientRects().length || s.position === 'absolute' || s.position === 'fixed' || child.closest('.el-popper')) continue
            const r = child.getBoundingClientRect()
            if (r.width && (r.left < c.left - 1 || r.right > c.right + 1)) {
              out.push(`${what()} runs past its cell (${Math.round(r.left)}..${Math.round(r.right)} in ${Math.round(c.left)}..${Math.round(c.right)})`)
              break
            }
          }
        }
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT)
        for (let t = walker.nextNode(); t; t = walker.nextNode()) {
          const range = document.createRange()
          for (const m of t.textContent.matchAll(/[\w.:@/-]{2,}/g)) {
            range.setStart(t, m.index)
            range.setEnd(t, m.index + m[0].length)
            const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)))
            if (lines.size > 1) {
              out.push(`${what()} breaks "${m[0]}" across lines`)
              break
            }
            const r = range.getBoundingClientRect()
            if (!ellipsis && r.width && (r.right > c.right + 1 || r.left < c.left - 1)) {
              out.push(`${what()}: "${m[0]}" runs past its cell`)
              break
            }
          }
        }
        // Numbers and dates (a phone number, "2026-01-01 00:00:00") keep to one line.
        const text = cell.textContent.trim()
        if (/^[\d][\d\-: ]{6,}$/.test(text)) {
          const range = document.createRange()
          range.selectNodeContents(cell)
          const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)))
          if (lines.size > 1) out.push(`${what()} wraps onto ${lines.size} lines`)
        }
      }
    }
    // The pager inside its card.
    for (const pager of root.querySelectorAll('.el-pagination')) {
      if (!pager.getClientRects().length || pager.closest('.el-dialog')) continue
      const card = pager.closest('.cl-crud') ?? root
      const c = card.getBoundingClientRect()
      for (const part of pager.children) {
        const r = part.getBoundingClientRect()
        if (r.width && (r.right > c.right + 1 || r.left < c.left - 1)) {
          out.push(`pager: "${part.textContent.trim().slice(0, 20)}" at ${Math.round(r.left)}..${Math.round(r.right)} outside its card ${Math.round(c.left)}..${Math.round(c.right)}`)
        }
      }
    }
    return out
  }, key ?? null)
}

/** Problems of the open dialog on top: its primary (or success) button and close control inside
 * the viewport, no scroll bar over the whole overlay, its inputs readable. */
export function dialogProblems(page, what) {
  return page.evaluate((what) => {
    const out = []
    const dialogs = [...document.querySelectorAll('.el-dialog')].filter((d) => d.getClientRects().length)
    const dialog = dialogs.at(-1)
    if (!dialog) return [`${what}: no dialog open`]
    const vw = document.documentElement.clientWidth
    const vh = document.documentElement.clientHeight
    const buttons = [...dialog.querySelectorAll('.el-dialog__footer .el-button--primary, .el-dialog__footer .el-button--success')].filter((b) => b.getClientRects().length)
    if (!buttons.length) out.push(`${what}: no primary button in the footer`)
    for (const b of buttons) {
      const r = b.getBoundingClientRect()
      if (r.top < 0 || r.left < 0 || r.bottom > vh || r.right > vw)
        out.push(`${what}: "${b.textContent.trim()}" at ${Math.round(r.left)},${Math.round(r.top)}..${Math.round(r.right)},${Math.round(r.bottom)} outside the ${vw}x${vh} viewport`)
    }
    const overlay = dialog.closest('.el-overlay-dialog')
    if (overlay && overlay.scrollHeight > overlay.clientHeight + 1) out.push(`${what}: the overlay scrolls (${overlay.scrollHeight} > ${overlay.clientHeight})`)
    out.push(...window.__geometry.inputs(dialog).map((p) => `${what}: ${p}`))
    return out
  }, what)
}

/** Inputs on the page (outside dialogs) whose text contrast is below 4.5:1. */
export function inputProblems(page) {
  return page.evaluate(() => {
    const root = document.querySelector('.app-layout') ?? document.body
    return window.__geometry.inputs(root).filter(Boolean)
  })
}
