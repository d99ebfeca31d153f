#!/usr/bin/env bash
# Runs a test program inside a private D-Bus session with its own unlocked GNOME keyring, so
# that it talks to a real secret store and never to the keyring of whoever runs the tests.
# Without dbus-run-session or gnome-keyring-daemon, the program runs alone and tests the
# session-only fallback.
set -euo pipefail
program=$1
shift
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "with-keyring: dbus-run-session or gnome-keyring-daemon missing, no secret store"
  exec "$program" "$@"
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/tavelo-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
export XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
# The keyring's password comes on standard input; --unlock creates the login keyring with it,
# so no prompt is ever needed. The daemon leaves when the session bus goes away.
dbus-run-session -- bash -c '
  printf "%s" "tavelo-test" |
    gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
  TAVELO_TEST_KEYRING=1 exec "$0" "$@"' "$program" "$@"
