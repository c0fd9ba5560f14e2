#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it with lintian
# and hardening-check (scripts/check-deb.sh):
#   scripts/make-package.sh     ->  build/package/quillon_<version>_<arch>.deb
# Install it with: sudo apt install ./build/package/quillon_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --package
cmake -S . -B build/package -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
cmake --build build/package --parallel "$(nproc)"
(cd build/package && cpack -G DEB)
scripts/check-deb.sh build/package/quillon_*.deb
