// The last table of `make bench`: every figure the benches of this run wrote to
// build/bench/figures.jsonl (one JSON object a line: area, figure, value, goal, met), in the order
// they were written, with its goal and whether it is met.
//
//   node bench/summary.mjs [file]
import { existsSync, readFileSync } from 'node:fs'
import { FIGURES_FILE } from './figures.mjs'

export function readFigures(text) {
  const figures = []
  const faults = []
  text.split('\n').forEach((line, i) => {
    if (!line.trim()) return
    try {
      const f = JSON.parse(line)
      if (!f || typeof f !== 'object' || typeof f.figure !== 'string' || typeof f.value !== 'number') throw new Error('not a figure')
      figures.push(f)
    } catch (err) {
      faults.push(`line ${i + 1}: ${err.message}`)
    }
  })
  return { figures, faults }
}

const fmt = (v) => (Number.isInteger(v) ? String(v) : Math.abs(v) >= 100 ? v.toFixed(0) : v.toFixed(2))
const verdict = (met) => (met === true ? 'met' : met === false ? 'NOT MET' : '—')
/** Per-round ratios: "min–max of n" beside the median. */
const spreadText = (s) => (s && typeof s.min === 'number' && typeof s.max === 'number' ? `${fmt(s.min)}–${fmt(s.max)} of ${s.n}` : '')

export function summaryTable(figures) {
  const rows = figures.map((f) => [String(f.area ?? ''), f.figure, fmt(f.value), spreadText(f.spread), f.goal ?? '—', verdict(f.met)])
  const head = ['area', 'figure', 'value', 'rounds min–max', 'goal', '']
  const width = head.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)))
  const line = (r) => r.map((cell, c) => (c === 2 ? cell.padStart(width[c]) : cell.padEnd(width[c]))).join('  ').trimEnd()
  const goals = figures.filter((f) => f.met === true || f.met === false)
  return [
    line(head),
    width.map((w) => '-'.repeat(w)).join('  '),
    ...rows.map(line),
    '',
    `${goals.filter((f) => f.met).length} of ${goals.length} goals met`,
  ].join('\n')
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const file = process.argv[2] ?? FIGURES_FILE
  const { figures, faults } = existsSync(file) ? readFigures(readFileSync(file, 'utf8')) : { figures: [], faults: [`${file} is missing`] }
  console.log('\n== summary: every figure of this run, its goal and whether it is met')
  console.log(summaryTable(figures))
  for (const f of faults) console.log(`(skipped ${f})`)
}
