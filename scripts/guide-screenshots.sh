#!/usr/bin/env bash
# Takes the pictures of the user's guide, docs/guide/*.png, from the real window under a real
# X server (Xvfb). Run after a build in build/ with the window and the tests. The user's own
# settings and keyring are left out of it.
set -euo pipefail
cd "$(dirname "$0")/.."
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config TAVELO_SECRETS=session xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/guide-screenshots/tavelo-guide-screenshots docs/guide samples/exemple.tvl16
