export interface AddressListProps {
  /** The stored address list ("label::address" per line). */
  modelValue?: unknown
}
