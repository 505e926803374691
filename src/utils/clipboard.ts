// Copying text for the operator. The asynchronous clipboard may be missing or refused (a page
// that is not focused, a web view without the permission); a selected text area and the copy
// command are the fallback. Resolves whether the text reached the clipboard, so a page says
// "copied" only when it did.
export async function copyText(text: string): Promise<boolean> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(text)
      return true
    }
  } catch {
    // fall through to the copy command
  }
  const area = document.createElement('textarea')
  area.value = text
  area.setAttribute('readonly', '')
  area.style.position = 'fixed'
  area.style.opacity = '0'
  document.body.appendChild(area)
  try {
    area.select()
    return document.execCommand?.('copy') === true
  } catch {
    return false
  } finally {
    area.remove()
  }
}
