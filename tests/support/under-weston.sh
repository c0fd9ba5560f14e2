#!/usr/bin/env bash
# Runs a command as a client of a private weston compositor (headless
# backend, software rendering, desktop shell with its panel) of the given
# output size, as a user's Wayland session would show its windows:
#   under-weston.sh <width>x<height> <command> [<argument>...]
# Each run has its own runtime folder and socket, so runs side by side never
# meet. Pictures: weston-screenshooter (weston runs with --debug). Exits with
# the command's status; fails when weston does not come up.
set -euo pipefail

[[ $# -ge 2 && "$1" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "usage: $0 <width>x<height> <command>..." >&2; exit 2; }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
shift

runtime=$(mktemp -d)
chmod 700 "$runtime"
log=$runtime/weston.log
socket=quillon-test-$$
weston_pid=
stop_weston() {
    if [[ -n "$weston_pid" ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap stop_weston EXIT

# Up: weston takes clients once its socket is there; its desktop shell, a
# client of its own, draws the background and the panel a little later, and
# until then a maximised window would get the whole output. The shell is
# ready once a picture of the output shows the background in place of
# black. A loaded machine may take long for either.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --idle-time=0 \
    --width="$width" --height="$height" --socket="$socket" --debug >"$log" 2>&1 &
weston_pid=$!
for _ in $(seq 600); do
    [[ -S "$runtime/$socket" ]] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
shell_drawn() {
    local shots=$runtime/shots picture
    rm -rf "$shots" && mkdir "$shots"
    (cd "$shots" && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) || return 1
    picture=$(find "$shots" -name '*.png' | head -n 1)
    [[ -n "$picture" ]] || return 1
    # The middle of the output, where the background goes: not black.
    [[ $(convert "$picture" -gravity center -crop 64x64+0+0 -colorspace Gray -format '%[fx:mean>0.05]' info:) == 1 ]]
}
if [[ -S "$runtime/$socket" ]]; then
    for _ in $(seq 300); do
        shell_drawn && break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.1
    done
fi
if [[ ! -S "$runtime/$socket" ]] || ! kill -0 "$weston_pid" 2>/dev/null || ! shell_drawn; then
    echo "$0: weston or its desktop shell did not start:" >&2
    cat "$log" >&2
    exit 1
fi
rm -rf "$runtime/shots"

status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"
