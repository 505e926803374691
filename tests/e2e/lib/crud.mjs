// Steps on a CRUD page: the table's rows, the keyword search, the add/edit form and its submit.
// They go by the widget library's own markup (table rows and cells, dialogs, form items and their
// labels), so they hold for every page the CRUD library draws. Where a step can wait for the
// request it causes, it takes the fixture and the operation and returns the journal entry.

const DIALOG = '.el-dialog:visible'

async function settled(table, timeout) {
  await table.waitFor({ state: 'visible' })
  // The table's loading overlay is gone: the refresh has come back. A table still loading when the
  // wait ends fails the step: its rows are not yet the reply's.
  try {
    await table.locator('.el-loading-mask').first().waitFor({ state: 'hidden', timeout })
  } catch (err) {
    throw new Error(`the table is still loading: ${err.message.split('\n')[0]}`)
  }
}

/** The rows of the first table inside `scope`: one list of trimmed cell texts per row, once the
 * table has stopped loading (within `timeout` ms, else the step fails). */
export async function crudRows(page, { scope = '.cl-crud', timeout } = {}) {
  const table = page.locator(`${scope} .el-table`).first()
  await settled(table, timeout)
  return table.evaluate((el) =>
    [...el.querySelectorAll('.el-table__body-wrapper tr.el-table__row')].map((tr) =>
      [...tr.querySelectorAll('td .cell')].map((c) => c.textContent.trim()),
    ),
  )
}

/** Runs `action` and, when `fixture` and `op` are given, resolves with the request it caused. */
async function withRequest(action, { fixture, op, timeout } = {}) {
  const after = Date.now()
  await action()
  return fixture && op ? fixture.request(op, { after, timeout }) : undefined
}

/** Types `text` into the keyword search and presses Enter. */
export function search(page, text, { scope = '.cl-crud', fixture, op, timeout } = {}) {
  return withRequest(async () => {
    const input = page.locator(`${scope} .cl-search-key input`).first()
    await input.fill(text)
    await input.press('Enter')
  }, { fixture, op, timeout })
}

/** The form dialog on top. */
export const formDialog = (page) => page.locator(DIALOG).last()

/** Clicks the button labelled `button` ("新增", "编辑", ...) and resolves with the dialog it opens. */
export async function openForm(page, button = '新增', { scope = '.cl-crud', fixture, op, timeout } = {}) {
  await withRequest(() => page.locator(`${scope} button:has-text("${button}")`).first().click(), { fixture, op, timeout })
  const dialog = formDialog(page)
  await dialog.waitFor({ state: 'visible' })
  return dialog
}

/**
 * Fills form items by their label: a text value goes into the item's input or text area; {choose:
 * "text"} opens the item's select and picks the option with that text.
 */
export async function fillForm(dialog, values) {
  const page = dialog.page()
  for (const [label, value] of Object.entries(values)) {
    const item = dialog.locator('.el-form-item').filter({ has: page.locator(`.el-form-item__label:text-is("${label}")`) }).first()
    if (value && typeof value === 'object' && 'choose' in value) {
      await item.locator('.el-select').first().click()
      await page.locator(`.el-select-dropdown__item:visible:has-text("${value.choose}")`).first().click()
    } else {
      await item.locator('input, textarea').first().fill(String(value))
    }
  }
}

/** Clicks the dialog's `button` ("保存") and waits until the dialog has closed. */
export async function submitForm(dialog, { button = '保存', fixture, op, timeout } = {}) {
  const request = await withRequest(() => dialog.locator(`.el-dialog__footer button:has-text("${button}")`).first().click(), { fixture, op, timeout })
  await dialog.waitFor({ state: 'hidden' })
  return request
}
