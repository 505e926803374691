// The system configuration text: Base64 of salt (16 bytes), IV (16 bytes) and the AES-256-CBC
// ciphertext of the system list; the key comes from the pass phrase through PBKDF2-HMAC-SHA-256.
// It keeps server addresses out of plain sight; anyone holding the pass phrase can read and make
// such texts, so it is no protection of its own.

const SALT_BYTES = 16
const IV_BYTES = 16
const ITERATIONS = 100_000

export class ConfigCipherError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'ConfigCipherError'
  }
}

function subtleOf(c: Crypto | undefined): SubtleCrypto {
  const subtle = c?.subtle
  if (!subtle) throw new ConfigCipherError('Web Crypto is not available')
  return subtle
}

/** Standard Base64; ASCII white space (line breaks included) is skipped, as the platform's
 * forgiving decoder does. */
export function base64ToBytes(text: string): Uint8Array {
  const clean = text.replace(/[\t\n\f\r ]+/g, '')
  let bin: string
  try {
    bin = atob(clean)
  } catch {
    throw new ConfigCipherError('not Base64')
  }
  const out = new Uint8Array(bin.length)
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i)
  return out
}

export function bytesToBase64(bytes: Uint8Array): string {
  let bin = ''
  const CHUNK = 0x8000
  for (let i = 0; i < bytes.length; i += CHUNK) {
    bin += String.fromCharCode(...bytes.subarray(i, i + CHUNK))
  }
  return btoa(bin)
}

async function deriveKey(subtle: SubtleCrypto, passphrase: string, salt: Uint8Array): Promise<CryptoKey> {
  const material = await subtle.importKey('raw', new TextEncoder().encode(passphrase), 'PBKDF2', false, [
    'deriveKey',
  ])
  return subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt, iterations: ITERATIONS },
    material,
    { name: 'AES-CBC', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  )
}

export const ConfigCipher = {
  /** The plaintext of a configuration text; fails on a wrong pass phrase or a damaged text. */
  async decrypt(text: string, passphrase: string, crypto: Crypto | undefined = globalThis.crypto): Promise<string> {
    const subtle = subtleOf(crypto)
    const bytes = base64ToBytes(String(text ?? ''))
    const body = bytes.length - SALT_BYTES - IV_BYTES
    if (body <= 0 || body % 16 !== 0) throw new ConfigCipherError('damaged configuration text')
    const salt = bytes.slice(0, SALT_BYTES)
    const iv = bytes.slice(SALT_BYTES, SALT_BYTES + IV_BYTES)
    const key = await deriveKey(subtle, passphrase, salt)
    let plain: ArrayBuffer
    try {
      plain = await subtle.decrypt({ name: 'AES-CBC', iv }, key, bytes.slice(SALT_BYTES + IV_BYTES))
    } catch {
      throw new ConfigCipherError('wrong pass phrase or damaged text')
    }
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(plain)
    } catch {
      throw new ConfigCipherError('wrong pass phrase or damaged text')
    }
  },

  /** A configuration text for the plaintext, with a fresh salt and IV every time. */
  async encrypt(plaintext: string, passphrase: string, crypto: Crypto | undefined = globalThis.crypto): Promise<string> {
    const subtle = subtleOf(crypto)
    const salt = crypto!.getRandomValues(new Uint8Array(SALT_BYTES))
    const iv = crypto!.getRandomValues(new Uint8Array(IV_BYTES))
    const key = await deriveKey(subtle, passphrase, salt)
    const cipher = new Uint8Array(await subtle.encrypt({ name: 'AES-CBC', iv }, key, new TextEncoder().encode(plaintext)))
    const out = new Uint8Array(SALT_BYTES + IV_BYTES + cipher.length)
    out.set(salt, 0)
    out.set(iv, SALT_BYTES)
    out.set(cipher, SALT_BYTES + IV_BYTES)
    return bytesToBase64(out)
  },
}

export default ConfigCipher
