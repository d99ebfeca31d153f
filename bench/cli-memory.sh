#!/usr/bin/env bash
# Peak memory (maximum resident set size, GNU time's %M) of tavelo-cli on large inputs: a
# collection just under the 16 MiB bound read by convert, count and info --all, and booklets of
# a growing number of grids. Memory that stays flat as the grids grow is what is measured.
#   bench/cli-memory.sh [BUILD_DIR]      (a build without sanitizers: build-rel by default)
# GRIDS_PDF="2000 20000" sets the booklets' sizes. Only the project's own grids are used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build-rel}/cli/tavelo-cli
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time, package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Our easy grids, one a line, repeated to the count asked.
grids() {
  grep -h '^[0-9A-G]\{256\}' "$here/../tests/grids/own-givens200.txt" | tr -d '\r' >"$work/own"
  awk -v n="$1" '{ g[NR] = $0 } END { for (i = 0; i < n; i++) print g[i % NR + 1] }' "$work/own"
}

# 257 bytes a line: 65,280 lines are 16,776,960 bytes, just under 16 MiB (16,777,216).
grids 65280 >"$work/collection.txt"
printf '%-40s %10s %12s %10s\n' command grids "peak RSS" seconds
measure() {  # LABEL GRIDS ARGS...
  local label=$1 count=$2
  shift 2
  /usr/bin/time -o "$work/time" -f "%M %e" "$cli" "$@" >/dev/null 2>"$work/err" ||
    { echo "$label: failed" >&2; cat "$work/err" >&2; return 1; }
  read -r kb secs <"$work/time"
  printf '%-40s %10s %9d MB %10s\n' "$label" "$count" $((kb / 1024)) "$secs"
}
measure "convert --all --to hex (16 MiB)" 65280 convert --all --to hex "$work/collection.txt"
measure "count --all (16 MiB)" 65280 count --all "$work/collection.txt"
measure "info --all (16 MiB)" 65280 info --all "$work/collection.txt"
for n in ${GRIDS_PDF:-2000 20000}; do
  grids "$n" >"$work/pdf-$n.txt"
  measure "pdf --per-page 6 --solutions" "$n" pdf --per-page 6 --solutions -o "$work/c.pdf" "$work/pdf-$n.txt"
done
