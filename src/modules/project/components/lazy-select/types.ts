export interface LazySelectOption {
  value: unknown
  label: string
}

export interface LazySelectProps {
  modelValue?: unknown
  options: readonly LazySelectOption[]
  placeholder?: string
}
