#!/usr/bin/env bash
# Replays the stored matches and checks that the game still ends them in the stored state, and that
# a replay refuses a file it must not play. Usage: replay_test.sh CASE PROGRAM WORKDIR
# After a change to the game or its data the stored matches are recorded again with
# scripts/record-replays.sh (the content hash in each file changes with the data files).
set -uo pipefail
case_name=$1 program=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
out="$work/out.txt"

fail() { echo "FAIL: $*"; tail -n 20 "$out" 2>/dev/null; exit 1; }

state_of() { grep -m1 '^state_hash ' "$1" | cut -d' ' -f2; }

source "$here/../support/input_log.sh"

# Rewrites a log's body with sed and seals it with a fresh checksum, so only the edit is wrong.
reseal() {
    local src=$1 dst=$2 expr=$3
    grep -v '^check ' "$src" | sed "$expr" >"$dst.body"
    seal "$dst.body" "$dst"
}

expect_refused() {
    local what=$1 reason=$2
    shift 2
    "$@" >"$out" 2>&1
    local rc=$?
    [ "$rc" -ne 0 ] || fail "$what was replayed (exit 0)"
    grep -q "cannot replay" "$out" || fail "$what: no clear message"
    grep -qi -- "$reason" "$out" || fail "$what: the message does not say '$reason'"
    grep -q '^state_hash ' "$out" && fail "$what: a state was printed for a refused replay"
    return 0
}

case "$case_name" in
stored)
    shopt -s nullglob
    files=("$here"/*.qcreplay)
    [ ${#files[@]} -gt 0 ] || fail "no stored replays in $here"
    for f in "${files[@]}"; do
        name=$(basename "$f" .qcreplay)
        [ -f "$here/$name.hash" ] || fail "$name has no expected hash ($name.hash)"
        expected=$(cat "$here/$name.hash")
        for run in 1 2; do
            "$program" --replay "$f" >"$out" 2>&1 || fail "$name: replay $run exited with $?"
            got=$(state_of "$out")
            [ "$got" = "$expected" ] || fail "$name: replay $run ended in state '$got', expected '$expected'
  (after a deliberate change to the game or its data run scripts/record-replays.sh)"
        done
        echo "$name: $(grep -m1 '^state_hash ' "$out")"
    done
    ;;
record)
    # The private save folders go under TMPDIR: a test folder, to see that none is left behind.
    export TMPDIR="$work/tmp"
    mkdir -p "$TMPDIR"
    # A match recorded now replays to the state its recording ended in (the replay checks the
    # recording's state itself), twice over, and leaves no save behind.
    "$program" --headless --autoplay --missions 1 --seed 11 --skill 1 --record "$work/now.qcreplay" >"$out" 2>&1 ||
        fail "the recording exited with $?"
    recorded=$(state_of "$out")
    [ -n "$recorded" ] || fail "the recording printed no state"
    grep -q "^field state $recorded\$" "$work/now.qcreplay" || fail "the file does not hold the recorded state"
    for run in 1 2; do
        "$program" --replay "$work/now.qcreplay" >"$out" 2>&1 || fail "replay $run exited with $?"
        [ "$(state_of "$out")" = "$recorded" ] || fail "replay $run ended in another state than the recording"
    done
    [ -z "$(ls -A "$TMPDIR")" ] || fail "a private save folder was left behind: $(ls "$TMPDIR")"
    "$program" --headless --record "$work" >"$out" 2>&1 && fail "a folder was accepted as the recording's file"
    grep -q "cannot record" "$out" || fail "no clear message for a folder as the recording's file"
    "$program" --record "$work/a" --replay "$work/now.qcreplay" >"$out" 2>&1 && fail "--record with --replay was accepted"
    grep -q "cannot be used together" "$out" || fail "no clear message for --record with --replay"
    ;;
bad-input)
    src=$(ls "$here"/*.qcreplay | head -n1)
    [ -n "$src" ] || fail "no stored replay to damage"
    size=$(stat -c %s "$src")
    head -c $((size / 2)) "$src" >"$work/truncated.qcreplay"
    expect_refused "a truncated file" "truncated" "$program" --replay "$work/truncated.qcreplay"
    sed '0,/^e /s/^e \([0-9]*\) /e \1 /; 0,/ down /s/ down \([0-9]\)/ down 1\1/' "$src" >"$work/damaged.qcreplay"
    cmp -s "$src" "$work/damaged.qcreplay" && fail "the damage edit changed nothing"
    expect_refused "a damaged file" "damaged" "$program" --replay "$work/damaged.qcreplay"
    # A valid checksum over events whose frames run backwards: the first event moved to the end.
    first=$(grep -m1 '^e ' "$src")
    last_frame=$(grep '^e ' "$src" | tail -n1 | cut -d' ' -f2)
    [ "${first#e * }" != "$first" ] || fail "no events in $src"
    reseal "$src" "$work/disordered.qcreplay" "0,/^e /{/^e /d}; \$a e $((last_frame + 1)) ${first#e * }"
    reseal "$work/disordered.qcreplay" "$work/disordered.qcreplay" "s/^e $((last_frame + 1)) /e 1 /"
    expect_refused "events out of order" "out of order" "$program" --replay "$work/disordered.qcreplay"
    # Another build's content: the same file against data files that differ by one byte.
    mkdir -p "$work/data"
    cp -r "$here/../../content/data/." "$work/data/"
    echo " " >>"$work/data/Missions.json"
    expect_refused "a file from other content" "other content" env QC_DATA_DIR="$work/data" "$program" --replay "$src"
    expect_refused "a missing file" "not a readable file" "$program" --replay "$work/none.qcreplay"
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS: $case_name"
