#!/usr/bin/env bash
# Runs the screen reader Orca over a survey in Quillon and its evaluation in
# Verrant, driven by keys alone, and prints what Orca said after each key
# (speech-dispatcher's only synthesiser is a stamp that writes each text with
# its moment to a file, so no sound card is needed). Then it times Orca's
# first word per key kind in the questionnaire against a plain Qt program of
# the same widgets (tests/screenreader/baseline.cpp), alternating in the
# same run, and prints the medians' ratio. Everything runs on a private X
# server with openbox and an accessibility bus of its own.
#
#   scripts/screenreader.sh [<build folder>]      (default: build/release)
#
# The stamped speech is kept as <build folder>/screenreader-speech.txt.
# The exit status is 1 when Orca stayed silent for more than a second after
# any key, did not speak a chart's scores when its window opened, or took
# more than 1.2 times the baseline's median for a key kind to the words the
# key is for (the first word of any kind is printed beside it, not judged).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
scripts/install-deps.sh --tests
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target quillon verrant
build=$(cd "$build" && pwd)
# The baseline: one file of plain Qt, built as a Qt program would be.
c++ -std=c++20 -O2 -fPIC tests/screenreader/baseline.cpp -o "$build/screenreader-baseline" \
    $(pkg-config --cflags --libs Qt6Widgets)

echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Debian's Python, for which its pyatspi and Orca are built.
/usr/bin/python3 -W ignore::DeprecationWarning -W ignore::ImportWarning tests/screenreader/screenreader.py \
    "$build/questionnaire" "$build/evaluation" "$build/screenreader-baseline" "$build/screenreader-speech.txt"
