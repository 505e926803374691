// Request parameters as the request log shows them: the values of keys that name secrets are
// masked. The record itself is left as the server sent it.

export const MASK = '******'

// Compared with the key in lower case, without "_" and "-": "refresh_token" is "refreshtoken".
const SECRET_PARTS = [
  'password', 'passwd', 'pwd', 'secret', 'token', 'verifycode', 'captchacode', 'smscode', 'apikey',
  'accesskey', 'privatekey', 'authorization', 'cookie', 'credential',
]

export function isSecretKey(key: string): boolean {
  const k = key.toLowerCase().replace(/[_-]/g, '')
  return SECRET_PARTS.some((part) => k.includes(part))
}

function maskValue(value: unknown, seen: WeakSet<object>): unknown {
  if (value === null || typeof value !== 'object') return value
  if (seen.has(value)) return undefined
  seen.add(value)
  if (Array.isArray(value)) return value.map((v) => maskValue(v, seen))
  const out: Record<string, unknown> = {}
  for (const [k, v] of Object.entries(value)) out[k] = isSecretKey(k) && v !== null && v !== '' ? MASK : maskValue(v, seen)
  return out
}

/** A copy of `params` with secret values masked at any depth; a text holding a JSON object or list
 * is read and masked too. Anything else comes back unchanged. */
export function maskSecrets(params: unknown): unknown {
  if (typeof params === 'string') {
    const text = params.trim()
    if (!text.startsWith('{') && !text.startsWith('[')) return params
    try {
      return maskValue(JSON.parse(text), new WeakSet())
    } catch {
      return params
    }
  }
  return maskValue(params, new WeakSet())
}
