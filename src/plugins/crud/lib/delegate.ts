// Operation sets that pass calls on to the component they wrap (search bars and dialogs to their
// form, the table to the table widget), which exists only once drawn.

/** The operations of a form that the components built on one offer as their own. */
export const FORM_OPERATIONS = [
  'open', 'close', 'done', 'clear', 'reset', 'submit', 'bindForm', 'invokeData', 'showLoading', 'hideLoading',
  'setDisabled', 'getForm', 'setForm', 'setData', 'setConfig', 'setOptions', 'setProps', 'toggleItem', 'hideItem',
  'showItem', 'setTitle', 'collapseItem', 'validate', 'validateField', 'resetFields', 'scrollToField', 'clearValidate',
  'changeTab',
] as const

/** Adds, for each name the target does not have yet, a function calling that operation of `source()`. */
export function delegate(target: Record<string, any>, names: readonly string[], source: () => any): void {
  for (const name of names) {
    if (!(name in target)) target[name] = (...args: any[]) => source()?.[name]?.(...args)
  }
}
