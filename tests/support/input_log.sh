# Helpers for the game's input logs (the --record / --replay files) in shell tests.

# 64-bit FNV-1a of a file, as a log's checksum line has it (bash arithmetic wraps at 64 bits).
fnv1a() {
    local h=-3750763034362895579 b  # 0xcbf29ce484222325
    for b in $(od -An -v -tu1 "$1"); do
        h=$(( (h ^ b) * 1099511628211 ))
    done
    printf '%016x' "$h"
}

# seal BODY OUT: writes BODY with its checksum line to OUT.
seal() {
    { cat "$1"; echo "check $(fnv1a "$1")"; } >"$2"
}

# tap_log FROM OUT FRAMES X Y AT: a log with FROM's settings (seed, content, view, scene) that taps
# the screen point (X, Y) (pixels from the bottom left) at frame AT and runs FRAMES frames.
tap_log() {
    local from=$1 out=$2 frames=$3 x=$4 y=$5 at=$6
    {
        head -n1 "$from"
        grep '^field ' "$from" | grep -v '^field state '
        echo "frames $frames"
        echo "events 2"
        echo "e $at down $x $y 0"
        echo "e $((at + 1)) up $x $y 0"
    } >"$out.body"
    seal "$out.body" "$out"
    rm -f "$out.body"
}

# continued_log LOST OUT X Y EXTRA: the lost match LOST up to its continue offer (the bot's last two
# taps, refuse and replay, left out), then a tap on the offer's video button at (X, Y) a few frames
# after it shows, and EXTRA frames of the continued match.
continued_log() {
    local from=$1 out=$2 x=$3 y=$4 extra=$5
    local n at
    n=$(grep -c '^e ' "$from")
    at=$(( $(grep '^e [0-9]* down ' "$from" | tail -n2 | head -n1 | cut -d' ' -f2) + 5 ))
    {
        head -n1 "$from"
        grep '^field ' "$from" | grep -v '^field state '
        echo "frames $((at + extra))"
        echo "events $((n - 2))"
        grep '^e ' "$from" | head -n $((n - 4))
        echo "e $at down $x $y 0"
        echo "e $((at + 1)) up $x $y 0"
    } >"$out.body"
    seal "$out.body" "$out"
    rm -f "$out.body"
}
