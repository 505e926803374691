import { createApp, h } from 'vue'

const app = createApp({ render: () => h('div', { class: 'app-root' }, 'Zorvik') })
app.mount('#app')
document.getElementById('Loading')?.classList.add('is-hide')
