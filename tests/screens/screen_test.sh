#!/usr/bin/env bash
# Draws every reference screen again and compares it with tests/screens/NAME.png pixel by pixel (a
# small tolerance for antialiasing). A mismatch leaves WORKDIR/NAME.png and WORKDIR/NAME-diff.png
# (differing pixels red). After a deliberate change to a screen run scripts/record-screens.sh.
# Usage: screen_test.sh compare PROGRAM COMPARE_TOOL WORKDIR
set -uo pipefail
program=$2 compare=$3 work=$4
source "$(dirname "$0")/screens.sh"
rm -rf "$work" && mkdir -p "$work"
failed=0
for name in $(screen_names); do
    ref="$screens_dir/$name.png"
    if [ ! -f "$ref" ]; then
        echo "FAIL: $name has no reference ($ref); record it with scripts/record-screens.sh"
        failed=1
        continue
    fi
    if ! shoot "$name" "$work/$name.png" "$program" "$work" >"$work/$name.log" 2>&1; then
        echo "FAIL: $name could not be drawn:"
        tail -n 5 "$work/$name.log"
        failed=1
        continue
    fi
    "$compare" "$ref" "$work/$name.png" "$work/$name-diff.png" || {
        echo "FAIL: $name differs from its reference (see $work/$name-diff.png)"
        failed=1
    }
done
[ "$failed" -eq 0 ] && echo "PASS: every screen matches its reference"
exit "$failed"
