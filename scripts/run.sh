#!/usr/bin/env bash
# Builds Tavelo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
if [[ -x build/app/tavelo ]]; then
  exec build/app/tavelo "$@"
fi
# Until the window exists: the engine on the bundled sample grid.
exec build/cli/tavelo-cli info "${1:-samples/exemple.tvl16}"
