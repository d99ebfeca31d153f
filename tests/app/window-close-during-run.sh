#!/usr/bin/env bash
# Closes the window through a real window manager (openbox under Xvfb, the close sent by
# wmctrl as a title bar's close button does: WM_DELETE_WINDOW) while a run is under way, and
# checks that the window goes at once, without any further box or report.
#   steps GRID   a step-by-step solve of the grid, one step shown and waiting for "Suite"
#   generator [S] the generator at level IV, closed S seconds after its start (0.05 by
#                default: before its first pause; later, the close comes while it works)
#   box GRID     the report of the grid opened, still open (Qt drops a close for a window a
#                box blocks: the program must see it all the same)
# Usage: window-close-during-run.sh TAVELO steps|box GRID | TAVELO generator [S]
set -euo pipefail
program=$1 mode=$2 grid=${3:-}
delay=0.05
[[ $mode == generator && -n $grid ]] && delay=$grid
if [[ -z ${TAVELO_UNDER_XVFB:-} ]]; then
  for tool in xvfb-run xauth openbox wmctrl xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
  export TAVELO_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

tmp=$(mktemp -d)
pid= wm=
cleanup() {
  local status=$?
  for p in $pid $wm; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [[ -s $tmp/out.log ]] && cat "$tmp/out.log"; exit 1; }

# Private folders: the game the program keeps on closing must never land in the user's own.
export XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/run TAVELO_SECRETS=session
# What the desktop's libraries keep at exit is not this test's subject: the close is.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$tmp/run" "$tmp/config" && chmod 700 "$tmp/run"

openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
# A loaded machine (the sanitized build, tests side by side) may take seconds to start it.
for _ in $(seq 1 300); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"

if [[ $mode == steps || $mode == box ]]; then
  "$program" "$grid" >"$tmp/out.log" 2>&1 &
else
  "$program" >"$tmp/out.log" 2>&1 &
fi
pid=$!

# The boxes are windows named "Tavelo" exactly; the main window's title ends with "Tavelo 2.2".
boxes() { xdotool search --onlyvisible --name '^Tavelo$' 2>/dev/null || true; }
main=
for _ in $(seq 1 100); do
  main=$(xdotool search --onlyvisible --name 'Tavelo 2\.2$' 2>/dev/null | head -1 || true)
  [[ -n $main ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
[[ -n $main ]] || fail "no main window"
# A click at x,y of the window's client area.
click() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.3
}

if [[ $mode == box ]]; then
  box=
  for _ in $(seq 1 100); do box=$(boxes | head -1); [[ -n $box ]] && break; sleep 0.1; done
  [[ -n $box ]] || fail "no report after loading the grid"
elif [[ $mode == steps ]]; then
  # The report of the loaded grid, answered with Enter.
  box=
  for _ in $(seq 1 100); do box=$(boxes | head -1); [[ -n $box ]] && break; sleep 0.1; done
  [[ -n $box ]] || fail "no report after loading the grid"
  xdotool windowactivate --sync "$box" key Return
  sleep 0.5
  [[ -z $(boxes) ]] || fail "the report stayed open"
  # (Places in the window's client area, from its fixed design.)
  click 44 214   # "Résolution pas à pas"
  click 211 557  # "Tout cocher"
  click 204 186  # "Résoudre"
  sleep 1.5      # the first step shown, waiting for "Suite"
else
  click 132 53   # the tab "Fabrication"
  click 46 145   # "Niveau IV"
  # "Générateur automatique de grille", then the close. On an idle machine a whole generation
  # can be over within a fraction of a second: a close that comes after its report is no
  # subject here, but one that comes while it works must end it, with no report.
  xdotool mousemove --window "$main" 134 212 click 1
  sleep "$delay"
fi
if [[ -n $(boxes) && $mode != box ]]; then
  [[ $mode == generator ]] && { echo "SKIP: the generation was over before the close"; exit 77; }
  fail "a box is open before the close"
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended before the close"

wmctrl -i -c "$main"
start=$(date +%s%N)
seen_box=
# During a solve the close ends it at once: no box may come. A generation may have reached its
# report just as the close was sent: the box that opened then goes with the window, unanswered.
while kill -0 "$pid" 2>/dev/null; do
  if [[ -n $(boxes) ]]; then
    [[ $mode == steps ]] && fail "a box came after the close"
    seen_box=1
  fi
  (( ($(date +%s%N) - start) / 1000000 < 15000 )) || fail "the window is still open 15 s after the close"
  sleep 0.1
done
wait "$pid" && status=0 || status=$?
pid=
echo "closed after $(( ($(date +%s%N) - start) / 1000000 )) ms, exit status $status${seen_box:+ (a box it had open went with it)}"
((status == 0)) || fail "exit status $status"
