// The file space: two categories and a few stored pictures in the first, served back by the
// local store stand-in. Pages, adds and deletes are the generic ones.
import { storeLocal } from './upload.mjs'

// A 4 x 4 blue picture.
const PICTURE = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEUlEQVR4nGNwmPcfjhiI4wAA+4Id0fSdj10AAAAASUVORK5CYII=', 'base64')

export default {
  seed(records) {
    records['admin/space/type'] = [
      { id: 1, name: '图片', createTime: '2026-01-01 00:00:00', updateTime: '2026-01-01 00:00:00' },
      { id: 2, name: '文档', createTime: '2026-01-02 00:00:00', updateTime: '2026-01-02 00:00:00' },
    ]
    records['admin/space/info'] = [1, 2, 3].map((id) => {
      const fileId = String(id).padStart(32, '0')
      const name = `picture-${id}.png`
      const key = `${fileId}_${name}`
      return {
        id,
        classifyId: 1,
        fileId,
        key,
        name,
        type: 'image',
        size: PICTURE.length,
        url: storeLocal(key, 'image/png', PICTURE),
        version: 1,
        createTime: `2026-01-0${id} 00:00:00`,
        updateTime: `2026-01-0${id} 00:00:00`,
      }
    })
  },
}
