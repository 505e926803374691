# The start window follows the login flag in app_data.json: "login" (320x600, fixed size, no
# frame) without it, "main" (1000x800, resizable, no frame) with it, whatever its value. The finer
# cases of the flag (letter case, spaces, arrays) are unit tests of the start-up step.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT

# Records the size hints and Motif hints of this process's X window of W x H into FILE as soon
# as it appears. It runs from the start because, without a token, the console soon replaces
# "main" by "login" on its own.
watch_x_window() {
  local w=$1 h=$2 file=$3 id
  for _ in $(seq 600); do
    for id in $(xdotool search --pid "$ZS_PID" 2>/dev/null); do
      if xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -qx "WIDTH=$w" &&
         xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -qx "HEIGHT=$h"; then
        xprop -id "$id" _MOTIF_WM_HINTS WM_NORMAL_HINTS >"$file.tmp" && mv "$file.tmp" "$file"
        return 0
      fi
    done
    sleep 0.05
  done
}

# start_with <store file content or "-" for none> <expected label> <width> <height> <resizable yes|no>
start_with() {
  local content=$1 label=$2 width=$3 height=$4 resizable=$5
  local data; data=$(mktemp -d /tmp/zorvik-data.XXXXXX)
  if [ "$content" != "-" ]; then
    mkdir -p "$data/com.zorvik.app"
    printf '%s' "$content" >"$data/com.zorvik.app/app_data.json"
  fi
  zs_start XDG_DATA_HOME="$data"
  watch_x_window "$width" "$height" "$data/xprops" &
  local watcher=$!
  local ev
  ev=$(zs_wait type=window-mapped --timeout 60) || zs_fail "no window for store '$content'"
  python3 - "$ev" "$label" "$width" "$height" <<'PY' || zs_fail "wrong start window for store '$content': $ev"
import json, sys
ev = json.loads(sys.argv[1])
assert ev["label"] == sys.argv[2], ev
assert (ev["width"], ev["height"]) == (int(sys.argv[3]), int(sys.argv[4])), ev
PY
  # No frame (Motif hints: decorations off) and the size hints that make it fixed or not.
  wait "$watcher"
  [ -s "$data/xprops" ] || zs_fail "no X window of ${width}x${height}"
  local props; props=$(cat "$data/xprops")
  # Motif hints are flags, functions, decorations, ...: the decorations flag (2) set and no decorations.
  python3 - "$props" <<'PY' || zs_fail "window has a frame: $props"
import re, sys
line = next(l for l in sys.argv[1].splitlines() if l.startswith("_MOTIF_WM_HINTS"))
nums = [int(n, 0) for n in re.findall(r"0x[0-9a-f]+|\d+", line.split("=", 1)[1])]
assert nums[0] & 2 and nums[2] == 0, nums
PY
  if [ "$resizable" = no ]; then
    grep -q "minimum size: $width by $height" <<<"$props" && grep -q "maximum size: $width by $height" <<<"$props" \
      || zs_fail "login window is not of fixed size: $props"
  else
    ! grep -q "maximum size: $width by $height" <<<"$props" || zs_fail "main window is not resizable: $props"
  fi

  # Exactly one window exists when the start-up step is done. (The console may later switch
  # windows by itself, e.g. from "main" to "login" without a token, so the check reads the events.)
  zs_wait type=ready --timeout 60 >/dev/null || zs_fail "no ready event"
  python3 - "$ZS_LOG" "$label" <<'PY' || zs_fail "not exactly one start window: $(grep -E 'window-created|ready' "$ZS_LOG")"
import json, sys
created = []
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.startswith("ZORVIK_EVENT "):
        continue
    ev = json.loads(line[len("ZORVIK_EVENT "):])
    if ev["type"] == "ready":
        break
    if ev["type"] == "window-created":
        created.append(ev["label"])
assert created == [sys.argv[2]], created
PY

  # Inner size in CSS pixels as the page sees it (the login page stays; "main" may be switched away).
  if [ "$label" = login ]; then
    local inner; inner=$(zs_eval "$label" "return [window.innerWidth, window.innerHeight]") || zs_fail "eval"
    [ "$(tr -d ' ' <<<"$inner")" = "[$width,$height]" ] || zs_fail "page inner size $inner"
  fi

  # Centred on the screen (1280x800 unless overridden): allow a few pixels for rounding.
  python3 - "$ev" "$(xdotool getdisplaygeometry)" <<'PY' || zs_fail "window not centred: $ev"
import json, sys
ev = json.loads(sys.argv[1]); sw, sh = map(int, sys.argv[2].split())
assert abs(ev["x"] - (sw - ev["width"]) // 2) <= 4 and abs(ev["y"] - (sh - ev["height"]) // 2) <= 4, (ev, sw, sh)
PY
  zs_stop
  rm -rf "$data"
  echo "ok: store '$content' opens $label"
}

start_with - login 320 600 no
start_with '{"is_login": true}' main 1000 800 yes
start_with '{"is_login": false}' main 1000 800 yes
start_with '{"is_login": tr' login 320 600 no
