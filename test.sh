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

run_suite() {  # <build dir> <ctest options> <cmake options...>
    local dir=$1 ctest_options=$2; shift 2
    cmake -S . -B "$dir" -G Ninja -Wno-dev -DQUILLON_DESKTOP_TESTS=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    # shellcheck disable=SC2086  # the options are words on purpose
    ctest --test-dir "$dir" --output-on-failure --parallel "$test_jobs" $ctest_options
}

echo "== Tests (offscreen and on a real X server)"
run_suite build/debug "" -DCMAKE_BUILD_TYPE=Debug

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Debian 12's GCC leak checker crashes in its own tracer ("Tracer caught
# signal 11") while it scans thread-local storage, at random after every test
# of a program has passed, most often at scale 2. Without thread-local storage
# among its roots the check still runs; it can only report more, never hide a
# leak.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The screen-reader run waits on Orca and the accessibility bus for almost
# three minutes and walks the same code paths as the window tests here; it
# runs once, in the plain build above.
run_suite build/sanitize "--label-exclude screenreader" -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON

echo "== Fuzzing the data-file reader"
scripts/fuzz.sh 30
