#!/usr/bin/env bash
# Draws the reference screens of tests/screens again, after a deliberate change to what they show
# (or after scripts/record-replays.sh, whose matches the duel screens are taken from).
# Usage: scripts/record-screens.sh [PROGRAM]   (default: build/release/app/quiverclash)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/app/quiverclash}
[ -x "$program" ] || { echo "no program at $program; build it first (./run.sh --help builds it)"; exit 1; }
source tests/screens/screens.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in $(screen_names); do
    shoot "$name" "tests/screens/$name.png" "$program" "$work" >"$work/$name.log" 2>&1 ||
        { echo "$name could not be drawn:"; tail -n 5 "$work/$name.log"; exit 1; }
    echo "tests/screens/$name.png"
done
