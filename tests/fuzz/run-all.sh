#!/usr/bin/env bash
# Runs every fuzz target of a QC_FUZZ build for SECONDS each, JOBS at a time (one core per target), then
# prints executions per second, coverage and findings per target.
# Usage: tests/fuzz/run-all.sh [SECONDS=600] [JOBS=3] [TARGET...]   (from the source folder)
# FUZZ_BUILD names the build folder (default build/fuzz). New inputs go to $FUZZ_BUILD/grown/<target>,
# findings to $FUZZ_BUILD/artifacts/<target>/, each run's output to $FUZZ_BUILD/logs/<target>.log.
set -euo pipefail

build=${FUZZ_BUILD:-build/fuzz}
seconds=${1:-600}
jobs=${2:-3}
shift $(($# > 2 ? 2 : $#))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(saved_records localization bridge_android bridge_ios content_data content_validator)

dict_for() {
    case $1 in
        saved_records | content_data | content_validator) echo tests/fuzz/dict/json.dict ;;
        *) echo "tests/fuzz/dict/$1.dict" ;;
    esac
}
# The bridges drop messages over 64 KiB; their inputs may grow past that.
max_len_for() {
    case $1 in
        bridge_*) echo 131072 ;;
        *) echo 4096 ;;
    esac
}

run_one() {
    local t=$1
    mkdir -p "$build/grown/$t" "$build/artifacts/$t"
    # -timeout: an input taking 10 s is a hang, not slow work.
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -dict="$(dict_for "$t")" -max_len="$(max_len_for "$t")" \
        -artifact_prefix="$build/artifacts/$t/" "$build/grown/$t" "tests/fuzz/corpus/$t" \
        >"$build/logs/$t.log" 2>&1 || true
}

for t in "${targets[@]}"; do
    [ -x "$build/tests/fuzz/fuzz_$t" ] || { echo "no fuzz program $build/tests/fuzz/fuzz_$t" >&2; exit 2; }
done
mkdir -p "$build/logs"
running=0
for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_one "$t" &
    running=$((running + 1))
done
wait

printf '%-18s %10s %12s %8s %8s %9s\n' target exec/s executions cov ft findings
for t in "${targets[@]}"; do
    log=$build/logs/$t.log
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    findings=$(find "$build/artifacts/$t" -type f | wc -l)
    printf '%-18s %10s %12s %8s %8s %9s\n' "$t" "${rate:-?}" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$findings"
done
