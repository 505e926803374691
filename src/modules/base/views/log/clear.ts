// Emptying a whole log on the operator's yes: the question, the request, the message and the
// reload, shared by the request log and the operation log.
import { ElMessage, ElMessageBox } from 'element-plus'
import { t } from '/#/i18n'
import { errorText } from '/@/service/request'

/**
 * Asks `question` (title "提示", warning style); on yes runs `clear`, says "清空成功" and calls
 * `done`; a failure shows its message. Resolves true when the log was cleared.
 */
export async function clearOnYes(question: string, clear: () => Promise<unknown>, done: () => void): Promise<boolean> {
  try {
    await ElMessageBox.confirm(question, t('提示'), { type: 'warning' })
  } catch {
    return false
  }
  try {
    await clear()
  } catch (err) {
    ElMessage.error(errorText(err))
    return false
  }
  ElMessage.success(t('清空成功'))
  done()
  return true
}
