// The large icon of each file kind.
import type { Component } from 'vue'
import { Box, DataBoard, Document, Files, Grid, Headset, Picture, Tickets, VideoCamera } from '@element-plus/icons-vue'

const ICONS: Record<string, Component> = {
  image: Picture,
  video: VideoCamera,
  audio: Headset,
  word: Document,
  excel: Grid,
  ppt: DataBoard,
  pdf: Tickets,
  rar: Box,
}

export function kindIcon(type: string): Component {
  return ICONS[type] ?? Files
}
