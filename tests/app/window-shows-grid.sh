#!/usr/bin/env bash
# Starts the window as a desktop would, `tavelo GRID`, on a real X server (Xvfb), takes a
# picture of the screen and checks that the board shows that grid: every given of the file
# drawn in dark ink in its cell, every empty cell of the file blank. Cells hidden under the
# report box the window shows after loading are left out.
# Usage: window-shows-grid.sh TAVELO GRID
set -euo pipefail
program=$1 grid=$2
if [[ -z ${TAVELO_UNDER_XVFB:-} ]]; then
  for tool in xvfb-run xauth import convert xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
  export TAVELO_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

tmp=$(mktemp -d)
pid=
cleanup() {
  local status=$?
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT

# The settings and the secrets of whoever runs the test stay out of it.
# Private folders: the game the program keeps on closing must never land in the user's own.
export XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/run TAVELO_SECRETS=session
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
"$program" "$grid" >"$tmp/out.log" 2>&1 &
pid=$!

# The main window, and the report box of the loaded grid: the other window named Tavelo, once
# it has the size of a box with its text (Qt also keeps a 1 x 1 window, and a box may show
# at a small size before its layout is done).
find_windows() {
  tree=$(xwininfo -root -tree 2>/dev/null || true)
  main=$(grep -E '^ +0x[0-9a-f]+ "[ ]*Tavelo 2\.2"' <<<"$tree" | head -1 || true)
  box=
  while read -r line; do
    size=$(grep -oE '[0-9]+x[0-9]+\+' <<<"$line" | head -1)
    w=${size%%x*} h=${size#*x} h=${h%+}
    if [[ -n $size ]] && ((w >= 150 && h >= 60)); then box=$line; break; fi
  done < <(grep -E '^ +0x[0-9a-f]+ "Tavelo": \(' <<<"$tree" || true)
}
main= box=
for _ in $(seq 1 150); do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || { cat "$tmp/out.log"; echo "FAIL: the program ended"; exit 1; }
  find_windows
  [[ -n $main && -n $box ]] && break
done
[[ -n $main ]] || { echo "FAIL: no window titled Tavelo 2.2"; exit 1; }
# Let them paint, and take their places again just before the picture.
sleep 1
find_windows
import -window root "$tmp/screen.png"

# Geometry "WxH+X+Y" of a line of xwininfo's tree.
geometry() { grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' <<<"$1" | head -1; }
read -r mw mh mx my < <(geometry "$main" | tr 'x+' '  ')
bx=-1 by=-1 bw=0 bh=0
[[ -n $box ]] && read -r bw bh bx by < <(geometry "$box" | tr 'x+' '  ')
echo "window ${mw}x$mh at $mx,$my; box ${bw}x$bh at $bx,$by"

# The board (the panel Fond) lies at 283,18 in the window, 573 pixels a side; cell (r, c) at
# 3 + 35c + 2(c div 4), 3 + 35r + 2(r div 4), 35 pixels a side.
fx=$((mx + 283)) fy=$((my + 18))
convert "$tmp/screen.png" -crop "573x573+$fx+$fy" +repage -colorspace gray -depth 8 \
  -compress none pgm:"$tmp/board.pgm"
tr -d '\r' <"$grid" | head -256 >"$tmp/grid"
awk -v bx="$((bx - fx))" -v by="$((by - fy))" -v bw="$bw" -v bh="$bh" '
  NR == FNR { want[FNR - 1] = ($1 != "0"); next }   # the grid file: 1 for a given
  { for (i = 1; i <= NF; i++) tok[n++] = $i }
  END {
    w = tok[1]; h = tok[2]; base = 4
    checked = 0; bad = 0
    for (r = 0; r < 16; r++) for (c = 0; c < 16; c++) {
      x0 = 3 + 35 * c + 2 * int(c / 4); y0 = 3 + 35 * r + 2 * int(r / 4)
      # Cells under the box are not looked at.
      if (bw > 0 && x0 < bx + bw && x0 + 35 > bx && y0 < by + bh && y0 + 35 > by) continue
      dark = 0
      for (y = y0 + 5; y < y0 + 30; y++) for (x = x0 + 5; x < x0 + 30; x++)
        if (tok[base + y * w + x] < 90) dark++
      i = 16 * r + c; checked++
      if (want[i] && dark < 12) { printf "FAIL: the given of C%d L%d is not shown\n", c + 1, r + 1; bad++ }
      if (!want[i] && dark > 0) { printf "FAIL: C%d L%d should be empty\n", c + 1, r + 1; bad++ }
    }
    printf "%d cells checked, %d wrong\n", checked, bad
    exit (bad > 0 || checked < 160)
  }' "$tmp/grid" "$tmp/board.pgm"
