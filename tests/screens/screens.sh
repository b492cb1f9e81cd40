# The screens kept as references: each is drawn by the program headless (software renderer, fixed
# frame time, fixed seed, a fresh save). Sourced by screen_test.sh and scripts/record-screens.sh.
# shoot NAME OUT.png PROGRAM WORKDIR draws one; screen_names lists them.
screens_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
replays_dir="$screens_dir/../replays"
source "$screens_dir/../support/input_log.sh"

screen_names() {
    echo startup home home-landscape mid-duel win-panel continue-offer lose-panel continued-boss \
        hero shop spin daily achievements starter-pack settings video-reward
}

# The home screen's entries, as screen points of the 540x960 view (from the bottom left).
entry_point() {
    case "$1" in
    hero) echo "65 640" ;;
    spin) echo "65 532" ;;
    daily) echo "65 420" ;;
    achievements) echo "65 315" ;;
    shop) echo "475 640" ;;
    starter-pack) echo "475 530" ;;
    settings) echo "475 430" ;;
    video-reward) echo "475 315" ;;
    esac
}

# The frame before the Nth-last press of a recorded match (the bot's taps on the result panels).
frame_before_press() {
    local file=$1 nth=$2 f
    f=$(grep '^e [0-9]* down ' "$file" | tail -n "$nth" | head -n1 | cut -d' ' -f2)
    echo $((f - 1))
}

shoot() {
    local name=$1 out=$2 program=$3 work=$4
    mkdir -p "$work"
    local data="$work/data-$name"
    rm -rf "$data"
    local common=(--headless --fixed-dt 0.016666668 --seed 7 --data-dir "$data" --screenshot "$out")
    # The GL and font libraries keep allocations to exit that a sanitizer build cannot attribute.
    local run=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program")
    case "$name" in
    startup) "${run[@]}" "${common[@]}" --frames 30 ;;
    home) "${run[@]}" "${common[@]}" --scene GamePlay --frames 90 ;;
    home-landscape) "${run[@]}" "${common[@]}" --scene GamePlay --frames 90 --window 1280x720 ;;
    mid-duel) "${run[@]}" --replay "$replays_dir/won.qcreplay" --frames 400 --screenshot "$out" ;;
    win-panel)
        "${run[@]}" --replay "$replays_dir/won.qcreplay" --screenshot "$out" \
            --frames "$(frame_before_press "$replays_dir/won.qcreplay" 1)" ;;
    continue-offer)
        "${run[@]}" --replay "$replays_dir/lost.qcreplay" --screenshot "$out" \
            --frames "$(frame_before_press "$replays_dir/lost.qcreplay" 2)" ;;
    lose-panel)
        "${run[@]}" --replay "$replays_dir/lost.qcreplay" --screenshot "$out" \
            --frames "$(frame_before_press "$replays_dir/lost.qcreplay" 1)" ;;
    continued-boss) "${run[@]}" --replay "$replays_dir/continued.qcreplay" --screenshot "$out" ;;
    hero | shop | spin | daily | achievements | starter-pack | settings | video-reward)
        # A tap on the home screen's entry one second in; the screen has a second to open.
        local point
        read -r -a point <<<"$(entry_point "$name")"
        tap_log "$replays_dir/won.qcreplay" "$work/$name.qcreplay" 120 "${point[0]}" "${point[1]}" 60
        "${run[@]}" --replay "$work/$name.qcreplay" --screenshot "$out" ;;
    *) echo "no screen named $name" >&2; return 2 ;;
    esac
}
