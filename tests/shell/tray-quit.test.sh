# The tray menu opens on a right press; its one entry "退出" ends the program with exit code 0.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
zs_start_login
tray=$(zs_wait type=tray --timeout 60) || zs_fail "the tray icon was not embedded"
read -r tx ty tw th < <(python3 -c 'import json,sys; t=json.loads(sys.argv[1]); print(t["x"], t["y"], t["width"], t["height"])' "$tray")

# The menu is a popup window of this process, other than the icon, holding a single entry.
find_menu() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$ZS_PID" 2>/dev/null); do
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$X" != "$tx" ] && [ "$HEIGHT" -lt 100 ] && [ "$WIDTH" -gt 20 ] && [ "$WIDTH" -lt 400 ]; then
      echo "$X $Y $WIDTH $HEIGHT"
      return 0
    fi
  done
  return 1
}

menu=""
deadline=$((SECONDS + 60))
while [ -z "$menu" ] && [ "$SECONDS" -lt "$deadline" ]; do
  zs_click $((tx + tw / 2)) $((ty + th / 2)) 3
  for _ in 1 2 3 4 5 6 7 8 9 10; do menu=$(find_menu) && break; sleep 0.3; done
done
[ -n "$menu" ] || zs_fail "no menu after a right click"
read -r mx my mw mh <<<"$menu"
zs_click $((mx + mw / 2)) $((my + mh / 2)) 1

# Ending the web processes can take a while on a busy machine.
gone=""
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  state=$(ps -o stat= -p "$ZS_PID" 2>/dev/null)
  if [ -z "$state" ] || [[ $state == Z* ]]; then gone=1; break; fi
  sleep 0.2
done
[ -n "$gone" ] || zs_fail "still running 60 s after 退出"
wait "$ZS_PID"; code=$?
ZS_PID=""
[ "$code" = 0 ] || zs_fail "exit code $code after 退出"
