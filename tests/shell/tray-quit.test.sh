# The tray menu opens on a right press; its one entry "退出" ends the program with exit code 0.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
zs_start
zs_wait type=window-mapped label=login --timeout 60 >/dev/null || zs_fail "no login window"
tray=$(zs_wait type=tray --timeout 60) || zs_fail "the tray icon was not embedded"
read -r cx cy < <(python3 -c 'import json,sys; t=json.loads(sys.argv[1]); print(t["x"]+t["width"]//2, t["y"]+t["height"]//2)' "$tray")

zs_click "$cx" "$cy" 3
# The menu is a popup of this process holding a single entry; click into its middle.
menu=""
for _ in $(seq 50); do
  for id in $(xdotool search --onlyvisible --pid "$ZS_PID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$HEIGHT" -lt 100 ] && [ "$WIDTH" -lt 400 ] && [ "$WIDTH" -gt 20 ] && [ "$id" != "" ]; then
      # not the tray icon itself
      if [ "$X" != "$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["x"])' "$tray")" ]; then
        menu="$X $Y $WIDTH $HEIGHT"
      fi
    fi
  done
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || zs_fail "no menu after a right click"
read -r mx my mw mh <<<"$menu"
xdotool mousemove --sync $((mx + mw / 2)) $((my + mh / 2)) && xdotool click 1

# Ending the web processes can take a while on a busy machine.
for _ in $(seq 400); do alive=$(ps -o stat= -p "$ZS_PID" 2>/dev/null); [ -z "$alive" ] || [[ $alive == Z* ]] && break; sleep 0.1; done
[ -z "$alive" ] || [[ $alive == Z* ]] || zs_fail "still running 40 s after 退出"
wait "$ZS_PID"; code=$?
ZS_PID=""
[ "$code" = 0 ] || zs_fail "exit code $code after 退出"
