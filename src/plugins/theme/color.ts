// Colour mixing and the primary-colour shades the widget library reads from the root element.

const HEX_COLOR = /^#[0-9a-fA-F]{6}$/

/** True for "#" followed by six hexadecimal digits, the only form the mixing understands. */
export function isHexColor(value: unknown): value is string {
  return typeof value === 'string' && HEX_COLOR.test(value)
}

function channels(color: string): [number, number, number] {
  if (!isHexColor(color)) throw new RangeError(`not a #rrggbb colour: ${String(color)}`)
  return [1, 3, 5].map((i) => parseInt(color.slice(i, i + 2), 16)) as [number, number, number]
}

// Weights are taken to six decimal places and mixed in integers, so that a channel that lies
// exactly half-way (54 × 0.3 + 19 × 0.7 = 29.5) rounds up as it should instead of falling on
// either side through floating-point error.
const SCALE = 1_000_000

/**
 * Mixes colour `a` towards colour `b` by weight `w` (clamped to 0..1): each channel is
 * round(a × (1 − w) + b × w), half up, as two lower-case hexadecimal digits.
 */
export function mixColor(a: string, b: string, w: number): string {
  const weight = Math.round(Math.min(1, Math.max(0, Number.isFinite(w) ? w : 0)) * SCALE)
  const ca = channels(a)
  const cb = channels(b)
  const mixed = ca.map((x, i) => {
    const total = x * (SCALE - weight) + cb[i] * weight
    return Math.floor((total + SCALE / 2) / SCALE)
  })
  return '#' + mixed.map((v) => v.toString(16).padStart(2, '0')).join('')
}

const WHITE = '#ffffff'
const BLACK = '#131313'

/**
 * The primary colour's variables: "--el-color-primary" and, for N = 1..9, the light and dark
 * shades. Light mode mixes the light shades towards white and the dark ones towards near-black;
 * dark mode swaps the two targets.
 */
export function primaryShades(color: string, dark: boolean): Record<string, string> {
  const lightTarget = dark ? BLACK : WHITE
  const darkTarget = dark ? WHITE : BLACK
  const vars: Record<string, string> = { '--el-color-primary': color }
  for (let n = 1; n <= 9; n++) {
    vars[`--el-color-primary-light-${n}`] = mixColor(color, lightTarget, n / 10)
    vars[`--el-color-primary-dark-${n}`] = mixColor(color, darkTarget, n / 10)
  }
  return vars
}

/** Puts the shades on the element's inline style, where they override the style sheets. */
export function applyPrimaryColor(color: string, dark: boolean, el: HTMLElement = document.documentElement): void {
  for (const [name, value] of Object.entries(primaryShades(color, dark))) el.style.setProperty(name, value)
}
