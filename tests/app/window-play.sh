#!/usr/bin/env bash
# Plays the real window as a player does — mouse and keyboard through a real window manager
# (openbox under Xvfb, xdotool) — and reads back what the program kept in its saved game.
#   keep-game GRIDS N        a grid opened, two symbols typed after clicks, the tabs "En ligne"
#                            and "Fabrication" shown and left: the saved game keeps the symbols
#   build-mouse GRIDS N      on "Fabrication", each given of line N typed after a click on its
#                            cell: every one is taken, and the saved game holds them all
#   build-keys GRIDS N       the same, moving from cell to cell with the arrow keys
#   zoom-fits                the zoom raised to 150 % on a 1920 x 1080 screen: the whole window,
#                            frame included, stays on the screen
#   hint GRIDS N CLI         "Indice" pressed with Ctrl+I from the givens of a grid the ten
#                            techniques cannot finish: the first press makes the steps seen at a
#                            glance, the fifth the first step past them, as `CLI hint` gives them
#                            (with TAVELO_SHOTS=DIR, a picture of the screen after each press)
#   settings-keep GRIDS N    "Techniques avancées" ticked, then "Réglages" (Ctrl+,) answered OK
#                            and "Annuler" without a change: the settings file is left as it was
#   type-ahead GRIDS N       in a cell, a symbol its row already holds and a symbol it can take
#                            typed at once: the box refuses the first, the second lands in the
#                            cell after it; in another cell, a lone pencil mark that would clash,
#                            and F2 on and off there: the mark stays, no box
#   singles GRIDS N CLI      "Placer les évidences" (Ctrl+Shift+I) on a grid: every symbol it
#                            places is the solution's, and Ctrl+Z takes them all back at once
#   stats GRIDS N CLI        the grid's solution less three cells, played to its end with the
#                            clock running: its record is kept through Ctrl+S (a save), a close,
#                            the next start and a kill -9 of the window right after a second
#                            finish (with a hint), and "Statistiques" (Ctrl+Shift+S) opens on it
#                            with no word of a damaged file
# With TAVELO_SHOTS=DIR, the modes hint, singles and stats leave pictures of the screen there.
# GRIDS: a file of puzzles, one line of 256 characters each (0 for an empty cell); N: the line,
# from 0. Usage: window-play.sh TAVELO MODE [GRIDS N [CLI]]
set -euo pipefail
program=$1 mode=$2 grids=${3:-} line=${4:-0} cli=${5:-}
if [[ -z ${TAVELO_UNDER_XVFB:-} ]]; then
  for tool in xvfb-run xauth openbox wmctrl xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
  export TAVELO_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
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

export XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/run TAVELO_SECRETS=session
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$tmp/run" "$tmp/config" && chmod 700 "$tmp/run"
saved=$tmp/state/tavelo/partie.tvl16

puzzle=
if [[ -n $grids ]]; then
  puzzle=$(sed -n "$((line + 1))p" "$grids" | tr -d '\r')
  [[ ${#puzzle} -eq 256 ]] || fail "line $line of $grids is no grid"
fi

if [[ $mode == zoom-fits && -f /etc/xdg/openbox/rc.xml ]]; then
  # Title bars taller than the design's allowance for a frame, as some desktops draw them.
  mkdir -p "$tmp/config/openbox"
  sed '/<font place="ActiveWindow">/,/<\/font>/s|<size>[0-9]*</size>|<size>20</size>|' \
    /etc/xdg/openbox/rc.xml >"$tmp/config/openbox/rc.xml"
fi
openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
# A loaded machine (the sanitized build, tests side by side) may take seconds to start it.
for _ in $(seq 1 300); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"

start_program() {
  "$program" "$@" >"$tmp/out.log" 2>&1 &
  pid=$!
  main=
  for _ in $(seq 1 150); do
    main=$(xdotool search --onlyvisible --name 'Tavelo 2\.2$' 2>/dev/null | head -1 || true)
    [[ -n $main ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [[ -n $main ]] || fail "no main window"
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  sleep 0.3
}
# The boxes are windows named "Tavelo" exactly.
boxes() { xdotool search --onlyvisible --name '^Tavelo$' 2>/dev/null || true; }
box_text() { xdotool getwindowname "$1" 2>/dev/null || true; }
answer_box() {  # waits for a box and answers it with Enter
  local box=
  for _ in $(seq 1 150); do box=$(boxes | head -1); [[ -n $box ]] && break; sleep 0.1; done
  [[ -n $box ]] || fail "no box came"
  xdotool windowactivate --sync "$box" key Return
  sleep 0.4
}
no_box() { [[ -z $(boxes) ]] || fail "a box is open: $*"; }
# A click at x,y of the window's client area (the design's places).
click() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep "${3:-0.25}"
}
cell_x() { echo $((283 + 3 + 35 * $1 + 2 * ($1 / 4) + 17)); }
cell_y() { echo $((18 + 3 + 35 * $1 + 2 * ($1 / 4) + 17)); }
click_cell() { click "$(cell_x $(($1 % 16)))" "$(cell_y $(($1 / 16)))" "${2:-0.15}"; }
key_of() {  # the key that types a symbol
  local c=$1
  case $c in [A-G]) echo "${c,,}" ;; *) echo "$c" ;; esac
}
close_window() {
  wmctrl -i -c "$main"
  for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the window is still open after the close"
  wait "$pid" || fail "exit status $?"
  pid=
}
section_line() {  # the line of the saved game's section that starts with $1
  [[ -f $saved ]] || fail "no saved game"
  tr -d '\r' <"$saved" | sed -n "s/^$1 //p"
}
shot() {  # a picture of the screen (or of the window $2), when asked for
  [[ -n ${TAVELO_SHOTS:-} ]] || return 0
  mkdir -p "$TAVELO_SHOTS"
  /usr/bin/import -window "${2:-root}" "$TAVELO_SHOTS/$1.png" 2>/dev/null || true
}
wait_window() {  # the id of a visible window named exactly $1, once it is there
  local id=
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && break
    sleep 0.1
  done
  echo "$id"
}
solution_of() {  # the one solution of the puzzle, through the command-line tool
  [[ -x $cli ]] || fail "no command-line tool"
  local s
  s=$("$cli" count --json "$1" | sed 's/.*"first":"\([^"]*\)".*/\1/')
  [[ ${#s} -eq 256 ]] || fail "the grid has no single solution"
  echo "$s"
}
stats_file=$tmp/state/tavelo/statistiques.txt
records() {  # how many grids the records list
  local n=0
  [[ -f $stats_file ]] && n=$(grep -c '^grille ' "$stats_file" || true)
  echo "${n:-0}"
}
save_dialog() {  # the id of the save dialog, if one is open
  local id name
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [[ $name == *Enregistrer* || $name == *Save* ]] && { echo "$id"; return; }
  done
  return 0
}
# The cells and symbols of a list of the hint's JSON ("cell":"C3 L5","symbol":"7"), one
# "index symbol" a line.
changes() {
  grep -o '"cell":"C[0-9]* L[0-9]*","symbol":"."' | sed 's/"cell":"C\([0-9]*\) L\([0-9]*\)","symbol":"\(.\)"/\1 \2 \3/' |
    while read -r c r s; do echo "$(((r - 1) * 16 + c - 1)) $s"; done
}

case $mode in
keep-game)
  printf '%s\n' "$puzzle" >"$tmp/grid.txt"
  start_program "$tmp/grid.txt"
  answer_box  # the report of the grid opened
  # Two of the solution's symbols cannot be known here: any symbol the row, column and region
  # leave will do, and the first empty cells with such a symbol are played.
  played=() symbols=()
  for ((i = 0; i < 256 && ${#played[@]} < 2; i++)); do
    [[ ${puzzle:i:1} == 0 ]] || continue
    r=$((i / 16)) c=$((i % 16))
    for s in 1 2 3 4 5 6 7 8 9 A B C D E F G; do
      ok=1
      for ((j = 0; j < 256; j++)); do
        [[ ${puzzle:j:1} == "$s" ]] || continue
        rj=$((j / 16)) cj=$((j % 16))
        if ((rj == r || cj == c || (rj / 4 == r / 4 && cj / 4 == c / 4))); then ok=0; break; fi
      done
      if ((ok)); then
        # Not next to the other played cell: the two must not clash with each other.
        if ((${#played[@]} == 1)); then
          p0=${played[0]}
          if ((p0 / 16 == r || p0 % 16 == c)) && [[ ${symbols[0]} == "$s" ]]; then continue; fi
        fi
        played+=("$i") symbols+=("$s")
        break
      fi
    done
  done
  ((${#played[@]} == 2)) || fail "no two cells to play"
  for k in 0 1; do
    click_cell "${played[k]}"
    xdotool key "$(key_of "${symbols[k]}")"
    sleep 0.3
    no_box "after typing ${symbols[k]}"
  done
  sleep 3.5  # the autosave's tick
  click 214 53   # "En ligne"
  sleep 4
  click 49 53    # "Résolution"
  click 132 53   # "Fabrication"
  sleep 4        # the tab shows the givens alone; the autosave must keep the game
  no_box "on the Fabrication tab"
  close_window
  joueur=$(section_line joueur)
  [[ ${#joueur} -eq 256 ]] || fail "the saved game has no player's line"
  for k in 0 1; do
    [[ ${joueur:${played[k]}:1} == "${symbols[k]}" ]] ||
      fail "the saved game lost ${symbols[k]} in cell ${played[k]}"
  done
  # At the next start, without a file, the game is back on the board.
  start_program
  close_window
  joueur=$(section_line joueur)
  for k in 0 1; do
    [[ ${joueur:${played[k]}:1} == "${symbols[k]}" ]] || fail "the game did not come back"
  done
  echo "the game was kept through the tabs and a restart"
  ;;
build-mouse | build-keys)
  start_program
  click 132 53   # "Fabrication"
  no_box "after showing Fabrication"
  given=0
  if [[ $mode == build-keys ]]; then click_cell 0; fi
  for ((i = 0; i < 256; i++)); do
    s=${puzzle:i:1}
    if [[ $mode == build-mouse ]]; then
      [[ $s == 0 ]] && continue
      click_cell "$i" 0.05
    elif ((i > 0)); then
      if ((i % 16 == 0)); then
        xdotool key --delay 20 Down Left Left Left Left Left Left Left Left Left Left Left Left \
          Left Left Left
      else
        xdotool key Right
      fi
      [[ $s == 0 ]] && continue
    else
      [[ $s == 0 ]] && continue
    fi
    xdotool key "$(key_of "$s")"
    given=$((given + 1))
    # A refused entry opens its box at once; a taken one is solved again behind the key, and
    # the next click queues behind it.
    sleep 0.12
    box=$(boxes | head -1)
    [[ -z $box ]] || fail "given $given ($s in cell $i) refused: $(box_text "$box")"
  done
  sleep 1
  no_box "after the last given"
  close_window
  donnees=$(section_line donnees)
  [[ $donnees == "$puzzle" ]] || fail "the grid built is not the one typed: $donnees"
  echo "$given givens typed and kept"
  ;;
zoom-fits)
  start_program
  # Lower on the screen than the zoomed window's height allows: it must come back up.
  xdotool windowmove "$main" 100 300
  sleep 0.5
  for _ in 1 2 3 4; do xdotool key --window "$main" ctrl+plus; sleep 0.6; done
  read -r x y w h < <(xwininfo -id "$(xdotool getwindowfocus)" -frame 2>/dev/null |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  frame=$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //;s/,//g')
  read -r fl fr ft fb <<<"${frame:-0 0 0 0}"
  read -r cx cy cw ch < <(xwininfo -id "$main" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  top=$((cy - ft)) bottom=$((cy + ch + fb)) left=$((cx - fl)) right=$((cx + cw + fr))
  echo "window with its frame: $left,$top to $right,$bottom; client ${cw}x$ch"
  ((ch > 700)) || fail "the zoom did not enlarge the window (client height $ch)"
  ((top >= 0 && left >= 0 && bottom <= 1080 && right <= 1920)) ||
    fail "the window reaches past the screen"
  close_window
  ;;
hint)
  [[ -x $cli ]] || fail "no command-line tool"
  solution=$("$cli" count --json "$puzzle" | sed 's/.*"first":"\([^"]*\)".*/\1/')
  [[ ${#solution} -eq 256 ]] || fail "the grid has no single solution"
  expected=$("$cli" hint --json "$puzzle")
  [[ $expected == *'"kind":"step"'* ]] || fail "no hint: $expected"
  folded=${expected#*\"folded\":\{\"placed\":[}
  folded=${folded%%]*}
  [[ -n $folded ]] || fail "the hint makes nothing at a glance first: $expected"
  step=${expected%%,\"folded\":*}
  removed=${step#*\"removed\":[}
  [[ -n ${removed%%]*} ]] || fail "the hint's step removes nothing: $expected"
  printf '%s\n' "$puzzle" >"$tmp/grid.txt"
  start_program "$tmp/grid.txt"
  answer_box  # the report: the techniques and a guess do not finish this grid
  shot 0-grille
  xdotool key ctrl+i
  sleep 3.5   # the autosave's tick writes the board
  shot 1-evidences
  no_box "after the first press"
  [[ -f $saved ]] || fail "nothing saved after the first press: it changed no symbol"
  joueur=$(section_line joueur)
  n=0
  while read -r i s; do
    [[ ${joueur:i:1} == "$s" ]] || fail "press 1: cell $i does not hold $s"
    n=$((n + 1))
  done < <(changes <<<"$folded")
  for ((i = 0; i < 256; i++)); do
    [[ ${joueur:i:1} == 0 || ${joueur:i:1} == "${solution:i:1}" ]] || fail "cell $i holds a wrong symbol"
  done
  [[ $(tr -cd '1-9A-G' <<<"$joueur" | wc -c) -eq $n ]] || fail "press 1 placed more than the steps at a glance"
  for press in 2-unite 3-technique 4-cases; do
    xdotool key ctrl+i
    sleep 0.5
    shot "$press"
  done
  xdotool key ctrl+i
  sleep 3.5
  shot 5-deduction
  no_box "after the fifth press"
  while read -r i s; do
    shown=$(section_line "candidats $((i + 1))")
    [[ -n $shown ]] || fail "press 5: cell $i shows no candidates"
    [[ $shown != *"$s"* ]] || fail "press 5: cell $i still shows $s ($shown)"
  done < <(changes <<<"${removed%%]*}")
  close_window
  echo "$n symbols at a glance at the first press, the step past them at the fifth"
  ;;
settings-keep)
  printf '%s\n' "$puzzle" >"$tmp/grid.txt"
  conf=$tmp/config/tavelo/tavelo.conf
  start_program "$tmp/grid.txt"
  answer_box  # the report of the grid opened
  click 125 172  # the box "Techniques avancées", on the title line of "Solution et étude"
  grep -qx 'advanced_techniques=1' "$conf" 2>/dev/null ||
    fail "ticking Techniques avancées did not keep advanced_techniques=1"
  cp "$conf" "$tmp/ticked.conf"
  for answer in Return Escape; do  # OK, then Annuler
    xdotool windowactivate --sync "$main" key ctrl+comma
    dialog=
    for _ in $(seq 1 100); do
      dialog=$(xdotool search --onlyvisible --name '^Réglages$' 2>/dev/null | head -1 || true)
      [[ -n $dialog ]] && break
      sleep 0.1
    done
    [[ -n $dialog ]] || fail "Ctrl+, opened no Réglages"
    xdotool windowactivate --sync "$dialog" key "$answer"
    for _ in $(seq 1 50); do
      [[ -z $(xdotool search --onlyvisible --name '^Réglages$' 2>/dev/null || true) ]] && break
      sleep 0.1
    done
    no_box "after Réglages"
    cmp -s "$conf" "$tmp/ticked.conf" ||
      fail "Réglages answered $answer changed the settings: $(cat "$conf")"
  done
  close_window
  grep -qx 'advanced_techniques=1' "$conf" ||
    fail "the file lost advanced_techniques=1: $(cat "$conf")"
  echo "Techniques avancées kept through Réglages"
  ;;
type-ahead)
  printf '%s\n' "$puzzle" >"$tmp/grid.txt"
  start_program "$tmp/grid.txt"
  answer_box  # the report of the grid opened
  allowed() {  # whether symbol $2 may go in cell $1 of the puzzle
    local r=$(($1 / 16)) c=$(($1 % 16)) j rj cj
    for ((j = 0; j < 256; j++)); do
      [[ ${puzzle:j:1} == "$2" ]] || continue
      rj=$((j / 16)) cj=$((j % 16))
      ((rj == r || cj == c || (rj / 4 == r / 4 && cj / 4 == c / 4))) && return 1
    done
    return 0
  }
  in_row() {  # the first given of the row of cell $1
    local r=$(($1 / 16)) c
    for ((c = 0; c < 16; c++)); do
      [[ ${puzzle:16*r+c:1} != 0 ]] && { echo "${puzzle:16*r+c:1}"; return; }
    done
  }
  cell= clash= fits=
  for ((i = 0; i < 256; i++)); do
    [[ -z $fits ]] || break
    [[ ${puzzle:i:1} == 0 ]] || continue
    clash=$(in_row "$i")
    [[ -n $clash ]] || continue
    for s in 1 2 3 4 5 6 7 8 9 A B C D E F G; do
      if allowed "$i" "$s"; then cell=$i fits=$s; break; fi
    done
  done
  [[ -n $fits ]] || fail "no cell to play"
  click_cell "$cell"
  xdotool type --delay 12 "$(key_of "$clash")$(key_of "$fits")"
  answer_box  # "Attention !": the first symbol refused
  sleep 0.5
  no_box "after the symbol typed behind the refused one"
  # A lone pencil mark that would clash as a value, and F2 pressed twice over it.
  marked=
  for ((i = 255; i >= 0; i--)); do
    [[ ${puzzle:i:1} == 0 && $((i / 16)) != $((cell / 16)) ]] || continue
    marked=$i
    break
  done
  mark=$(in_row "$marked")
  click_cell "$marked"
  xdotool key F2
  sleep 0.3
  xdotool key "$(key_of "$mark")"
  sleep 0.3
  xdotool key F2
  sleep 0.5
  no_box "F2 over a lone pencil mark"
  xdotool key F2
  sleep 0.5
  no_box "F2 again over a lone pencil mark"
  close_window
  [[ -f $saved ]] || fail "no saved game: the symbol typed behind the refused one was lost"
  joueur=$(section_line joueur)
  [[ ${joueur:cell:1} == "$fits" ]] ||
    fail "cell $cell holds '${joueur:cell:1}', not the $fits typed behind the refused $clash"
  crayon=$(section_line "crayon $((marked + 1))")
  [[ ${crayon^^} == "$mark" ]] || fail "cell $marked lost its pencil mark $mark: '$crayon'"
  [[ ${joueur:marked:1} == 0 ]] || fail "the pencil mark of cell $marked became a value"
  echo "$clash refused, $fits kept behind it in cell $cell; the mark $mark of cell $marked kept"
  ;;
singles)
  solution=$(solution_of "$puzzle")
  printf '%s\n' "$puzzle" >"$tmp/grid.txt"
  start_program "$tmp/grid.txt"
  answer_box  # the report of the grid opened
  xdotool key ctrl+shift+i
  sleep 3.5  # the autosave's tick writes the board
  no_box "after Ctrl+Shift+I"
  shot evidences "$main"
  joueur=$(section_line joueur)
  n=0
  for ((i = 0; i < 256; i++)); do
    [[ ${joueur:i:1} == 0 ]] && continue
    [[ ${joueur:i:1} == "${solution:i:1}" ]] || fail "cell $i holds ${joueur:i:1}, not ${solution:i:1}"
    n=$((n + 1))
  done
  ((n > 1)) || fail "Ctrl+Shift+I placed $n symbols"
  xdotool key ctrl+z
  sleep 3.5
  close_window
  [[ ! -f $saved || $(section_line joueur) == "$(printf '0%.0s' $(seq 1 256))" ]] ||
    fail "Ctrl+Z did not take every symbol back"
  echo "$n singles placed at once, and taken back at once"
  ;;
stats)
  solution=$(solution_of "$puzzle")
  near=$solution
  open=(5 100 200)
  for c in "${open[@]}"; do near=${near:0:c}0${near:c+1}; done
  printf '%s\n' "$near" >"$tmp/grid.txt"
  play_to_the_end() {  # the three symbols typed, then the box of the finish
    for c in "${open[@]}"; do
      click_cell "$c"
      xdotool key "$(key_of "${solution:c:1}")"
      sleep 0.3
    done
  }
  start_program "$tmp/grid.txt"
  answer_box  # the report of the grid opened
  xdotool key ctrl+d  # the clock
  sleep 2.2
  play_to_the_end
  [[ -n $(boxes) ]] || fail "no box at the end of the grid"
  shot bravo
  answer_box
  [[ $(records) == 1 ]] || fail "the finished grid was not kept: $(cat "$stats_file" 2>&1)"
  line=$(grep '^grille ' "$stats_file")
  read -r _ _ band seconds hints checks undos shown <<<"$line"
  [[ $band == n1 && $hints == 0 && $checks == 0 && $undos == 0 && $shown == 0 ]] ||
    fail "the record is not the game played: $line"
  ((seconds >= 2 && seconds < 3600)) || fail "the time kept is not the clock's: $line"
  grep -qx "niveau n1 1 $seconds" "$stats_file" || fail "no best time: $(cat "$stats_file")"
  first=$seconds
  # "Enregistrer l'état de la grille", into a file of the test's folder.
  xdotool key ctrl+s
  dialog=
  for _ in $(seq 1 100); do
    dialog=$(save_dialog)
    [[ -n $dialog ]] && break
    sleep 0.1
  done
  [[ -n $dialog ]] || fail "Ctrl+S opened no save dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 10 "$tmp/fini.tvl16"
  xdotool key Return
  for _ in $(seq 1 50); do [[ -f $tmp/fini.tvl16 ]] && break; sleep 0.1; done
  [[ -f $tmp/fini.tvl16 ]] || fail "the save wrote nothing"
  sleep 0.5
  no_box "after the save"
  close_window
  [[ $(records) == 1 ]] || fail "the close changed the records"

  # The next start: the same grid again, a hint, the end, and the window killed at the box.
  start_program "$tmp/grid.txt"
  answer_box
  xdotool key ctrl+i
  sleep 3.5  # the autosave's tick writes the help taken
  play_to_the_end
  [[ -n $(boxes) ]] || fail "no box at the end of the second grid"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  [[ $(records) == 2 ]] || fail "the second grid was lost with the window: $(cat "$stats_file")"
  line=$(grep '^grille ' "$stats_file" | tail -1)
  read -r _ _ band seconds hints _ <<<"$line"
  [[ $hints == 1 ]] || fail "the hint was not counted: $line"

  # A start after the kill: the sheet opens on both, with no word of a damaged file.
  start_program
  sleep 0.5
  no_box "at the start after the kill"
  xdotool key --window "$main" ctrl+shift+s
  sheet=$(wait_window Statistiques)
  [[ -n $sheet ]] || fail "Ctrl+Shift+S opened no Statistiques"
  no_box "with the Statistiques open"
  sleep 0.5
  shot statistiques "$sheet"
  xdotool windowactivate --sync "$sheet" key Escape 2>/dev/null || true
  for _ in $(seq 1 50); do
    [[ -z $(xdotool search --onlyvisible --name '^Statistiques$' 2>/dev/null || true) ]] && break
    sleep 0.1
  done
  [[ -z $(xdotool search --onlyvisible --name '^Statistiques$' 2>/dev/null || true) ]] ||
    fail "Escape did not close Statistiques"
  close_window
  ls "$tmp/state/tavelo" | grep -q abimee && fail "a file was set aside as damaged"
  [[ $(records) == 2 ]] || fail "the records changed at the last start"
  echo "two finishes kept through a save, a close, a restart and a kill -9 (the first in ${first}s)"
  ;;
*)
  echo "usage: $0 TAVELO keep-game|build-mouse|build-keys|settings-keep|type-ahead GRIDS N" \
    "| TAVELO zoom-fits | TAVELO hint|singles|stats GRIDS N CLI" >&2
  exit 2
  ;;
esac
