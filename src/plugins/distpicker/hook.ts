// Form hook "pca": a form field that picks a region fills the form's province, city and district
// on submit and is itself left out of what is sent; when the form opens it shows them.
import type { HookFn } from '/#/crud'

const FIELDS = ['province', 'city', 'district'] as const

const filled = (v: unknown) => v !== undefined && v !== null && v !== ''

export const pcaHook: HookFn = (value, { form, method }) => {
  if (method === 'bind') return FIELDS.map((f) => form[f]).filter(filled)
  const names = Array.isArray(value) ? value : []
  FIELDS.forEach((f, i) => (form[f] = filled(names[i]) ? names[i] : ''))
  return undefined
}
