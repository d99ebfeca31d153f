#!/usr/bin/env bash
# Two builds of tavelo-cli side by side, instruction by instruction (callgrind's count of the
# whole process: deterministic, where CPU time on a shared machine varies by ±15 % between runs
# of the same program): `info --all` and `solve --all` on each file of the public corpus but
# minimal-unreasonable (minutes under callgrind), then `steps` and `hint` on the first grid of
# goomii-basic (a shown step's cost), then the cascade alone on each file: the inclusive count of
# "Résoudre" in `solve --all` (GoClick in a tree before the step records, SolveToEnd after),
# without the loading of the grids and their count.
#   bench/instructions.sh OLD/tavelo-cli NEW/tavelo-cli      (package valgrind)
set -euo pipefail
old=$1
new=$2
here=$(cd "$(dirname "$0")" && pwd)
corpus=${TAVELO_CORPUS_DIR:-$here/../../shared/corpus}
[[ -d $corpus ]] || corpus=/work/shared/corpus
ir() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
         awk '/Collected/ {print $4}'; }
row() {  # label, then the command's arguments
  local label=$1 a b
  shift
  a=$(ir "$old" "$@")
  b=$(ir "$new" "$@")
  printf '%-34s %14s %14s %+7.2f %%\n' "$label" "$a" "$b" "$(echo "($b - $a) * 100 / $a" | bc -l)"
}
printf '%-34s %14s %14s %9s\n' run old new change
for f in "$corpus"/*.txt; do
  case $f in *.solutions.txt | *minimal-unreasonable*) continue ;; esac
  for command in info solve; do row "$command $(basename "$f" .txt)" "$command" --all "$f"; done
done
first=$(head -1 "$corpus/goomii-basic.txt")
row "steps goomii-basic 1" steps "$first"
row "hint goomii-basic 1" hint "$first"
cascade() {  # the inclusive instructions of the solve itself, in one build's `solve --all FILE`
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    grep -E 'tavelo::GoClick\(tavelo::Program&\)|tavelo::SolveToEnd\(' | head -1 |
    awk '{gsub(",", "", $1); print $1}'
  rm -f "$out"
}
printf '\n%-34s %14s %14s %9s\n' "the cascade alone" old new change
for f in "$corpus"/*.txt; do
  case $f in *.solutions.txt | *minimal-unreasonable*) continue ;; esac
  a=$(cascade "$old" solve --all "$f")
  b=$(cascade "$new" solve --all "$f")
  printf '%-34s %14s %14s %+7.2f %%\n' "$(basename "$f" .txt)" "$a" "$b" "$(echo "($b - $a) * 100 / $a" | bc -l)"
done
