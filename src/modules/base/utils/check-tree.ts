// The check-box trees of the role form (menus, departments): the tree built from the server's flat
// list, a name filter, and the ids to hand the tree widget for a value.
import { nextTick, onMounted, ref, shallowRef, watch } from 'vue'
import { ElMessage, type TreeInstance } from 'element-plus'
import { errorText } from '/@/service/request'
import { buildTree } from '/@/utils/tree'

export type NodeId = number | string

export interface NamedNode {
  id: NodeId
  name?: string | null
  children?: NamedNode[]
  [key: string]: unknown
}

/** The ids of `ids` that name leaves of the tree (nodes without children), in the tree's order. */
export function leafIdsOf(tree: readonly NamedNode[], ids: readonly NodeId[] | null | undefined): NodeId[] {
  const wanted = new Set((Array.isArray(ids) ? ids : []).map(String))
  const out: NodeId[] = []
  const walk = (nodes: readonly NamedNode[]) => {
    for (const n of nodes) {
      if (n.children?.length) walk(n.children)
      else if (wanted.has(String(n.id))) out.push(n.id)
    }
  }
  walk(tree)
  return out
}

/** The tree widget's filter: a node stays when its name holds the text (case-sensitive). */
export function nameHolds(text: string, node: { name?: unknown }): boolean {
  return !text || String(node?.name ?? '').includes(text)
}

/**
 * A check tree over a list the component loads when it is created (a form's content is created at
 * every opening): `data`, the widget reference, the filter text, and `apply`, which hands the tree
 * the checked ids of the value once the tree is there and again whenever the value changes.
 */
export function useCheckTree(options: {
  load: () => Promise<unknown>
  value: () => readonly NodeId[] | null | undefined
  checkedIds: (tree: NamedNode[], value: readonly NodeId[]) => NodeId[]
}) {
  const Tree = shallowRef<TreeInstance>()
  const data = ref<NamedNode[]>([])
  const keyword = ref('')

  function apply() {
    const value = options.value()
    Tree.value?.setCheckedKeys(options.checkedIds(data.value, Array.isArray(value) ? value : []))
  }

  async function refresh() {
    try {
      const list = await options.load()
      data.value = buildTree((Array.isArray(list) ? list : []).map((r) => ({ ...r })))
    } catch (err) {
      data.value = []
      ElMessage.error(errorText(err))
    }
    await nextTick()
    apply()
  }

  watch(keyword, (text) => Tree.value?.filter(text))
  watch(() => options.value(), apply, { deep: true })
  onMounted(refresh)

  return { Tree, data, keyword, refresh, filterNode: nameHolds }
}
