#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#  1. the logic and widget tests offscreen, the end-to-end window tests a
#     second time on a real X server (xvfb-run);
#  2. the same suite again in a build with AddressSanitizer and
#     UndefinedBehaviorSanitizer;
#  3. the data-file fuzzer for a short while, under the sanitizers;
#  and first of all checks the C++ sources' format against .clang-format.
# Everything, desktop tests included (QUILLON_DESKTOP_TESTS); the README says
# how to build and run the unit tests alone.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --tests
jobs=$(nproc)
# The tests mostly wait (on X servers, openbox, the accessibility bus), so
# twice as many run at once as there are cores.
test_jobs=$((2 * jobs))

echo "== Format of the C++ sources"
scripts/check-format.sh

run_suite() {  # <build dir> <cmake options...>
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -Wno-dev -DQUILLON_DESKTOP_TESTS=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$test_jobs"
}

echo "== Tests (offscreen and on a real X server)"
run_suite build/debug -DCMAKE_BUILD_TYPE=Debug

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON

echo "== Fuzzing the data-file reader"
scripts/fuzz.sh 30
