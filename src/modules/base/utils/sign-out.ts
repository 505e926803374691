// Signing out from the user menu: ask, tell the server, then end the local sign-in. The local
// sign-in ends even when the server cannot be told, so an unreachable server never keeps an
// operator signed in on this machine.
import { ElMessage, ElMessageBox } from 'element-plus'
import { t } from '/#/i18n'
import { service } from '/@/service'
import { errorText } from '/@/service/request'
import { useUserStore } from '../store/user'

export async function signOut(): Promise<boolean> {
  try {
    await ElMessageBox.confirm(t('确定退出登录吗？'), t('提示'), { type: 'warning' })
  } catch {
    return false
  }
  try {
    await service.base.comm.logout()
  } catch (err) {
    ElMessage.error(errorText(err) || t('退出登录'))
  }
  await useUserStore().logout()
  return true
}
