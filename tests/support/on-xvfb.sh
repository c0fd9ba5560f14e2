#!/usr/bin/env bash
# Runs a command on a virtual X server of its own:
#   on-xvfb.sh [-s "<server arguments>"] <command> [<argument>...]
# The server picks a free display number itself (-displayfd) and says which
# once it accepts connections. xvfb-run -a picks the number before it starts
# the server: two tests starting at the same moment could both pick one, and
# the one whose server then failed ran on the other test's display. Exits
# with the command's status; fails when no server comes up.
set -euo pipefail

server_args=()
if [[ "${1:-}" == -s ]]; then
    read -ra server_args <<<"$2"
    shift 2
fi
[[ $# -ge 1 ]] || { echo "usage: $0 [-s \"<server arguments>\"] <command>..." >&2; exit 2; }

work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n "$server_pid" ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A server that does not come up (a busy machine, a clash with a display
# not yet cleaned up) is started again, up to three times.
display=
for _ in 1 2 3; do
    rm -f "$work/display"
    mkfifo "$work/display"
    Xvfb -displayfd 3 -nolisten tcp "${server_args[@]}" 3>"$work/display" 2>>"$work/server.log" &
    server_pid=$!
    read -r display <"$work/display" || true
    [[ -n "$display" ]] && break
    wait "$server_pid" 2>/dev/null || true
    server_pid=
done
if [[ -z "$display" ]]; then
    echo "$0: no virtual X server came up:" >&2
    cat "$work/server.log" >&2
    exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
