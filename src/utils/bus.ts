// One event bus per window, kept in the global data registry under "mitt".
import mitt, { type Emitter } from 'mitt'
import { global } from '/@/utils/global'

export type BusEvents = Record<string | symbol, any>

export const bus: Emitter<BusEvents> = global.getData('mitt', mitt<BusEvents>())
