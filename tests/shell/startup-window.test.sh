# The start window follows the login flag in app_data.json: "login" (320x600, fixed size, no
# frame) without it, "main" (1000x800, resizable, no frame) with it, whatever its value. The finer
# cases of the flag (letter case, spaces, arrays) are unit tests of the start-up step.
set -uo pipefail
source "$ZORVIK_REPO_DIR/tests/shell/lib/shell.sh"
trap zs_stop EXIT
exec {KEEP_ERR}>&2  # zs_stop may leave standard error redirected; put it back after each run

# The X window whose inner area is W x H at X,Y (the shell reports the inner area when mapped).
x_window_at() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$ZS_PID" 2>/dev/null); do
    local geo
    geo=$(xdotool getwindowgeometry --shell "$id")
    if grep -qx "WIDTH=$3" <<<"$geo" && grep -qx "HEIGHT=$4" <<<"$geo"; then echo "$id"; return 0; fi
  done
  return 1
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
  local ev
  ev=$(zs_wait type=window-mapped --timeout 60) || zs_fail "no window for store '$content'"
  python3 - "$ev" "$label" "$width" "$height" <<'PY' || zs_fail "wrong start window for store '$content': $ev"
import json, sys
ev = json.loads(sys.argv[1])
assert ev["label"] == sys.argv[2], ev
assert (ev["width"], ev["height"]) == (int(sys.argv[3]), int(sys.argv[4])), ev
PY
  local labels; labels=$(zs_cmd '{"cmd":"windows"}') || zs_fail "windows"
  [ "$labels" = "[\"$label\"]" ] || zs_fail "expected only $label, got $labels"

  # Inner size in CSS pixels as the page sees it.
  local inner; inner=$(zs_eval "$label" "return [window.innerWidth, window.innerHeight]") || zs_fail "eval"
  [ "$(tr -d ' ' <<<"$inner")" = "[$width,$height]" ] || zs_fail "page inner size $inner"

  # No frame (Motif hints: decorations off) and the size hints that make it fixed or not.
  local win; win=$(x_window_at $(python3 -c 'import json,sys;e=json.loads(sys.argv[1]);print(e["x"],e["y"],e["width"],e["height"])' "$ev")) \
    || zs_fail "no X window of ${width}x${height}"
  local motif; motif=$(xprop -id "$win" _MOTIF_WM_HINTS)
  # flags, functions, decorations, ...: decorations (third field) must be 0 with the decorations flag (2) set.
  python3 - "$motif" <<'PY' || zs_fail "window has a frame: $motif"
import re, sys
nums = [int(n, 0) for n in re.findall(r"0x[0-9a-f]+|\d+", sys.argv[1].split("=", 1)[1])]
assert nums[0] & 2 and nums[2] == 0, nums
PY
  local hints; hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  if [ "$resizable" = no ]; then
    grep -q "minimum size: $width by $height" <<<"$hints" && grep -q "maximum size: $width by $height" <<<"$hints" \
      || zs_fail "login window is not of fixed size: $hints"
  else
    ! grep -q "maximum size: $width by $height" <<<"$hints" || zs_fail "main window is not resizable: $hints"
  fi

  # Centred on the screen (1280x800 unless overridden): allow a few pixels for rounding.
  python3 - "$ev" "$(xdotool getdisplaygeometry)" <<'PY' || zs_fail "window not centred: $ev"
import json, sys
ev = json.loads(sys.argv[1]); sw, sh = map(int, sys.argv[2].split())
assert abs(ev["x"] - (sw - ev["width"]) // 2) <= 4 and abs(ev["y"] - (sh - ev["height"]) // 2) <= 4, (ev, sw, sh)
PY
  zs_stop
  exec 2>&"$KEEP_ERR"
  rm -rf "$data"
  echo "ok: store '$content' opens $label"
}

start_with - login 320 600 no
start_with '{"is_login": true}' main 1000 800 yes
start_with '{"is_login": false}' main 1000 800 yes
start_with '{"is_login": tr' login 320 600 no
