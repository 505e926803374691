// Figures of a bench run, as JSON lines in build/bench/figures.jsonl (one object a line, appended;
// scripts/bench.sh empties the file when a run starts). bench/summary.mjs prints them as one table.
import { appendFileSync, mkdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

export const FIGURES_FILE = join(dirname(fileURLToPath(import.meta.url)), '..', 'build', 'bench', 'figures.jsonl')

/** Appends one figure. `goal` is a short text such as "≤ 1.10"; `met` true/false, or null where the
 * figure has no goal; `spread` ({ min, max, n }) where the figure is the median of n rounds. */
export function writeFigure({ area, figure, value, goal = null, met = null, spread = null }) {
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new Error(`${area}: "${figure}" is not a number: ${value}`)
  mkdirSync(dirname(FIGURES_FILE), { recursive: true })
  appendFileSync(FIGURES_FILE, JSON.stringify({ area, figure, value, goal, met, ...(spread ? { spread } : {}) }) + '\n')
}

/** The figure against an upper bound: its goal text and whether it is met. */
export function atMost(value, bound, digits = 2) {
  return { value: Number(value.toFixed(digits)), goal: `≤ ${bound.toFixed(digits)}`, met: value <= bound }
}

/** A ratio taken round by round: the median of the per-round ratios (not the ratio of the
 * medians: a slow moment of the machine then moves both sides of one round, not one side of the
 * figure), with the smallest and largest round beside it. */
export function roundRatios(ours, theirs) {
  if (ours.length !== theirs.length || ours.length === 0) throw new Error('ratios need the same number of rounds on both sides')
  const ratios = ours.map((x, i) => x / theirs[i])
  return { value: median(ratios), spread: { min: Math.min(...ratios), max: Math.max(...ratios), n: ratios.length } }
}

export const median = (list) => {
  const s = [...list].sort((a, b) => a - b)
  const m = Math.floor(s.length / 2)
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2
}
