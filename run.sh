#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs; whatever
# follows the program's name goes to the program:
#   ./run.sh quillon [DATEI]    the questionnaire
#   ./run.sh verrant [DATEI]    the evaluation (also --export, --report, ...)
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)

program=${1:-}
case "$program" in
    quillon) target_dir=questionnaire ;;
    verrant) target_dir=evaluation ;;
    *) echo "Aufruf: ./run.sh quillon|verrant [Optionen] [DATEI]" >&2; exit 2 ;;
esac
shift

# The program's arguments stay as the caller wrote them, relative paths
# included: only the set-up runs in the repository, the program in the
# caller's folder. Its output is the program's alone, so the set-up's goes
# to standard error (`./run.sh verrant --scores ... > punkte.csv`).
(
    cd "$repo"
    scripts/install-deps.sh
    cmake -S . -B build/release -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
    cmake --build build/release --parallel "$(nproc)" --target "$program"
) >&2
exec "$repo/build/release/$target_dir/$program" "$@"
