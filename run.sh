#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs:
#   ./run.sh quillon    the questionnaire
#   ./run.sh verrant    the evaluation
set -euo pipefail
cd "$(dirname "$0")"

program=${1:-}
case "$program" in
    quillon) target_dir=questionnaire ;;
    verrant) target_dir=evaluation ;;
    *) echo "Aufruf: ./run.sh quillon|verrant" >&2; exit 2 ;;
esac

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target "$program"
exec "build/release/$target_dir/$program"
