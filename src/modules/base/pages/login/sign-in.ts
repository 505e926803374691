// Signing in: the form checks, the login request and what follows it. A sign-in that fails after
// the token pair was stored takes the pair away again, so no half-signed-in window is left behind.
import type { LoginForm, TokenPair } from '/@/service/types'
import type { TokenCallback } from '/@/registry'

export type SignInForm = LoginForm

/** The first failing check's message (untranslated), or undefined when the form may be sent. */
export function checkSignInForm(form: SignInForm, system: unknown): string | undefined {
  if (!system) return '请选择系统'
  if (!form.username) return '用户名不能为空'
  if (!form.password) return '密码不能为空'
  if (!form.verifyCode) return '图片验证码不能为空'
  return undefined
}

export interface SignInDeps {
  login(body: SignInForm): Promise<TokenPair>
  user: { setToken(pair: TokenPair): void; clear(): void }
  storage: { set(key: string, value: unknown): void; remove(key: string): void }
  /** The callbacks registered for a present token (user record, menus, dictionaries). */
  hasToken: () => TokenCallback[]
}

/** Logs in, stores the token pair, runs the token callbacks and remembers the user name. On any
 * failure the stored pair is removed and the error is passed on. */
export async function signIn(form: SignInForm, deps: SignInDeps): Promise<void> {
  let stored = false
  try {
    const pair = await deps.login({
      username: form.username,
      password: form.password,
      captchaId: form.captchaId,
      verifyCode: form.verifyCode,
    })
    if (!pair || typeof pair.token !== 'string' || !pair.token) throw { message: 'Invalid login reply' }
    stored = true
    deps.user.setToken(pair)
    await Promise.all(deps.hasToken().map((cb) => cb()))
    deps.storage.set('username', form.username)
  } catch (err) {
    if (stored) {
      deps.user.clear()
      deps.storage.remove('refreshToken')
    }
    throw err
  }
}
