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
    exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" --on-x-server "$@"
fi
shift

openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" 2>/dev/null || true; wait "$openbox_pid" 2>/dev/null || true' EXIT
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "$0: the window manager openbox did not start" >&2
    exit 1
fi
"$@"
