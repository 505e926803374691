// A page about this server, for a menu that frames an outside address (the demo's menus have one):
// what the server is and what it is not, in the console's own two languages.

const ABOUT_PAGE = `<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8"><title>演示服务器</title>
<style>body{font:15px/1.7 system-ui,sans-serif;margin:32px;color:#303133;max-width:760px}h1{font-size:22px}
code{background:#f2f3f5;padding:1px 5px;border-radius:4px}@media (prefers-color-scheme:dark){body{background:#141414;color:#cfd3dc}code{background:#262727}}</style>
</head><body>
<h1>演示服务器 · The demo server</h1>
<p>这是 Zorvik 测试用的替身管理服务器：数据只在内存中，每次启动都重新生成；账户 <code>admin</code>，密码 <code>123456</code>，验证码为图片上的四位数字。它不是可用于生产的管理服务器。</p>
<p>This is the stand-in administration server of Zorvik's tests: its data lives in memory and is made afresh at every start; account <code>admin</code>, password <code>123456</code>, the captcha is the four digits the picture shows. It is a test double, not an administration server for production.</p>
</body></html>`

export default {
  operations: {
    '/about': { open: true, handle: () => ABOUT_PAGE },
  },
}
