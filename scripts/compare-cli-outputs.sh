#!/usr/bin/env bash
# Runs two builds of tavelo-cli on the same inputs and compares what they print, byte for byte:
# a change meant to leave the program's behaviour alone must leave every output as it was.
#
#   scripts/compare-cli-outputs.sh OLD/tavelo-cli NEW/tavelo-cli
#
# Inputs: `info`, `solve`, `steps`, `count`, `hint` and `check` (the puzzle against itself),
# each with --json, on every puzzle line of tests/grids/*.txt and of the public corpus
# (TAVELO_CORPUS_DIR, or ../shared/corpus beside the checkout, when found), and `count --json`
# on the same lines with every fourth given taken away (grids with several solutions, whose
# first solution is shown); `generate --level 1..4 --seed S` and `adjust --level 1..4 --seed S`
# (on the first grid of each test file) for the seeds in SEEDS (default 1 to 10), and
# `generate --level 2 --exact --seed S` for the first three; `generate --exact` at every level,
# `--needs` for each of the cascade's techniques and `--symmetry central|mirror` for the
# first five seeds; `explain --json` on every puzzle; the chain of hints (`hint --json`, the
# symbols it places put on the grid, asked again, until a hint places nothing) from the first
# ten puzzles of each corpus file; `hint` (text), `game` and
# `convert` (every notation and layout) on the first two puzzles of each test file, and `info`,
# `solve`, `count` and `convert` with `--all` on each whole file. COMMANDS (default "info
# solve steps count hint check game convert all generate adjust") keeps only some kinds of run. Standard output,
# standard error and the exit status are compared. JOBS (default 2) runs in parallel; a run
# longer than TIMEOUT seconds (default 120) is stopped and ends with status 124. Exit
# status 0 when every output matches, 1 when some differ (the first differences are printed), 2
# for a bad argument.
set -euo pipefail

if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
  echo "usage: $0 OLD/tavelo-cli NEW/tavelo-cli" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${TAVELO_CORPUS_DIR:-$root/../shared/corpus}
seeds=${SEEDS:-$(seq 1 10)}
jobs=${JOBS:-2}
limit=${TIMEOUT:-120}
commands=" ${COMMANDS:-info solve steps count hint check game convert all generate adjust explain chain} "
wanted() { [[ $commands == *" $1 "* ]]; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One case per line: a name, then the arguments of tavelo-cli.
cases=$work/cases
: >"$cases"
add_grids() {  # FILE LABEL
  local n=0 line
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    [[ ${#line} -eq 256 ]] || continue
    for cmd in info solve steps count hint explain; do
      wanted "$cmd" && printf '%s\t%s --json %s\n' "$cmd/$2:$n" "$cmd" "$line" >>"$cases"
    done
    wanted check && printf '%s\t%s\n' "check/$2:$n" "check --json $line --puzzle $line" >>"$cases"
    if wanted count; then
      local sparse="" given=0 i c
      for ((i = 0; i < 256; i++)); do
        c=${line:i:1}
        if [[ $c != 0 && $c != . ]]; then
          given=$((given + 1))
          ((given % 4 == 0)) && c=0
        fi
        sparse+=$c
      done
      printf '%s\t%s\n' "count-sparse/$2:$n" "count --json $sparse" >>"$cases"
    fi
    n=$((n + 1))
  done <"$1"
}
grid_files=0
for f in "$root"/tests/grids/*.txt; do
  add_grids "$f" "$(basename "$f")"
  grid_files=$((grid_files + 1))
done
if [[ -d $corpus ]]; then
  for f in "$corpus"/*.txt; do
    [[ $f == *.solutions.txt ]] && continue
    add_grids "$f" "corpus/$(basename "$f")"
    grid_files=$((grid_files + 1))
  done
else
  echo "(no public corpus at $corpus: only the project's own grids)" >&2
fi
# The other commands on the first two puzzles of each test file, and the --all forms on each
# whole file.
for f in "$root"/tests/grids/*.txt; do
  name=$(basename "$f")
  n=0
  while IFS= read -r line && ((n < 2)); do
    line=${line%$'\r'}
    [[ ${#line} -eq 256 ]] || continue
    k=0
    for cmd in "hint" "game --json"; do
      wanted "${cmd%% *}" && printf '%s\t%s %s\n' "${cmd%% *}/$name:$n:$k" "$cmd" "$line" >>"$cases"
      k=$((k + 1))
    done
    wanted convert || { n=$((n + 1)); continue; }
    for to in hex letters numbers ours tvl16; do
      for layout in line rows framed; do
        printf '%s\t%s\n' "convert/$name:$n:$to:$layout" "convert --to $to --layout $layout $line" >>"$cases"
      done
    done
    n=$((n + 1))
  done <"$f"
  wanted all || continue
  for cmd in "info --all" "solve --all" "count --all" "count --all --jobs 2" \
             "convert --all --to letters"; do
    printf '%s\t%s %s\n' "all/$name:${cmd// /_}" "$cmd" "$f" >>"$cases"
  done
done
for seed in $seeds; do
  for level in 1 2 3 4; do
    wanted generate && printf '%s\t%s\n' "generate/$level/$seed" "generate --level $level --seed $seed" >>"$cases"
    wanted adjust || continue
    for f in "$root"/tests/grids/*.txt; do
      printf '%s\t%s\n' "adjust/$level/$seed/$(basename "$f")" \
        "adjust --level $level --seed $seed $(head -n 1 "$f" | tr -d '\r')" >>"$cases"
    done
  done
done
if wanted generate; then
  for seed in $(echo $seeds | tr ' ' '\n' | head -n 3); do
    printf '%s\t%s\n' "generate-exact/2/$seed" "generate --level 2 --exact --seed $seed" >>"$cases"
  done
  for seed in $(echo $seeds | tr ' ' '\n' | head -n 5); do
    for level in 1 3 4; do
      printf '%s\t%s\n' "generate-exact/$level/$seed" "generate --level $level --exact --seed $seed" >>"$cases"
    done
    for t in isolated pairs aligned-pairs hidden-pairs triples hidden-triples quadruplets \
             hidden-quadruplets; do
      printf '%s\t%s\n' "generate-needs/$t/$seed" "generate --needs $t --seed $seed" >>"$cases"
    done
    for sym in central mirror; do
      printf '%s\t%s\n' "generate-symmetry/$sym/$seed" \
        "generate --level 2 --exact --symmetry $sym --seed $seed" >>"$cases"
    done
  done
fi
if wanted chain && [[ -d $corpus ]]; then
  for f in "$corpus"/*.txt; do
    [[ $f == *.solutions.txt ]] && continue
    n=0
    while IFS= read -r line && ((n < 10)); do
      line=${line%$'\r'}
      [[ ${#line} -eq 256 ]] || continue
      printf '%s\t%s\n' "chain/$(basename "$f"):$n" "$line" >>"$cases"
      n=$((n + 1))
    done <"$f"
  done
fi

# The chain of hints from a puzzle: each hint's output, the symbols it places put on the grid,
# until a hint places nothing (or 600 hints).
hint_chain() {  # BIN PUZZLE
  local bin=$1 puzzle=$2 pos=$2 out placed status i idx
  for ((i = 0; i < 600; i++)); do
    status=0
    out=$("$bin" hint --json "$pos" --puzzle "$puzzle" 2>&1) || status=$?
    printf '%s\n' "$out"
    ((status == 0)) || { echo "exit $status"; return 0; }
    [[ $out == *'"kind":"step"'* ]] || return 0
    placed=${out#*\"placed\":[}
    placed=${placed%%]*}
    [[ -n $placed ]] || return 0
    while [[ $placed =~ \"cell\":\"C([0-9]+)\ L([0-9]+)\",\"symbol\":\"(.)\" ]]; do
      idx=$(((BASH_REMATCH[2] - 1) * 16 + BASH_REMATCH[1] - 1))
      pos=${pos:0:idx}${BASH_REMATCH[3]}${pos:idx+1}
      placed=${placed#*"${BASH_REMATCH[0]}"}
    done
  done
}
export -f hint_chain

# Runs one case with both programs; prints its name when the outputs differ.
run_case() {
  local name=$1 args=$2 tag
  tag=$(printf '%s' "$name" | tr '/:' '__')
  for side in old new; do
    local bin=$old
    [[ $side == new ]] && bin=$new
    if [[ $name == chain/* ]]; then
      (cd "$work" && timeout "$limit" bash -c 'hint_chain "$1" "$2"' _ "$bin" "$args" \
        >"$work/$tag.$side.out" 2>"$work/$tag.$side.err"; echo "exit $?" >>"$work/$tag.$side.err") || true
      continue
    fi
    # shellcheck disable=SC2086  # the arguments are words without spaces
    (cd "$work" && timeout "$limit" "$bin" $args >"$work/$tag.$side.out" 2>"$work/$tag.$side.err"; \
      echo "exit $?" >>"$work/$tag.$side.err") || true
  done
  if cmp -s "$work/$tag.old.out" "$work/$tag.new.out" &&
     cmp -s "$work/$tag.old.err" "$work/$tag.new.err"; then
    rm -f "$work/$tag".*
  else
    printf '%s\n' "$name"
  fi
}
export -f run_case
export old new work limit

total=$(wc -l <"$cases")
differ=$work/differ
tr '\t' '\n' <"$cases" | xargs -d '\n' -n 2 -P "$jobs" bash -c 'run_case "$1" "$2"' _ >"$differ"

grids=$(cut -f1 "$cases" | grep -v '^generate\|^adjust/\|^chain/' | sed 's|^[^/]*/||' | sort -u | wc -l)
fabrication=$(grep -c '^generate\|^adjust/' "$cases" || true)
chains=$(grep -c '^chain/' "$cases" || true)
echo "$total runs compared: $grids puzzles from $grid_files files ($(echo $commands))," \
  "$fabrication generate/adjust runs (seeds: $(echo $seeds | tr '\n' ' ')), $chains chains of hints"
if [[ -s $differ ]]; then
  echo "$(wc -l <"$differ") outputs differ:"
  sort "$differ" | head -n 20
  first=$(sort "$differ" | head -n 1 | tr '/:' '__')
  diff "$work/$first.old.out" "$work/$first.new.out" | head -n 20 || true
  diff "$work/$first.old.err" "$work/$first.new.err" | head -n 20 || true
  exit 1
fi
echo "every output is identical"
