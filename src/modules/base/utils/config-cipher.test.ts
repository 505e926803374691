/// <reference types="node" />
import { describe, expect, it } from 'vitest'
import { webcrypto, createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from 'node:crypto'
import { ConfigCipher, base64ToBytes } from './config-cipher'

// jsdom may not carry Web Crypto; Node's is the same interface.
const nodeCrypto = webcrypto as unknown as Crypto

const systems = JSON.stringify([
  { systemId: 1, label: '测试平台', value: 'http://127.0.0.1:8001', type: 'sys' },
  { systemId: 'b', label: 'Prod ✓', value: 'https://admin.example.test', type: 'test' },
])

// An independent maker of configuration texts, to pin the format.
function nodeEncrypt(plain: string, pass: string) {
  const salt = randomBytes(16)
  const iv = randomBytes(16)
  const key = pbkdf2Sync(Buffer.from(pass, 'utf8'), salt, 100_000, 32, 'sha256')
  const c = createCipheriv('aes-256-cbc', key, iv)
  return Buffer.concat([salt, iv, c.update(plain, 'utf8'), c.final()]).toString('base64')
}

describe('ConfigCipher', () => {
  it('two texts of the same list differ, and both open to it', async () => {
    const a = await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto)
    const b = await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto)
    expect(a).not.toBe(b)
    expect(await ConfigCipher.decrypt(a, 'qorta', nodeCrypto)).toBe(systems)
    expect(await ConfigCipher.decrypt(b, 'qorta', nodeCrypto)).toBe(systems)
  })

  it('reads texts made elsewhere by the same recipe, line breaks and all', async () => {
    const text = nodeEncrypt(systems, 'qorta')
    const wrapped = text.replace(/(.{60})/g, '$1\r\n') + '\n'
    expect(await ConfigCipher.decrypt(wrapped, 'qorta', nodeCrypto)).toBe(systems)
    // And what it makes, the other recipe reads.
    const made = base64ToBytes(await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto))
    const key = pbkdf2Sync('qorta', made.subarray(0, 16), 100_000, 32, 'sha256')
    const d = createDecipheriv('aes-256-cbc', key, made.subarray(16, 32))
    expect(Buffer.concat([d.update(made.subarray(32)), d.final()]).toString('utf8')).toBe(systems)
  })

  it.each([
    ['a wrong pass phrase', async () => ConfigCipher.decrypt(await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto), 'qortb', nodeCrypto)],
    ['a truncated text', async () => ConfigCipher.decrypt((await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto)).slice(0, 60), 'qorta', nodeCrypto)],
    ['a damaged text', async () => {
      // Flipping the last byte of the next-to-last block always spoils the padding.
      const bytes = base64ToBytes(await ConfigCipher.encrypt(systems, 'qorta', nodeCrypto))
      bytes[bytes.length - 17] ^= 0xff
      return ConfigCipher.decrypt(Buffer.from(bytes).toString('base64'), 'qorta', nodeCrypto)
    }],
    ['a text that is not Base64', async () => ConfigCipher.decrypt('this is *not* base64!', 'qorta', nodeCrypto)],
    ['an empty text', async () => ConfigCipher.decrypt('', 'qorta', nodeCrypto)],
    ['salt and IV only', async () => ConfigCipher.decrypt(Buffer.alloc(32).toString('base64'), 'qorta', nodeCrypto)],
  ])('fails on %s', async (_name, run) => {
    await expect(run()).rejects.toThrow()
  })

  it('fails cleanly without Web Crypto', async () => {
    await expect(ConfigCipher.decrypt('AAAA', 'qorta', {} as Crypto)).rejects.toThrow('Web Crypto')
  })
})
