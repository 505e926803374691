// The end users of the client applications: a few accounts across the sign-in methods, genders and
// states. The stored password stands for what a server keeps; the console must never show or send
// it. The generic CRUD answers page, info, update and delete.
export const END_USER_NS = 'admin/user/info'

export function seedEndUsers() {
  const rows = [
    ['小程序用户', '13800000001', 1, 1, 0],
    ['公众号用户', '13800000002', 2, 1, 1],
    ['网页用户', '13800000003', 0, 2, 2],
    ['停用用户', '13800000004', 1, 0, 0],
  ]
  return rows.map(([nickName, phone, gender, status, loginType], i) => ({
    id: i + 1,
    unionid: `union-${i + 1}`,
    avatarUrl: null,
    nickName,
    phone,
    gender,
    status,
    loginType,
    password: '$2b$10$stored.hash.never.shown',
    description: null,
    createTime: `2026-01-0${i + 1} 00:00:00`,
    updateTime: `2026-01-0${i + 1} 00:00:00`,
  }))
}

export default {
  seed(records) {
    records[END_USER_NS] = seedEndUsers()
  },
}
