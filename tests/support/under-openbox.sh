#!/usr/bin/env bash
# Runs a command on a private virtual X server of the given size with the
# window manager openbox, as a user's desktop would frame its windows:
#   under-openbox.sh <width>x<height> <command> [<argument>...]
# Exits with the command's status; fails when the window manager does not
# come up.
set -euo pipefail

if [[ "${1:-}" != --on-x-server ]]; then
    [[ $# -ge 2 && "$1" =~ ^[0-9]+x[0-9]+$ ]] || { echo "usage: $0 <width>x<height> <command>..." >&2; exit 2; }
    size=$1
    shift
    exec "$(dirname "$0")/on-xvfb.sh" -s "-screen 0 ${size}x24" "$0" --on-x-server "$@"
fi
shift

# With many tests side by side on a loaded machine openbox has now and then
# not come up on its new X server; it is started again (up to three times),
# and its messages are shown only when it never comes up.
log=$(mktemp)
openbox_pid=
trap 'kill "$openbox_pid" 2>/dev/null || true; wait "$openbox_pid" 2>/dev/null || true; rm -f "$log"' EXIT
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in 1 2 3; do
    openbox --sm-disable >>"$log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 300); do
        window_manager_runs && break
        kill -0 "$openbox_pid" 2>/dev/null || break
        sleep 0.1
    done
    window_manager_runs && break
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
done
if ! window_manager_runs; then
    echo "$0: the window manager openbox did not start:" >&2
    cat "$log" >&2
    exit 1
fi
"$@"
