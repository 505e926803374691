// Search plugin: a search bar without items gets one item per search field of its service's search
// description, and a keyword item when the service searches by keyword.
import { t } from '/#/i18n'
import type { FieldDescriptor } from '/@/service/catalogue'
import { namedPlugin } from '../lib/util'
import { dictionaryItems } from '../lib/dictionary'
import type { ComponentDescription } from '../lib/render'
import type { FormItem } from '../components/form/types'

export interface SetAutoOptions {
  /** No labels (the default when no options are given). */
  hideLabel?: boolean
  ignoreFields?: string[]
  /** A component for a field, or nothing to take the default one. */
  customComponent?: (field: FieldDescriptor) => ComponentDescription | undefined | null
}

/** A field's dictionary as options: a list of texts is labels by index; a text names a dictionary. */
function dictOptions(dict: string[] | string): any {
  if (Array.isArray(dict)) return dict.map((label, value) => ({ label, value }))
  return dictionaryItems(dict)
}

export function autoSearchItems(
  search: { fieldEq?: FieldDescriptor[]; fieldLike?: FieldDescriptor[]; keyWordLikeFields?: FieldDescriptor[] } | undefined,
  options: SetAutoOptions | undefined,
  inline: boolean,
): FormItem[] {
  if (!search) return []
  const hideLabel = options === undefined ? true : !!options.hideLabel
  const ignore = options?.ignoreFields ?? []
  const items: FormItem[] = []
  for (const field of [...(search.fieldEq ?? []), ...(search.fieldLike ?? [])]) {
    if (!field?.propertyName || ignore.includes(field.propertyName)) continue
    const name = t(field.comment ?? field.propertyName)
    const placeholder = t('搜索{name}', { name })
    let component = options?.customComponent?.(field) ?? undefined
    if (!component) {
      component = field.dict
        ? { name: 'cl-select', props: { options: dictOptions(field.dict), placeholder, width: 150 } }
        : { name: 'el-input', props: { clearable: true, placeholder, style: { width: '150px' } } }
    }
    items.push({ prop: field.propertyName, label: hideLabel ? undefined : name, component })
  }
  const keyword = search.keyWordLikeFields ?? []
  if (keyword.length) {
    const name = keyword.map((f) => t(f.comment ?? f.propertyName)).join('、')
    items.push({
      prop: 'keyWord',
      label: inline ? undefined : t('关键字'),
      component: { name: 'el-input', props: { clearable: true, placeholder: t('搜索{name}', { name }), style: { width: '200px' } } },
    })
  }
  return items
}

export function setAuto(options?: SetAutoOptions) {
  return namedPlugin('setAuto', ({ exposed }: { exposed: any }) => {
    const config = exposed.config
    if (config.items?.length) return
    config.items = autoSearchItems(exposed.crud?.service?.search, options, config.inline !== false)
  })
}
