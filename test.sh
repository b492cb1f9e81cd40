#!/usr/bin/env bash
# Installs what is missing, builds every target from a clean tree in the release configuration (the
# one the benchmarks are quoted in), runs the benchmarks (their figures are printed, never asserted)
# and every test; then builds every target again with clang, unoptimised to keep it quick, so code
# only one compiler accepts is caught.
# QC_TEST_BUILD_DIR names another folder for the trees (default build/test), so two runs can share a
# worktree.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
qc_install_deps
root=${QC_TEST_BUILD_DIR:-build/test}
jobs=$(nproc)
rm -rf "$root"

SECONDS=0
echo "== release build (gcc) =="
cmake -S . -B "$root/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/release" -j"$jobs"
echo "release build: ${SECONDS}s"

echo "== benchmarks (figures only) =="
for bench in "$root"/release/bench/*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  echo "-- $(basename "$bench")"
  "$bench" || echo "benchmark $(basename "$bench") exited with status $?"
done

# A failing test still lets the clang build run, so one run reports both.
tests=0
(cd "$root/release" && ctest --output-on-failure -j"$jobs") || tests=$?
echo "release tests done: ${SECONDS}s"

echo "== clang build (every target, -O0) =="
CC=clang CXX=clang++ cmake -S . -B "$root/clang" -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS=-O0 -DCMAKE_CXX_FLAGS=-O0
cmake --build "$root/clang" -j"$jobs"
echo "clang build done: ${SECONDS}s"
if [ "$tests" -ne 0 ]; then
  echo "the release tests failed (ctest status $tests)"
  exit "$tests"
fi
