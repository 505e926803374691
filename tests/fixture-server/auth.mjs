// Sign-in and tokens: the captcha, the login, the token pair and its refresh, and the sign-out.
// Shaped like a family (see families/README in ../README.md): state, switches, operations.
import { randomUUID } from 'node:crypto'
import { fail, ok } from './reply.mjs'

/** The one account the server knows. */
export const USER = { username: 'admin', password: '123456' }

function captchaSvg(text) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="150" height="45"><rect width="150" height="45" fill="#2c3142"/><text x="40" y="30" fill="#fff" font-size="24">${text}</text></svg>`
}

/** A fresh token pair with the lifetimes in force (seconds), or the given ones. */
export function issueTokens(auth, { expire = auth.expire, refreshExpire = auth.refreshExpire } = {}) {
  const token = 't-' + randomUUID()
  const refreshToken = 'r-' + randomUUID()
  const now = Date.now()
  auth.tokens.set(token, now + expire * 1000)
  auth.refreshTokens.set(refreshToken, now + refreshExpire * 1000)
  return { token, expire, refreshToken, refreshExpire }
}

/** True when the Authorization header carries a live access token. */
export function tokenValid(auth, header) {
  return typeof header === 'string' && (auth.tokens.get(header) ?? 0) > Date.now()
}

export default {
  name: 'auth',

  state: () => ({
    expire: 7200,
    refreshExpire: 1296000,
    captchas: new Map(),
    tokens: new Map(),
    refreshTokens: new Map(),
  }),

  /** `expire` and `refreshExpire`: lifetimes (seconds) of the pairs issued from now on. */
  switch(auth, body) {
    if (typeof body.expire === 'number') auth.expire = body.expire
    if (typeof body.refreshExpire === 'number') auth.refreshExpire = body.refreshExpire
  },

  operations: {
    'admin/base/open/captcha': ({ state }) => {
      const captchaId = randomUUID()
      const text = String(1000 + Math.floor(Math.random() * 9000))
      state.captchas.set(captchaId, text)
      return ok({ captchaId, data: 'data:image/svg+xml;base64,' + Buffer.from(captchaSvg(text)).toString('base64') })
    },

    'admin/base/open/login': ({ state, body }) => {
      const answer = state.captchas.get(body.captchaId)
      state.captchas.delete(body.captchaId)
      if (!answer || answer !== String(body.verifyCode)) return fail('验证码不正确')
      if (body.username !== USER.username || body.password !== USER.password) return fail('账户或密码不正确~')
      return ok(issueTokens(state))
    },

    // A refresh token is good for one refresh.
    'admin/base/open/refreshToken': ({ state, query }) => {
      const deadline = state.refreshTokens.get(query.refreshToken)
      if (!deadline || deadline <= Date.now()) return fail('登录失效~', 1001)
      state.refreshTokens.delete(query.refreshToken)
      return ok(issueTokens(state))
    },

    'admin/base/comm/logout': ({ state, token }) => {
      state.tokens.delete(token)
      return ok(null)
    },
  },
}
