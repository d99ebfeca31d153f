#!/usr/bin/env bash
# The exact counter side by side with the tests' dancing links and the SAT solver CaDiCaL, on
# the project's hard sets and the public corpus: installs CaDiCaL (Debian's cadical and
# libcadical-dev, for this benchmark only: the program never needs them), builds a Release
# build without sanitizers and runs tavelo-exact-bench with whole processes compared too.
#   bench/exact-bench.sh [BUILD_DIR] [tavelo-exact-bench options...]   (BUILD_DIR: build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
shift || true

missing=()
for p in cadical libcadical-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installation de : ${missing[*]} (pour ce banc d'essai seulement)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVELO_SANITIZE=OFF \
  -DTAVELO_BUILD_TESTS=OFF -DTAVELO_BUILD_BENCH=ON -DTAVELO_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target tavelo-exact-bench tavelo-cli >/dev/null
export TAVELO_CORPUS_DIR=${TAVELO_CORPUS_DIR:-$root/../shared/corpus}
"$build/bench/tavelo-exact-bench" --processes "$@"
