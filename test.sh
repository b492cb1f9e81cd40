#!/usr/bin/env bash
# Installs what is missing, builds every target from a clean tree, runs the benchmarks (their figures
# are printed, never asserted), then runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
qc_install_deps
rm -rf build/test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$(nproc)"

echo "== benchmarks (figures only) =="
for bench in build/test/bench/*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  echo "-- $(basename "$bench")"
  "$bench" || echo "benchmark $(basename "$bench") exited with status $?"
done

cd build/test
ctest --output-on-failure -j"$(nproc)"
