#!/usr/bin/env bash
# Runs the screen reader Orca over a survey in Quillon and its evaluation in
# Verrant, driven by keys alone, and prints what Orca said after each key
# (from Orca's debug log; speech-dispatcher synthesises into a null audio
# output, so no sound card is needed). Everything runs on a private X server
# with openbox and an accessibility bus of its own.
#
#   scripts/screenreader.sh [<build folder>]      (default: build/release)
#
# Orca's whole debug log is kept as <build folder>/screenreader-orca.log.
# The exit status is 1 when Orca stayed silent for more than a second after
# any key or did not speak a chart's scores when its window opened.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
scripts/install-deps.sh --tests
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target quillon verrant
build=$(cd "$build" && pwd)

echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Debian's Python, for which its pyatspi and Orca are built.
/usr/bin/python3 -W ignore::DeprecationWarning -W ignore::ImportWarning tests/screenreader/screenreader.py \
    "$build/questionnaire" "$build/evaluation" "$build/screenreader-orca.log"
