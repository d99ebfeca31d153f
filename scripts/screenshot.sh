#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under a real X server (Xvfb), a grid solved step by
# step. Run after a build in build/ with the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x800x24" build/guide-screenshots/tavelo-screenshot docs/screenshot.png
