// Signing out from the user menu: ask, tell the server, then end the local sign-in. The local
// sign-in ends even when the server cannot be told, so an unreachable server never keeps an
// operator signed in on this machine.
import { ElMessage, ElMessageBox } from 'element-plus'
import { usePorts } from '../ports'

export async function signOut(): Promise<boolean> {
  const { t, service, useUserStore } = usePorts()
  try {
    await ElMessageBox.confirm(t('确定退出登录吗？'), t('提示'), { type: 'warning' })
  } catch {
    return false
  }
  try {
    await service().base.comm.logout()
  } catch (err: any) {
    ElMessage.error(err?.message ? String(err.message) : t('退出登录'))
  }
  await useUserStore().logout()
  return true
}
