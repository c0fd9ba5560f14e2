#!/usr/bin/env bash
# Fuzzes the data-file decoder and everything that interprets a record, under
# AddressSanitizer and UndefinedBehaviorSanitizer, for a bounded time.
#   scripts/fuzz.sh [seconds]     default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz

CXX=clang++ cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLON_FUZZ=ON -DQUILLON_SANITIZE=ON -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_teamrecord --parallel "$(nproc)"

# Seeds: a new team, and a team of two with answers, names and stray bytes.
corpus=$build/corpus
mkdir -p "$corpus"
head -c 2116 /dev/zero > "$corpus/empty-team.dat"
python3 - "$corpus/team-of-two.dat" <<'PY'
import struct, sys
record = bytearray(2116)
record[0] = 2
for i in (1, 2):
    base = 4 + (i - 1) * 176
    name = "Jörg".encode("cp1252")
    record[base] = len(name)
    record[base + 1:base + 1 + len(name)] = name
    for k in range(32):
        struct.pack_into("<i", record, base + 44 + 4 * k, (k + i) % 4 - 1)
    record[base + 172] = 1
open(sys.argv[1], "wb").write(record)
PY

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tests/fuzz/fuzz_teamrecord" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus"
