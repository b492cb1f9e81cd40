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

source tests/support/input_log.sh

# The replay's end state, as the test will compare it.
expect() {
    "$program" --replay "$1" >"$1.replay" 2>&1 || { tail "$1.replay"; exit 1; }
    grep -m1 '^state_hash ' "$1.replay" | cut -d' ' -f2 >"${1%.qcreplay}.hash"
}

# name seed skill backend: the bot's first mission from a fresh save, won at full skill, lost at
# none (with the no-ad back-end, whose rewarded videos pay at once, for the continued match below).
while read -r name seed skill backend; do
    "$program" --headless --autoplay --missions 1 --seed "$seed" --skill "$skill" --backend "$backend" \
        --record "$tmp/$name.qcreplay" >"$tmp/$name.log" 2>&1 || { tail "$tmp/$name.log"; exit 1; }
    grep -m1 '^mission ' "$tmp/$name.log"
    expect "$tmp/$name.qcreplay"
    cp "$tmp/$name.qcreplay" "$tmp/$name.hash" "$dir/"
    echo "$name: $(cat "$dir/$name.hash")"
done <<'LIST'
won 7 1 test
lost 3 0 noad
LIST

# The lost match continued: its continue offer's video button taken, then ten seconds of the match.
continued_log "$tmp/lost.qcreplay" "$tmp/continued.qcreplay" 270 440 600
expect "$tmp/continued.qcreplay"
cp "$tmp/continued.qcreplay" "$tmp/continued.hash" "$dir/"
echo "continued: $(cat "$dir/continued.hash")"
