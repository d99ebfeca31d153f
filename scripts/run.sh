#!/usr/bin/env bash
# Builds Tavelo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_BUILD_TESTS=OFF -DTAVELO_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
# Without a display Qt aborts with a core dump; say plainly what is missing instead.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Tavelo est construit (build/app/tavelo) mais aucun écran n'est disponible :" >&2
  echo "lancez-le depuis une session graphique (DISPLAY ou WAYLAND_DISPLAY)." >&2
  echo "Sans écran, build/cli/tavelo-cli résout les grilles en ligne de commande." >&2
  exit 1
fi
exec build/app/tavelo "$@"
