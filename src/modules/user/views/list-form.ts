// What an edit of an end user sends: never a password (the form has none; a stored one the server
// handed out with the record goes back to no one).
export function endUserUpdate<T extends Record<string, unknown>>(data: T): Omit<T, 'password'> {
  const { password: _stored, ...rest } = data
  return rest
}
