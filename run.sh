#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
qc_install_deps
cmake --preset release -DQC_BUILD_TESTS=OFF -DQC_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target quiverclash -j"$(nproc)"
exec ./build/release/app/quiverclash "$@"
