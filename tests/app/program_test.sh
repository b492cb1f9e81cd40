#!/usr/bin/env bash
# Runs the built program the way a player or CI would. Usage: program_test.sh CASE PROGRAM PNG_CHECK WORKDIR
set -uo pipefail
case_name=$1 program=$2 png_check=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
out="$work/out.txt"

fail() { echo "FAIL: $*"; cat "$out" 2>/dev/null; exit 1; }

# Screenshots and windows draw through the GL driver, which is unloaded at exit with allocations a
# sanitizer build's leak check cannot attribute; the unit tests check the engine's own leaks.
gl_run() { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"; }

case "$case_name" in
help)
    "$program" --help >"$out" 2>&1 || fail "--help exited with $?"
    grep -q -- "--headless" "$out" || fail "--help does not list the options"
    ;;
bad-option)
    "$program" --headless --frames zero >"$out" 2>&1 && fail "a bad --frames value was accepted"
    grep -q -- "--frames" "$out" || fail "no message about --frames"
    "$program" --no-such-option >"$out" 2>&1 && fail "an unknown option was accepted"
    grep -q "unknown option" "$out" || fail "no message about the unknown option"
    ;;
no-display)
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" --frames 1 --data-dir "$work/data" >"$out" 2>&1 \
        && fail "ran without a display and without --headless"
    grep -qi "no display" "$out" || fail "does not say that there is no display"
    grep -q -- "--headless" "$out" || fail "does not point to --headless"
    ;;
headless-screenshot)
    gl_run "$program" --headless --frames 120 --fixed-dt 0.016667 --seed 7 --scene sample --data-dir "$work/data" \
        --screenshot "$work/shot.png" >"$out" 2>&1 || fail "the headless run exited with $?"
    "$png_check" "$work/shot.png" 540 960 >>"$out" 2>&1 || fail "the screenshot is not a real frame"
    [ -f "$work/data/prefs.sqlite" ] || fail "the preference store was not created in --data-dir"
    gl_run "$program" --headless --frames 2 --window 1080x1920 --data-dir "$work/data" --screenshot "$work/big.png" \
        >"$out" 2>&1 || fail "the 1080x1920 run exited with $?"
    "$png_check" "$work/big.png" 1080 1920 >>"$out" 2>&1 || fail "the 1080x1920 screenshot is wrong"
    ;;
gameplay-screenshot)
    # Mid-duel in the game scene: the enemy's arrow has just struck the hero's head (seed 7).
    gl_run "$program" --headless --frames 800 --fixed-dt 0.016667 --seed 7 --scene GamePlay --data-dir "$work/data" \
        --screenshot "$work/duel.png" >"$out" 2>&1 || fail "the GamePlay run exited with $?"
    "$png_check" "$work/duel.png" 540 960 >>"$out" 2>&1 || fail "the GamePlay screenshot is not a real frame"
    grep -q "Loading scene 'GamePlay'" "$out" || fail "the GamePlay scene was not loaded"
    grep -qi "error" "$out" && fail "the GamePlay run logged an error"
    ;;
autoplay)
    # The bot's short run: a line per mission, the summary and the figures, status 0.
    "$program" --headless --autoplay --missions 2 --seed 5 --skill 1 --data-dir "$work/data" >"$out" 2>&1 \
        || fail "the autoplay run exited with $?"
    [ "$(grep -c '^mission [0-9]* \(win\|loss\) rounds [0-9]* shots [0-9]* hits [0-9]* head_hits [0-9]* coins -\?[0-9]* seconds [0-9.]*$' "$out")" -eq 2 ] \
        || fail "not one line for each of the two missions"
    grep -q '^missions 2 wins [0-9]* losses [0-9]*' "$out" || fail "no summary"
    for figure in frames_per_s allocs_per_frame rss_mb_start rss_mb_end scene_reloads; do
        grep -q "^$figure [0-9.]*" "$out" || fail "no $figure figure"
    done
    grep -q "Autoplay:" "$out" && fail "the bot could not go on from the screen"
    ;;
cloud-restore)
    # A reinstall (the store deleted, the simulator's archive beside it kept) starts from the progress
    # the last run backed up; an archive from a newer game is refused and the install starts afresh.
    data="$work/data"
    "$program" --headless --autoplay --missions 1 --seed 7 --skill 1 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the first mission's run exited with $?"
    grep -q '^mission 1 win ' "$out" || fail "the bot did not win mission 1"
    "$program" --headless --frames 200 --fixed-dt 0.016667 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the backing-up run exited with $?"
    [ -s "$data/channel-archive.json" ] || fail "nothing was backed up to the simulator's archive"
    cp "$data/channel-archive.json" "$work/archive.json"
    rm -f "$data"/prefs.sqlite*
    "$program" --headless --frames 200 --fixed-dt 0.016667 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the reinstalled run exited with $?"
    grep -q "Cloud archive: restored" "$out" || fail "the fresh install was not restored from the archive"
    "$program" --headless --autoplay --missions 1 --seed 7 --skill 1 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the restored install's run exited with $?"
    grep -q '^mission 2 ' "$out" || fail "the restored install does not go on from mission 2"

    rm -rf "$data" && mkdir -p "$data"
    sed 's/\\"version\\":1,/\\"version\\":9,/' "$work/archive.json" >"$data/channel-archive.json"
    grep -q 'version\\":9' "$data/channel-archive.json" || fail "the test could not make a newer archive"
    "$program" --headless --frames 200 --fixed-dt 0.016667 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the run over a newer archive exited with $?"
    grep -q "Cloud archive: restored" "$out" && fail "an archive from a newer game was restored"
    grep -qi "newer version" "$out" || fail "no message about the newer archive"
    "$program" --headless --autoplay --missions 1 --seed 7 --skill 1 --backend sim --data-dir "$data" >"$out" 2>&1 \
        || fail "the afresh install's run exited with $?"
    grep -q '^mission 1 ' "$out" || fail "the install refused its archive but did not start from mission 1"
    ;;
install)
    # Installed into a fresh prefix, the game runs from there and reads the data installed with it.
    prefix="$work/prefix"
    cmake --install "$QC_BUILD_DIR" --prefix "$prefix" >"$out" 2>&1 || fail "cmake --install exited with $?"
    installed="$prefix/bin/quiverclash"
    [ -x "$installed" ] || fail "no program in $prefix/bin"
    [ -f "$prefix/share/quiverclash/data/Missions.json" ] || fail "the data files were not installed"
    desktop="$prefix/share/applications/quiverclash.desktop"
    grep -qx "Exec=\"$installed\"" "$desktop" || fail "the menu entry does not start the installed program"
    grep -qx "Icon=quiverclash" "$desktop" || fail "the menu entry names no icon"
    "$png_check" "$prefix/share/icons/hicolor/256x256/apps/quiverclash.png" 256 256 >>"$out" 2>&1 \
        || fail "the icon is not a real picture"
    (cd / && gl_run "$installed" --headless --frames 120 --fixed-dt 0.016667 --scene GamePlay \
        --data-dir "$work/data" --screenshot "$work/installed.png") >"$out" 2>&1 || fail "the installed game exited with $?"
    grep -q "Registered \([0-9]*\) of \1 data files from '$prefix/share/quiverclash/data'" "$out" \
        || fail "the installed game did not read all of its own data"
    "$png_check" "$work/installed.png" 540 960 >>"$out" 2>&1 || fail "the installed game drew no real frame"
    ;;
unknown-scene)
    "$program" --headless --frames 1 --scene NoSuchScene --data-dir "$work/data" >"$out" 2>&1 \
        && fail "an unknown scene was accepted"
    grep -q "NoSuchScene" "$out" || fail "no message naming the scene"
    ;;
signal-saves)
    # Without --frames the run goes on until a signal stops it; it must save and exit cleanly. A
    # closed terminal (SIGHUP) counts as much as a stop request (SIGTERM) or Ctrl-C (SIGINT).
    runs=0
    for signal in TERM HUP INT; do
        "$program" --headless --scene sample --data-dir "$work/data" >"$out" 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do grep -q "Loading scene" "$out" && break; sleep 0.1; done
        sleep 0.5
        kill -"$signal" "$pid"
        wait "$pid"
        status=$?
        runs=$((runs + 1))
        [ "$status" -eq 0 ] || fail "SIG$signal ended the program with status $status"
        grep -q "Stopping on signal" "$out" || fail "SIG$signal was not handled"
        grep -q "opened $runs times" "$out" || fail "run $runs (stopped by SIG$signal) did not count itself"
    done
    # Each count was only in memory until the exit saved it; the next run must see them all.
    "$program" --headless --frames 1 --scene sample --data-dir "$work/data" >"$out" 2>&1 || fail "the last run failed"
    grep -q "opened $((runs + 1)) times" "$out" || fail "the store was not saved each time a signal arrived"
    ;;
second-copy)
    # One copy of the game per data folder: a second one is refused, says why, and touches nothing.
    started() { for _ in $(seq 1 300); do grep -q "opened $1 times" "$out" && return 0; sleep 0.1; done; return 1; }
    "$program" --headless --scene sample --data-dir "$work/data" >"$out" 2>&1 &
    pid=$!
    started 1 || { kill -KILL "$pid"; fail "the first copy did not start"; }
    "$program" --headless --frames 1 --scene sample --data-dir "$work/data" >"$work/second.txt" 2>&1
    status=$?
    cat "$work/second.txt" >>"$out"
    kill -0 "$pid" 2>/dev/null || fail "the first copy stopped when the second one started"
    kill -TERM "$pid"
    wait "$pid" || fail "the first copy ended with status $? after the second one was refused"
    [ "$status" -ne 0 ] || fail "a second copy ran on the same data folder"
    grep -q "already running on the data folder" "$work/second.txt" || fail "the second copy does not say why"
    grep -q "process $pid" "$work/second.txt" || fail "the second copy does not name the running one"
    grep -q "Loading scene" "$work/second.txt" && fail "the second copy loaded a scene"
    # A copy killed outright leaves the folder free; what it had not saved is lost, and only that.
    "$program" --headless --scene sample --data-dir "$work/data" >"$out" 2>&1 &
    pid=$!
    started 2 || { kill -KILL "$pid"; fail "the copy after the refused one did not start"; }
    kill -KILL "$pid"
    wait "$pid"
    "$program" --headless --frames 1 --scene sample --data-dir "$work/data" >"$out" 2>&1 || fail "the folder stayed locked after a kill"
    grep -q "opened 2 times" "$out" || fail "the store does not hold what the first copy saved"
    ;;
startup-gameplay)
    # Without --scene the program opens the start-up scene, which goes on to the game scene after the
    # first entry's 2 s; each back-end gets there.
    for backend in test sim noad ios; do
        "$program" --headless --frames 150 --fixed-dt 0.016667 --backend "$backend" --data-dir "$work/data-$backend" \
            >"$out" 2>&1 || fail "the $backend run exited with $?"
        grep -q "Loading scene 'FirstIn'" "$out" || fail "$backend: the start-up scene was not the default"
        grep -q "Loading scene 'GamePlay'" "$out" || fail "$backend: the start-up scene did not go on to GamePlay"
    done
    "$program" --headless --frames 100 --fixed-dt 0.016667 --data-dir "$work/data-early" >"$out" 2>&1 \
        || fail "the short run exited with $?"
    grep -q "Loading scene 'GamePlay'" "$out" && fail "GamePlay was loaded before the first entry's 2 s wait"
    # A refused login is only logged; the game still loads.
    "$program" --headless --frames 150 --fixed-dt 0.016667 --backend sim --sim-login fail --sim-network offline \
        --data-dir "$work/data-refused" >"$out" 2>&1 || fail "the refused-login run exited with $?"
    grep -q "登录失败！" "$out" || fail "the refused login was not logged"
    grep -q "Loading scene 'GamePlay'" "$out" || fail "a refused login kept the game scene from loading"
    "$program" --headless --frames 1 --backend nosuch >"$out" 2>&1 && fail "an unknown back-end was accepted"
    grep -q -- "--backend" "$out" || fail "no message about --backend"
    "$program" --headless --frames 1 --backend sim --sim-video 2 >"$out" 2>&1 && fail "a bad --sim-video was accepted"
    grep -q -- "--sim-video" "$out" || fail "no message about --sim-video"
    ;;
window-xvfb)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
    gl_run xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --frames 30 --data-dir "$work/data" \
        --screenshot "$work/window.png" >"$out" 2>&1 || fail "the windowed run under Xvfb exited with $?"
    grep -q "Window open" "$out" || fail "no window was opened"
    # The sound device (or the silent fallback) is settled at start-up, not when the first sound plays.
    audio_line=$(grep -n "Audio: " "$out" | head -n 1 | cut -d: -f1)
    scene_line=$(grep -n "Loading scene" "$out" | head -n 1 | cut -d: -f1)
    [ -n "$audio_line" ] && [ -n "$scene_line" ] && [ "$audio_line" -lt "$scene_line" ] \
        || fail "the audio device was not opened before the scene loaded"
    "$png_check" "$work/window.png" 540 960 >>"$out" 2>&1 || fail "the window's screenshot is wrong"
    ;;
balance)
    # The simulator's short form: its table has a row per mission asked for and a line per skill, the chart
    # is a real picture, and neither the user's save nor a worker's folder is left touched or behind.
    mkdir -p "$work/tmp" "$work/home"
    TMPDIR="$work/tmp" HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$program" --headless --balance \
        --missions 1-2 --runs 1 --skills 0.5 --plot "$work/balance.png" >"$out" 2>&1 || fail "the balance run exited with $?"
    grep -q '^balance missions 1-2 skills 0.5 runs 1 ' "$out" || fail "no header naming the missions, skills and runs"
    [ "$(grep -c '^ *[0-9][0-9]* | ' "$out")" -eq 2 ] || fail "not one table row for each of the two missions"
    grep -q '^ *1 | *[0-9]*% *[0-9]*/[0-9]* *[0-9-]*$' "$out" || fail "mission 1's row has no win rate, attempts and coins"
    grep -q '^skill 0.5: \(no stall\|stalls at mission [12]\), \(never stuck\|stuck at mission [12]\)' "$out" \
        || fail "no stall line for skill 0.5"
    grep -q '^balance_seconds [0-9.]*$' "$out" || fail "the run does not say how long it took"
    "$png_check" "$work/balance.png" 1200 640 >>"$out" 2>&1 || fail "the chart is not a real picture"
    [ -z "$(ls -A "$work/tmp")" ] || fail "a worker's temporary folder was left behind: $(ls "$work/tmp")"
    [ -z "$(find "$work/home" -name prefs.sqlite)" ] || fail "the user's save folder was used"
    ;;
balance-bad-input)
    # Each is refused before anything runs: a message naming the option, status 2, no chart, no folder.
    mkdir -p "$work/tmp"
    while IFS='|' read -r args expected; do
        # shellcheck disable=SC2086
        TMPDIR="$work/tmp" "$program" --headless --balance $args --plot "$work/bad.png" >"$out" 2>&1
        status=$?
        [ "$status" -eq 2 ] || fail "'$args' exited with $status, not 2"
        grep -q -- "$expected" "$out" || fail "'$args' gave no message about $expected"
        [ -e "$work/bad.png" ] && fail "'$args' wrote the chart"
        [ -z "$(ls -A "$work/tmp")" ] || fail "'$args' left a folder behind"
    done <<'CASES'
--missions 1-61|lies outside the missions
--missions 0-3|--missions
--missions 5-3|--missions
--missions a-b|--missions
--missions 2-|--missions
--skills 1.5|--skills
--skills 0.2,,0.5|--skills
--skills -0.1|--skills
--skills 0.5,0.5|--skills
--runs 0|--runs
--runs two|--runs
CASES
    "$program" --headless --autoplay --missions 1-2 >"$out" 2>&1
    [ $? -eq 2 ] && grep -q -- "--missions A-B" "$out" || fail "a range was taken for --autoplay"
    TMPDIR="$work/tmp" "$program" --headless --balance --missions 1-1 --plot "$work/no/such/folder/p.png" >"$out" 2>&1
    [ $? -eq 2 ] || fail "a chart in a missing folder was not refused at once"
    grep -q -- "--plot" "$out" || fail "no message about --plot"
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
