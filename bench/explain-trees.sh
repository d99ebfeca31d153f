#!/usr/bin/env bash
# The explanations of the whole public corpus as a reader gets them: for every puzzle,
# "tavelo-cli explain --json", then its every chain tree read back and judged link by link,
# branch by branch (build/bench/tavelo-explain-tree-check). A fault stops the run. At the end:
# the puzzles, steps, trees and links judged, the longest sentence (and the limit), and the
# CPU time of the explanations.
#   bench/explain-trees.sh [BUILD_DIR]     (a Release build; BUILD_DIR: build)
#   TAVELO_CORPUS_DIR: the corpus (default ../shared/corpus beside the checkout)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/cli/tavelo-cli
check=$build/bench/tavelo-explain-tree-check
corpus=${TAVELO_CORPUS_DIR:-$root/../shared/corpus}
[[ -x $cli && -x $check ]] || { echo "no $cli or $check" >&2; exit 2; }
[[ -d $corpus ]] || { echo "no corpus in $corpus" >&2; exit 2; }
limit=$(sed -n 's/^inline constexpr int kLongestSentence = \([0-9]*\);/\1/p' "$root/solver/Step.h")

json=$(mktemp)
times=$(mktemp)
trap 'rm -f "$json" "$times"' EXIT
puzzles=0 steps=0 trees=0 links=0 longest=0 longest_at="" cpu=0
for f in "$corpus"/*.txt; do
  [[ $f == *.solutions.txt || $(basename "$f") == README.txt ]] && continue
  n=0
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    [[ ${#line} -eq 256 ]] || continue
    n=$((n + 1))
    /usr/bin/time -f "%U %S" -o "$times" "$cli" explain --json "$line" >"$json"
    cpu=$(awk -v c="$cpu" '{printf "%.2f", c + $1 + $2}' "$times")
    read -r verdict a b c d e < <("$check" "$line" <"$json" || true)
    if [[ $verdict != ok ]]; then
      echo "$(basename "$f") line $n: $verdict $a $b $c $d $e" >&2
      exit 1
    fi
    puzzles=$((puzzles + 1)) steps=$((steps + a)) trees=$((trees + b)) links=$((links + c))
    if ((d > longest)); then longest=$d longest_at="$(basename "$f") line $n ($e)"; fi
  done <"$f"
done
echo "puzzles $puzzles, steps $steps, chain trees judged $trees, links $links"
echo "longest sentence: $longest characters (limit $limit), $longest_at"
echo "explain: $cpu s of CPU in all"
((longest <= limit))
