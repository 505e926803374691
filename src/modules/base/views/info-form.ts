// What the personal page sends. The user record the console keeps shows a placeholder avatar in
// place of the user's own, so the avatar goes out only when the operator picked a new one; a save
// of the nickname or password never overwrites the real avatar with the placeholder.

export interface InfoForm {
  headImg: string
  nickName: string
  oldPassword: string
  password: string
}

export function personUpdateBody(
  form: InfoForm,
  shownAvatar: string,
  placeholderAvatar?: string,
): Partial<InfoForm> & Pick<InfoForm, 'nickName' | 'password' | 'oldPassword'> {
  const body: Partial<InfoForm> & Pick<InfoForm, 'nickName' | 'password' | 'oldPassword'> = {
    nickName: form.nickName ?? '',
    password: form.password ?? '',
    oldPassword: form.oldPassword ?? '',
  }
  const chosen = form.headImg ?? ''
  if (chosen && chosen !== shownAvatar && chosen !== placeholderAvatar) body.headImg = chosen
  return body
}
