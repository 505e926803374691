import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { storage } from '/@/utils/storage'
import { service } from '/@/service'
import { useUserStore } from '../../store/user'
import { checkSignInForm, signIn, type SignInForm } from './sign-in'
import { captchaPicture } from './captcha'
import PicCaptcha from './components/pic-captcha.vue'

const form: SignInForm = { username: 'admin', password: 'pw', captchaId: 'c1', verifyCode: 'abcd' }
const pair = { token: 'tok', expire: 3600, refreshToken: 'ref', refreshExpire: 7200 }

describe('sign-in checks', () => {
  it.each([
    [undefined, form, '请选择系统'],
    [{}, { ...form, username: '' }, '用户名不能为空'],
    [{}, { ...form, username: '', password: '' }, '用户名不能为空'],
    [{}, { ...form, password: '' }, '密码不能为空'],
    [{}, { ...form, verifyCode: '' }, '图片验证码不能为空'],
    [{}, form, undefined],
  ])('system %j, form %j → %s', (system, f, expected) => {
    expect(checkSignInForm(f, system)).toBe(expected)
  })
})

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})
afterEach(() => vi.restoreAllMocks())

describe('signIn', () => {
  function setup(hasToken: Array<() => unknown> = []) {
    const user = useUserStore()
    const login = vi.fn(async () => pair)
    return { storage, user, login, deps: { login, user, storage, hasToken: () => hasToken } }
  }

  it('sends the four fields, stores the pair, waits for every token callback, remembers the name', async () => {
    const order: string[] = []
    const env = setup([
      async () => {
        order.push('cb1:' + env.user.token)
        await new Promise((r) => setTimeout(r, 5))
        order.push('cb1 done')
      },
      () => order.push('cb2'),
    ])
    await signIn(form, env.deps)
    expect(env.login).toHaveBeenCalledWith({ username: 'admin', password: 'pw', captchaId: 'c1', verifyCode: 'abcd' })
    expect(order).toEqual(['cb1:tok', 'cb2', 'cb1 done'])
    expect(env.storage.get('token')).toBe('tok')
    expect(env.storage.get('refreshToken')).toBe('ref')
    expect(env.storage.get('username')).toBe('admin')
  })

  it('a refused login stores nothing', async () => {
    const env = setup()
    env.login.mockRejectedValueOnce({ code: 1001, message: '验证码不正确' })
    await expect(signIn(form, env.deps)).rejects.toEqual({ code: 1001, message: '验证码不正确' })
    expect(localStorage.length).toBe(0)
  })

  it('a failure after the pair was stored (menus did not load) takes the pair away again', async () => {
    const env = setup([() => Promise.reject({ message: 'permmenu down' })])
    env.storage.set('userInfo', { name: 'x' })
    await expect(signIn(form, env.deps)).rejects.toEqual({ message: 'permmenu down' })
    expect(env.user.token).toBe('')
    for (const k of ['token', 'refreshToken', 'userInfo', 'username']) expect(env.storage.get(k)).toBeUndefined()
  })
})

describe('captcha picture', () => {
  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', 'data:image/png;base64,iVBORw0KGgo='],
    ['<svg xmlns="http://www.w3.org/2000/svg"><text>ab</text></svg>', 'data:image/svg+xml;charset=utf-8,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%3E%3Ctext%3Eab%3C%2Ftext%3E%3C%2Fsvg%3E'],
    ['javascript:alert(1);base64,xx', undefined],
    ['', undefined],
    [null, undefined],
  ])('%j is shown as %j', (data, src) => {
    expect(captchaPicture(data)?.src).toBe(src)
  })

  it('never puts SVG markup into the page; the id and change event follow the reply', async () => {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" onload="window.__pwned=1"><script>window.__pwned=1</script></svg>'
    const captcha = vi.spyOn(service.base.open, 'captcha').mockResolvedValue({ captchaId: 'id-1', data: svg })
    const w = mount(PicCaptcha, { props: { modelValue: '' } })
    await flushPromises()
    expect(captcha).toHaveBeenCalledWith({ height: 45, width: 150, color: '#2c3142' })
    expect(w.find('svg script').exists()).toBe(false)
    expect(w.find('img').attributes('src')).toMatch(/^data:image\/svg\+xml;charset=utf-8,%3Csvg/)
    expect(w.emitted('update:modelValue')).toEqual([['id-1']])
    expect(w.emitted('change')![0][0]).toEqual({ base64: '', svg, captchaId: 'id-1' })
    expect((window as { __pwned?: number }).__pwned).toBeUndefined()
  })
})
