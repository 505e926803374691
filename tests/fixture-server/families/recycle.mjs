// The recycle bin: what deletions left behind (rich-text HTML and JSON records among them) and the
// restore, which puts the records back into the service they came from and drops the entry.
import { fail, ok } from '../reply.mjs'

export const RECYCLE_NS = 'admin/recycle/data'

export function seedRecycle() {
  return [
    {
      id: 1,
      entityInfo: { entity: 'BaseSysParamEntity', namespace: 'admin/base/sys/param' },
      userId: 1,
      userName: '管理员',
      data: [{ id: 90, keyName: 'notice', name: '公告', dataType: 1, data: '<img src=x onerror="window.__recycleXss=1"><b>公告</b>', remark: null }],
      url: '/admin/base/sys/param/delete',
      params: { ids: [90] },
      count: 1,
      createTime: '2026-01-03 00:00:00',
      updateTime: '2026-01-03 00:00:00',
    },
    {
      id: 2,
      entityInfo: { entity: 'UserInfoEntity', namespace: 'admin/user/info' },
      userId: 1,
      userName: '管理员',
      data: [
        { id: 91, nickName: '旧用户甲', phone: '13900000001', gender: 1, status: 1, loginType: 0 },
        { id: 92, nickName: '旧用户乙', phone: '13900000002', gender: 2, status: 1, loginType: 2 },
      ],
      url: '/admin/user/info/delete',
      params: { ids: [91, 92] },
      count: 2,
      createTime: '2026-01-02 00:00:00',
      updateTime: '2026-01-02 00:00:00',
    },
    {
      id: 3,
      entityInfo: { entity: 'DemoGoodsEntity', namespace: 'admin/demo/goods' },
      userId: 2,
      userName: '运营',
      data: [{ id: 93, title: '<script>window.__recycleXss=2</script>下架商品', price: 9.9, status: 0 }],
      url: '/admin/demo/goods/delete',
      params: { ids: [93] },
      count: 1,
      createTime: '2026-01-01 00:00:00',
      updateTime: '2026-01-01 00:00:00',
    },
  ]
}

export default {
  seed(records) {
    records[RECYCLE_NS] = seedRecycle()
  },

  operations: {
    [`${RECYCLE_NS}/restore`]: ({ body, records }) => {
      const ids = Array.isArray(body.ids) ? body.ids.map(String) : []
      if (!ids.length) return fail('请选择要恢复的数据')
      const bin = records[RECYCLE_NS]
      for (let i = bin.length - 1; i >= 0; i--) {
        const entry = bin[i]
        if (!ids.includes(String(entry.id))) continue
        const ns = entry.entityInfo?.namespace
        if (ns && Array.isArray(entry.data)) (records[ns] ??= []).push(...entry.data.map((r) => ({ ...r })))
        bin.splice(i, 1)
      }
      return ok(null)
    },
  },
}
