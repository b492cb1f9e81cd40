#!/usr/bin/env bash
# Installs what is missing, builds every target from a clean tree and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
qc_install_deps
rm -rf build/test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$(nproc)"
cd build/test
ctest --output-on-failure -j"$(nproc)"
