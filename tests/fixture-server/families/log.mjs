// The request-log family: request records (a sign-in and a token refresh with their secrets,
// several and missing IP addresses, markup in every text field, enough records for two pages), the
// keep days and clearing.
import { fail, ok } from '../reply.mjs'
import { MARKUP, SCRIPT } from './monitor.mjs'

const LOG = 'admin/base/sys/log'
export const PASSWORD = 'S3cret-pass'
export const REFRESH_TOKEN = 'rt-9f8e7d6c5b4a'
export const LONG_ACTION = '/admin/base/sys/user/page?' + Array.from({ length: 30 }, (_, k) => `field${k}=value${k}`).join('&')

const time = (k) => `2026-02-${String(1 + (k % 27)).padStart(2, '0')} ${String(k % 24).padStart(2, '0')}:00:00`

/** The family's records, newest first, with ids after the three every service starts with. */
export function logRecords() {
  const special = [
    { userId: null, name: null, action: '/admin/base/open/login', ip: '127.0.0.1', params: { username: 'admin', password: PASSWORD, captchaId: 'c-1', verifyCode: '8231' } },
    { userId: 1, name: 'admin', action: '/admin/base/open/refreshToken', ip: '10.0.0.1,192.168.1.20', params: { refreshToken: REFRESH_TOKEN } },
    { userId: 1, name: 'admin', action: '/admin/base/sys/user/add', ip: null, params: { username: 'zhang', password: 'abc12345', passwordV: 3, nickName: MARKUP } },
    { userId: 2, name: MARKUP, action: SCRIPT, ip: ' 10.1.1.1 , 10.1.1.2,', params: JSON.stringify({ token: 'tk-1', page: 1 }) },
    { userId: 1, name: 'admin', action: LONG_ACTION, ip: '127.0.0.1', params: { page: 1, size: 20 } },
  ]
  const plain = Array.from({ length: 20 }, (_, k) => ({ userId: 1, name: 'admin', action: `/admin/base/sys/menu/list`, ip: `10.0.1.${k}`, params: { n: k } }))
  return [...special, ...plain].map((r, k, all) => ({ id: 4 + k, ...r, createTime: time(all.length - k), updateTime: time(all.length - k) }))
}

export default {
  state: () => ({ keep: '30' }),

  /** `logKeep`: what "getKeep" answers (a number or a text). */
  switch(state, body) {
    if ('logKeep' in body) state.keep = body.logKeep
  },

  seed(records) {
    records[LOG] = [...(records[LOG] ?? []), ...logRecords()]
  },

  operations: {
    [`${LOG}/getKeep`]: ({ state }) => ok(state.keep),
    [`${LOG}/setKeep`]: ({ body, state }) => {
      const value = Number(body?.value)
      if (!Number.isInteger(value) || value < 1 || value > 10000) return fail('保存天数须为 1 到 10000 的整数')
      state.keep = value
      return ok(null)
    },
    [`${LOG}/clear`]: ({ records }) => {
      ;(records[LOG] ??= []).length = 0
      return ok(null)
    },
  },
}
