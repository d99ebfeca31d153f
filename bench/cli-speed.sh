#!/usr/bin/env bash
# The command line's own cost: the whole process of "tavelo-cli info" on one easy grid against
# /bin/true measured in the same run, and "info --all" over a collection in one process.
# CPU time by "perf stat" (package linux-perf) when it is there, by the shell's clock otherwise.
#   bench/cli-speed.sh [BUILD_DIR]      (a build without sanitizers: -DTAVELO_SANITIZE=OFF)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build-bench}/cli/tavelo-cli
corpus=${TAVELO_CORPUS_DIR:-$here/../corpus}
[[ -d $corpus ]] || corpus=$here/../../../shared/corpus
[[ -d $corpus ]] || corpus=/work/shared/corpus
runs=${RUNS:-300}
easy=$(head -1 "$corpus/goomii-trivial.txt")
basic=$corpus/goomii-basic.txt

# Mean CPU milliseconds of one run of the command.
cpu_ms() {
  if command -v perf >/dev/null && perf stat -x, -e task-clock true 2>/dev/null; then
    perf stat -r "$runs" -x, -e task-clock "$@" 2>&1 >/dev/null | tail -1 | cut -d, -f1
  else
    local t0 t1
    t0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    t1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    echo "scale=3; ($t1 - $t0) * 1000 / $(getconf CLK_TCK) / $runs" | bc
  fi
}

true_ms=$(cpu_ms /bin/true)
info_ms=$(cpu_ms "$cli" info "$easy")
echo "/bin/true                      ${true_ms} ms CPU"
echo "tavelo-cli info (easy grid)    ${info_ms} ms CPU   ratio $(echo "scale=2; $info_ms / $true_ms" | bc)"

# The collection twenty times over, for a CPU time well above the clock's resolution.
copies=20
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for ((i = 0; i < copies; i++)); do cat "$basic"; echo; done | grep . >"$tmp"
grids=$(wc -l <"$tmp")
read -r user sys < <( { /usr/bin/time -f "%U %S" "$cli" info --all "$tmp" >/dev/null; } 2>&1 )
cpu=$(echo "$user + $sys" | bc)
echo "tavelo-cli info --all $(basename "$basic") x $copies: $grids grids, ${cpu} s CPU," \
     "$(echo "scale=0; $grids / $cpu" | bc) grids/s"
