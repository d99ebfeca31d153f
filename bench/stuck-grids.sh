#!/usr/bin/env bash
# The project's own hard set for the deeper nested chains: minimal grids (a random solution of
# the generator, its givens taken away in random order while the counter finds one solution)
# that the ladder up to its nested forcing chains does not finish, and, where those are rare,
# the ones it rates highest. One thread at the lowest priority; the seeds make the same grids.
#   bench/stuck-grids.sh [BUILD_DIR] > grids.txt     (a Release build; BUILD_DIR: build)
#   SEED=1 TRIES=102 AT_LEAST=11.3 (none: AT_LEAST="")  FEWER=1: trade givens down too
# Prints the grids alone, one a line; the lines of the search (grid, givens, seed, steps,
# "stuck" or the rating) and a line per try go to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
search=${1:-$root/build}/bench/tavelo-stuck-grids
[[ -x $search ]] || { echo "no $search" >&2; exit 2; }
args=(--seed "${SEED:-1}" --tries "${TRIES:-102}")
at_least=${AT_LEAST-11.3}
[[ -n $at_least ]] && args+=(--at-least "$at_least")
[[ -n ${FEWER:-} ]] && args+=(--fewer)
nice -n 19 "$search" "${args[@]}" | tee /dev/stderr | cut -d' ' -f1
