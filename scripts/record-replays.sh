#!/usr/bin/env bash
# Records the stored matches of tests/replays again and their expected end states, after a deliberate
# change to the game or its data files (each file carries the content hash of the data it was
# recorded with, and the replay test compares the end state to the stored one).
# Usage: scripts/record-replays.sh [PROGRAM]   (default: build/release/app/quiverclash)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/app/quiverclash}
[ -x "$program" ] || { echo "no program at $program; build it first (./run.sh --help builds it)"; exit 1; }
dir=tests/replays
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name  seed  skill: the bot's first mission from a fresh save, won at full skill, lost at none.
while read -r name seed skill; do
    "$program" --headless --autoplay --missions 1 --seed "$seed" --skill "$skill" \
        --record "$tmp/$name.qcreplay" >"$tmp/$name.log" 2>&1 || { tail "$tmp/$name.log"; exit 1; }
    grep -m1 '^mission ' "$tmp/$name.log"
    "$program" --replay "$tmp/$name.qcreplay" >"$tmp/$name.replay" 2>&1 || { tail "$tmp/$name.replay"; exit 1; }
    grep -m1 '^state_hash ' "$tmp/$name.replay" | cut -d' ' -f2 >"$tmp/$name.hash"
    cp "$tmp/$name.qcreplay" "$tmp/$name.hash" "$dir/"
    echo "$name: $(cat "$dir/$name.hash")"
done <<'LIST'
won 7 1
lost 3 0
LIST
