// The console's side of self-updating. Every window asks the shell's updater whether a newer
// version is listed and keeps asking while none is; when one is, it fetches it at once and asks the
// operator whether to install it now. Polling ends for good in this window once an update has been
// listed (whatever the answer) or a check has failed; a reload starts it again.
import { ElMessage, ElMessageBox } from 'element-plus'
import { inShell, os, processes, updater, type DownloadEvent, type UpdateInfo } from '/#/shell/bindings'

/** Pause between the answer "nothing newer" and the next check. */
export const UPDATE_POLL_MS = 5000

export const UPDATE_QUESTION = '发现新得版本是否更新?'
export const UPDATE_TITLE = '版本更新'
export const UPDATE_NOW = '立即更新'
export const UPDATE_LATER = '稍后更新'

export async function checkForUpdate(): Promise<void> {
  // In a plain browser (development server, tests) there is no updater to ask.
  if (!inShell()) return

  let update: UpdateInfo | null
  try {
    update = await updater.check(checkOptions())
  } catch (err) {
    // An unreachable host or an unreadable manifest ends polling in this window; the program keeps
    // running on its version, so a log line is all it takes.
    console.warn('[update] check failed, no further checks in this window:', err)
    return
  }

  if (!update) {
    setTimeout(() => void checkForUpdate(), UPDATE_POLL_MS)
    return
  }

  console.log(`[update] version ${update.version} (${update.date ?? 'no date'}) is available`)
  if (update.body) console.log(update.body)

  try {
    await updater.download(update.rid, progressLogger())
  } catch (err) {
    console.error('update error', err)
    return
  }

  // The answer is not awaited: the flow is done once the question is on screen.
  void ask(update)
}

function checkOptions(): { target?: string } {
  const target = os.info()?.platform
  return target ? { target } : {}
}

function progressLogger(): (e: DownloadEvent) => void {
  let total = 0
  let received = 0
  return (e) => {
    switch (e.event) {
      case 'Started':
        total = e.data?.contentLength ?? 0
        console.log(`[update] download started, ${total} bytes`)
        break
      case 'Progress':
        received += e.data.chunkLength
        console.log(`[update] downloaded ${received} of ${total} bytes`)
        break
      case 'Finished':
        console.log('[update] download finished')
        break
    }
  }
}

async function ask(update: UpdateInfo): Promise<void> {
  try {
    await ElMessageBox.confirm(UPDATE_QUESTION, UPDATE_TITLE, {
      confirmButtonText: UPDATE_NOW,
      cancelButtonText: UPDATE_LATER,
      type: 'success',
    })
  } catch {
    return // "later", or the box was closed: the downloaded update stays uninstalled
  }

  try {
    await updater.install(update.rid)
  } catch (err) {
    console.error('[update] install failed', err)
    ElMessage.error(`更新安装失败: ${reason(err)}`)
    return
  }

  try {
    await processes.restart()
  } catch (err) {
    // The new version is in place but this one keeps running until the program is started again.
    console.error('[update] restart failed', err)
    ElMessage.error(`更新已安装，重启失败，请手动重启程序: ${reason(err)}`)
  }
}

function reason(err: unknown): string {
  return err instanceof Error ? err.message : String(err)
}
