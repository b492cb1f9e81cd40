#!/usr/bin/env bash
# The bot's soak in short: 20 missions with a report every 10. Both reports are printed, the bot never
# falls back to loading the scene again (that would empty the pools and hide their growth), and no pool
# (enemies included) holds more objects at the second report than at the first, nor more coroutines live.
# Usage: soak_test.sh PROGRAM WORKDIR
set -uo pipefail
program=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
out="$work/out.txt"

fail() { echo "FAIL: $*"; grep -v '\[info\]' "$out"; exit 1; }

"$program" --headless --autoplay --missions 20 --seed 5 --skill 1 --report-every 10 --data-dir "$work/data" \
    >"$out" 2>&1 || fail "the run exited with $?"
grep -q "Autoplay:" "$out" && fail "the bot could not go on from the screen and loaded the scene again"
[ "$(grep -c '^report ' "$out")" -eq 2 ] || fail "not one report after 10 and one after 20 missions"
first=$(grep '^report missions 10 ' "$out") || fail "no report after 10 missions"
second=$(grep '^report missions 20 ' "$out") || fail "no report after 20 missions"

# "NAME SIZE/IN_USE" of a report line.
figure() { sed -n "s/.* $2 \([0-9]*\)\/\([0-9]*\) .*/\1 \2/p" <<<"$1"; }
for pool in arrows enemies coins headshot_effects hit_effects numbers platforms; do
    read -r size1 used1 <<<"$(figure "$first" $pool)"
    read -r size2 used2 <<<"$(figure "$second" $pool)"
    [ -n "${size1:-}" ] && [ -n "${size2:-}" ] || fail "no figures for $pool"
    [ "$used1" -le "$size1" ] && [ "$used2" -le "$size2" ] || fail "$pool: more in use than built"
    # Every pool is full from the scene's start, enemies too (each fighter class for the busiest mission).
    [ "$size2" -le "$size1" ] || fail "$pool grew from $size1 to $size2 between the reports"
done
live() { sed -n 's/.* coroutine_frames \([0-9]*\) .*/\1/p' <<<"$1"; }
[ "$(live "$second")" -le "$(live "$first")" ] || fail "more coroutines live after 20 missions than after 10"
grep -q '^rss_mb_growth [0-9.-]*$' "$out" || fail "no memory figure"
