#!/usr/bin/env bash
# Builds the benchmarks in Release mode (build/bench) and runs them on a
# private X server. Prints the load average at the start and the end, and
# one table row per measure: the medians of baseline and program, their
# ratio with its 95 % interval (bootstrap over the repetitions) and in each
# half of the run, the target and whether it holds. Exits non-zero when a
# target is missed (a median ratio above its target over the run or in
# either half), a measure fails, or the data file needs more than one read
# and one write. All samples go to build/bench/bench-samples.json.
#   scripts/bench.sh [repetitions | --quick] [harness options]
#       repetitions: default 150; each runs every event once
#       --quick: 12 repetitions, for a check that everything runs (its
#                ratios are too loose to decide a target)
#       harness options: e.g. --measures startup,snapshot (see --help)
# The harness, its programs and the X server run pinned to the cores in
# BENCH_CORES (default 12-14): a fixed set, so that the runs do not wander
# between cores; the table's header names them.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=150
case "${1:-}" in
--quick) repetitions=12; shift ;;
[0-9]*) repetitions=$1; shift ;;
esac
build=build/bench

scripts/install-deps.sh --bench
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_BENCH=ON -DQUILLON_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
# The machine is shared: a bounded build.
cmake --build "$build" --parallel 4 --target quillon_bench

# The windows need a display; a private X server without a window manager
# keeps the runs alike.
export QT_QPA_PLATFORM=xcb
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# The data file and the snapshots go where the build is, on a disk: a /tmp
# in memory would make every fdatasync free.
mkdir -p "$build/run"
export TMPDIR="$PWD/$build/run"
cores=${BENCH_CORES:-12-14}
echo "Pinned to cores $cores (taskset -c): the harness, its programs and the X server"
status=0
taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/bench/quillon_bench" --repetitions "$repetitions" \
    --samples "$PWD/$build/bench-samples.json" "$@" \
    || status=$?
if [[ $status -ne 0 ]]; then
    echo "Benchmarks: a target was missed or a measure failed (exit $status);" \
        "all samples are in $build/bench-samples.json" >&2
fi
exit $status
