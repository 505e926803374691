// Pictures inserted into the rich text: scaled to fit a 1024 x 1024 box and kept in the text as
// JPEG data, never uploaded.

export const PICTURE_BOX = 1024

/** The size that fits the box with the aspect ratio kept; small pictures are enlarged. */
export function fitSize(width: number, height: number, box = PICTURE_BOX): { width: number; height: number } {
  const factor = Math.min(box / width, box / height)
  return { width: Math.round(width * factor), height: Math.round(height * factor) }
}

function readDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader()
    reader.onload = () => resolve(String(reader.result))
    reader.onerror = () => reject(reader.error)
    reader.readAsDataURL(file)
  })
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image()
    img.onload = () => resolve(img)
    img.onerror = () => reject(new Error('picture does not load'))
    img.src = src
  })
}

/** The picture as a JPEG data address of the fitted size. Transparent parts become white, as a
 * JPEG has no transparency (drawn as is they would turn black). */
export async function pictureToJpeg(file: Blob): Promise<string> {
  const img = await loadImage(await readDataUrl(file))
  const { width, height } = fitSize(img.naturalWidth || img.width, img.naturalHeight || img.height)
  const canvas = document.createElement('canvas')
  canvas.width = width
  canvas.height = height
  const ctx = canvas.getContext('2d')
  if (!ctx) throw new Error('no canvas')
  ctx.fillStyle = '#fff'
  ctx.fillRect(0, 0, width, height)
  ctx.drawImage(img, 0, 0, width, height)
  return canvas.toDataURL('image/jpeg')
}
