#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#  1. in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the
#     logic and widget tests offscreen, the end-to-end window tests a second
#     time on a real X server (xvfb-run), the runs under openbox, the run
#     under the Wayland compositor weston and the screen-reader run;
#  2. the installation and the Debian package, from an ordinary build;
#  3. the data-file fuzzer for a short while, under the sanitizers;
#  and first of all checks the C++ sources' format against .clang-format.
# Everything, desktop tests included (QUILLON_DESKTOP_TESTS); docs/dev/testing.md
# says how to build and run the unit tests alone.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --tests
jobs=$(nproc)
# The tests mostly wait (on X servers, openbox, the accessibility bus), so
# twice as many run at once as there are cores.
test_jobs=$((2 * jobs))

echo "== Format of the C++ sources"
scripts/check-format.sh

# The whole suite runs once, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer: every test checks its claims and the memory
# and undefined-behaviour checks at the same time, and the tree is compiled
# once for all of it instead of once plain and once again sanitized.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Debian 12's GCC leak checker crashes in its own tracer ("Tracer caught
# signal 11") while it scans thread-local storage, at random after every test
# of a program has passed, most often at scale 2. Without thread-local storage
# among its roots the check still runs; it can only report more, never hide a
# leak.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

configure() {  # <build dir> <cmake options...>
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -Wno-dev -DQUILLON_DESKTOP_TESTS=ON "$@" >/dev/null
}

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (offscreen, on X servers, under openbox, under weston, with a screen reader)"
configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ctest --test-dir build/sanitize --output-on-failure --parallel "$test_jobs"

# A package is never made from a sanitizer build: the installation and the
# Debian package are checked from an ordinary build of the two programs.
echo "== Installation and Debian package"
configure build/debug -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build/debug --output-on-failure --label-regex '^package$'

echo "== Fuzzing the data-file reader"
scripts/fuzz.sh 30
