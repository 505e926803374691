// Figures of a bench run, as JSON lines in build/bench/figures.jsonl (one object a line, appended;
// scripts/bench.sh empties the file when a run starts). bench/summary.mjs prints them as one table.
import { appendFileSync, mkdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

export const FIGURES_FILE = join(dirname(fileURLToPath(import.meta.url)), '..', 'build', 'bench', 'figures.jsonl')

/** Appends one figure. `goal` is a short text such as "≤ 1.10"; `met` true/false, or null where the
 * figure has no goal. */
export function writeFigure({ area, figure, value, goal = null, met = null }) {
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new Error(`${area}: "${figure}" is not a number: ${value}`)
  mkdirSync(dirname(FIGURES_FILE), { recursive: true })
  appendFileSync(FIGURES_FILE, JSON.stringify({ area, figure, value, goal, met }) + '\n')
}

/** The figure against an upper bound: its goal text and whether it is met. */
export function atMost(value, bound, digits = 2) {
  return { value: Number(value.toFixed(digits)), goal: `≤ ${bound.toFixed(digits)}`, met: value <= bound }
}

export const median = (list) => {
  const s = [...list].sort((a, b) => a - b)
  const m = Math.floor(s.length / 2)
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2
}
