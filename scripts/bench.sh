#!/usr/bin/env bash
# Builds the benchmarks in Release mode (build/bench) and runs them on a
# private X server. Prints Google Benchmark's medians, then one table row
# per measure: the baseline's and the program's median, their ratio, the
# target and whether it holds. Exits non-zero when a target is missed or
# the data file needs more than one read and one write.
#   scripts/bench.sh [repetitions]     default 30; each is one start, chart or snapshot
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-30}
build=build/bench

scripts/install-deps.sh --bench
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_BENCH=ON -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quillon_bench

# The windows need a display; a private X server keeps the runs alike.
export QT_QPA_PLATFORM=xcb
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/bench/quillon_bench" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_display_aggregates_only=true \
    --benchmark_color=false \
    --benchmark_out="$build/bench-results.json" --benchmark_out_format=json \
    || status=$?
if [[ $status -ne 0 ]]; then
    echo "Benchmarks: a target was missed (exit $status); all samples are in $build/bench-results.json" >&2
fi
exit $status
