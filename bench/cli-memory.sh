#!/usr/bin/env bash
# Peak memory (maximum resident set size, GNU time's %M) of tavelo-cli on large inputs: a
# collection just under the 16 MiB bound read by convert, count and info --all, booklets of
# a growing number of grids, and rate --all on 16,000 grids (and on harder ones). Memory that
# stays flat as the grids grow is what is measured.
#   bench/cli-memory.sh [BUILD_DIR]      (a build without sanitizers: build-rel by default)
# GRIDS_PDF="2000 20000" sets the booklets' sizes, GRIDS_RATE="16000" and GRIDS_RATE_HARD="400"
# the collections rated; RATE_LIMIT_MB (50) is the resident memory rate --all must stay under
# (the script fails past it). PARTS="collection pdf rate" (the default) keeps only some of the
# runs. Only the project's own grids are used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build-rel}/cli/tavelo-cli
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time, package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Our easy grids, one a line, repeated to the count asked; or those of other files of ours.
grids() {
  local files=${2:-own-givens200.txt} f
  for f in $files; do grep -h '^[0-9A-G]\{256\}' "$here/../tests/grids/$f"; done | tr -d '\r' >"$work/own"
  awk -v n="$1" '{ g[NR] = $0 } END { for (i = 0; i < n; i++) print g[i % NR + 1] }' "$work/own"
}

parts=" ${PARTS:-collection pdf rate} "
printf '%-40s %10s %12s %10s\n' command grids "peak RSS" seconds
measure() {  # LABEL GRIDS ARGS...
  local label=$1 count=$2
  shift 2
  /usr/bin/time -o "$work/time" -f "%M %e" "$cli" "$@" >"${output:-/dev/null}" 2>"$work/err" ||
    { echo "$label: failed" >&2; cat "$work/err" >&2; return 1; }
  read -r kb secs <"$work/time"
  printf '%-40s %10s %9d MB %10s\n' "$label" "$count" $((kb / 1024)) "$secs"
}
# rate --all must print a line a grid and stay under the limit.
measure_rate() {  # LABEL GRIDS FILE [OPTIONS...]
  local label=$1 count=$2 file=$3
  shift 3
  output=$work/out measure "$label" "$count" rate --all "$@" "$file"
  [[ $(wc -l <"$work/out") -eq $count ]] || { echo "$label: not a line a grid" >&2; return 1; }
  ((kb <= ${RATE_LIMIT_MB:-50} * 1024)) ||
    { echo "$label: $((kb / 1024)) MB, over ${RATE_LIMIT_MB:-50} MB" >&2; return 1; }
}
if [[ $parts == *" collection "* ]]; then
  # 257 bytes a line: 65,280 lines are 16,776,960 bytes, just under 16 MiB (16,777,216).
  grids 65280 >"$work/collection.txt"
  measure "convert --all --to hex (16 MiB)" 65280 convert --all --to hex "$work/collection.txt"
  measure "count --all (16 MiB)" 65280 count --all "$work/collection.txt"
  measure "info --all (16 MiB)" 65280 info --all "$work/collection.txt"
fi
if [[ $parts == *" pdf "* ]]; then
  for n in ${GRIDS_PDF:-2000 20000}; do
    grids "$n" >"$work/pdf-$n.txt"
    measure "pdf --per-page 6 --solutions" "$n" pdf --per-page 6 --solutions -o "$work/c.pdf" "$work/pdf-$n.txt"
  done
fi
[[ $parts == *" rate "* ]] || exit 0
rate_count=${GRIDS_RATE:-16000}
grids "$rate_count" >"$work/rate.txt"
measure_rate "rate --all" "$rate_count" "$work/rate.txt"
measure_rate "rate --all --jobs 2" "$rate_count" "$work/rate.txt" --jobs 2
# Harder grids (chains, forcing chains): a long explanation each, forgotten once rated.
hard_count=${GRIDS_RATE_HARD:-400}
grids "$hard_count" "own-givens110.txt own-givens115.txt own-givens125.txt own-givens140.txt own-givens160.txt" \
  >"$work/rate-hard.txt"
measure_rate "rate --all (harder grids)" "$hard_count" "$work/rate-hard.txt" --jobs 2
