import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { ElMessage, ElMessageBox } from 'element-plus'
import { personUpdateBody } from './info-form'
import MyInfo from './info.vue'
import { service } from '/@/service'
import { useUserStore } from '../store/user'
import { signOut } from '../utils/sign-out'

const PLACEHOLDER = '/logo.svg'

describe('personal page', () => {
  it.each([
    // Nickname only: the avatar the page started with (the placeholder) is not sent.
    [{ headImg: PLACEHOLDER, nickName: 'Neo', oldPassword: '', password: '' }, { nickName: 'Neo', password: '', oldPassword: '' }],
    [{ headImg: '', nickName: '', oldPassword: 'a', password: 'b' }, { nickName: '', password: 'b', oldPassword: 'a' }],
    // A newly chosen avatar is sent.
    [{ headImg: 'https://cdn.example.test/me.png', nickName: 'N', oldPassword: '', password: '' }, { headImg: 'https://cdn.example.test/me.png', nickName: 'N', password: '', oldPassword: '' }],
  ])('sends %j as %j', (form, body) => {
    expect(personUpdateBody(form, PLACEHOLDER)).toEqual(body)
  })

  let personUpdate: MockInstance
  let logout: MockInstance
  let user: ReturnType<typeof useUserStore>

  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    personUpdate = vi.spyOn(service.base.comm, 'personUpdate')
    logout = vi.spyOn(service.base.comm, 'logout')
    vi.spyOn(service.base.comm, 'person').mockResolvedValue({ name: 'admin' })
    user = useUserStore()
    user.info = { name: 'admin', nickName: 'Old', headImg: PLACEHOLDER }
    vi.spyOn(ElMessage, 'success').mockImplementation(() => ({ close() {} }))
    vi.spyOn(ElMessage, 'error').mockImplementation(() => ({ close() {} }))
  })
  afterEach(() => vi.restoreAllMocks())

  // The console's fixed avatar is a path of its own origin: drawn as the picture, not a file tile.
  it('shows the avatar as its picture, with no component registered beforehand', async () => {
    const w = mount(MyInfo)
    await flushPromises()
    expect(w.find('.cl-upload-item__image').attributes('src')).toBe(PLACEHOLDER)
    expect(w.find('.cl-upload-item__kind').exists()).toBe(false)
  })

  it('a saved form empties the passwords and fetches the record again; a refused one keeps them', async () => {
    const get = vi.spyOn(user, 'get')
    const w = mount(MyInfo)
    const vm = w.vm as any
    Object.assign(vm.form, { nickName: 'New', oldPassword: 'old', password: 'new' })
    personUpdate.mockResolvedValueOnce(null)
    await vm.save()
    expect(personUpdate).toHaveBeenCalledWith({ nickName: 'New', oldPassword: 'old', password: 'new' })
    expect(vm.form).toMatchObject({ oldPassword: '', password: '', headImg: PLACEHOLDER })
    expect(ElMessage.success).toHaveBeenCalledWith('修改成功')
    expect(get).toHaveBeenCalled()

    Object.assign(vm.form, { oldPassword: 'wrong', password: 'x' })
    personUpdate.mockRejectedValueOnce({ message: '原密码错误' })
    await vm.save()
    expect(ElMessage.error).toHaveBeenCalledWith('原密码错误')
    expect(vm.form).toMatchObject({ oldPassword: 'wrong', password: 'x' })
  })

  it('sign-out ends the local sign-in even when the server logout fails, with a message', async () => {
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    const userLogout = vi.spyOn(user, 'logout')
    logout.mockRejectedValueOnce({ message: 'Network Error' })
    expect(await signOut()).toBe(true)
    expect(logout).toHaveBeenCalledTimes(1)
    expect(ElMessage.error).toHaveBeenCalledWith('Network Error')
    expect(userLogout).toHaveBeenCalledTimes(1)
  })

  it('sign-out tells the server first; a cancelled confirmation does nothing', async () => {
    const confirm = vi.spyOn(ElMessageBox, 'confirm')
    const userLogout = vi.spyOn(user, 'logout')
    confirm.mockRejectedValueOnce('cancel')
    expect(await signOut()).toBe(false)
    expect(logout).not.toHaveBeenCalled()
    confirm.mockResolvedValueOnce('confirm' as any)
    logout.mockResolvedValueOnce(null)
    await signOut()
    await flushPromises()
    expect(confirm).toHaveBeenLastCalledWith('确定退出登录吗？', '提示', { type: 'warning' })
    expect(logout.mock.invocationCallOrder[0]).toBeLessThan(userLogout.mock.invocationCallOrder[0])
    expect(ElMessage.error).not.toHaveBeenCalled()
  })
})
