#!/usr/bin/env bash
# Starts the window as a desktop would, `tavelo GRID`, on a real X server (Xvfb) with its own
# D-Bus session and accessibility bus, and reads back through AT-SPI what a screen reader
# finds: the names of a few cells (a given, an empty cell) and of controls, and the new name of
# a cell that changes, heard as an event.
# Usage: accessibility-atspi.sh TAVELO GRID
set -euo pipefail
program=$1 grid=$2
# Debian's own Python: pyatspi is one of its packages, which another Python on the PATH lacks.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
if [[ -z ${TAVELO_UNDER_XVFB:-} ]]; then
  for tool in xvfb-run xauth dbus-run-session dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
  [[ -x $launcher ]] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
  "$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }
  export TAVELO_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$0" "$@"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT

# Private folders: neither the user's settings nor the game the program keeps on closing.
export XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/run TAVELO_SECRETS=session
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
# No desktop here turns accessibility on: the bus is started by hand, and Qt told to speak on it.
export NO_AT_BRIDGE=0 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$launcher" --launch-immediately >"$tmp/bus.log" 2>&1 &
pids+=($!)
"$program" "$grid" >"$tmp/out.log" 2>&1 &
pids+=($!)
program_pid=$!

status=0
TAVELO_PID=$program_pid timeout 120 "$python" - "$grid" <<'PY' || status=$?
import os, sys, time
import pyatspi
from gi.repository import GLib

grid_lines = [l.strip() for l in open(sys.argv[1], encoding="ascii", errors="replace").read().splitlines()[:256]]
pid = int(os.environ["TAVELO_PID"])

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None

# Every node under the application, by name (several may share one: "OK").
def nodes(root):
    found = {}
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            found.setdefault(node.name, []).append(node)
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            pass
    return found

def showing(candidates):
    for node in candidates:
        try:
            if node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        except Exception:
            pass
    return None

def name_of(cell, text):
    return "C%d L%d, %s" % (cell % 16 + 1, cell // 16 + 1, text)

given = next(i for i, s in enumerate(grid_lines) if s != "0")
empty = next(i for i, s in enumerate(grid_lines) if s == "0")
want = [name_of(given, grid_lines[given] + ", donnée"), name_of(empty, "vide"),
        "Nouvelle grille", "Charger une grille", "Résoudre", "Grille", "OK"]

found = {}
app = None
deadline = time.time() + 60
while time.time() < deadline:
    app = application()
    if app is not None:
        found = nodes(app)
        if all(w in found for w in want) and showing(found["OK"]):
            break
    time.sleep(0.5)
missing = [w for w in want if w not in found]
cells = sorted(n for n in found if n and n.startswith("C") and " L" in n and "," in n)
print("%d named nodes, %d of them cells; e.g. %s" % (len(found), len(cells), cells[:3]))
if missing:
    print("FAIL: not found through AT-SPI:", missing)
    sys.exit(1)
print("a given's node: %r, role %s" % (want[0], found[want[0]][0].getRoleName()))
if len(cells) < 256:
    print("FAIL: only %d cells named" % len(cells))
    sys.exit(1)

# A change is told to whoever listens: the report box closed and "Résoudre" pressed through
# their actions, the empty cell's new name comes as an event.
heard = []
def listen(event):
    try:
        heard.append(event.source.name)
    except Exception:
        pass
    if any(n.startswith(name_of(empty, "")) and n.endswith(", jouée") for n in heard):
        pyatspi.Registry.stop()
pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
def press(name):
    node = showing(nodes(app).get(name, []))
    if node is not None:
        node.queryAction().doAction(0)
    return False
GLib.timeout_add(300, press, "OK")
GLib.timeout_add(1000, press, "Résoudre")
GLib.timeout_add(30000, pyatspi.Registry.stop)
pyatspi.Registry.start()
told = [n for n in heard if n.startswith(name_of(empty, ""))]
print("%d name changes heard; the empty cell's: %s" % (len(heard), told[:1]))
if not any(n.endswith(", jouée") for n in told):
    print("FAIL: no name change heard for %s" % name_of(empty, ""))
    sys.exit(1)
print("ok")
PY
if ((status != 0)); then
  echo "--- program"; cat "$tmp/out.log"; echo "--- bus"; cat "$tmp/bus.log"
fi
exit "$status"
