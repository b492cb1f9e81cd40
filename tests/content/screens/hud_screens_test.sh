#!/usr/bin/env bash
# The play screen's pictures (start, round, win, continue, defeat, pause; Chinese and English;
# portrait and landscape windows), written by the screenshot tests and checked to be real frames.
# Usage: hud_screens_test.sh CONTENT_TESTS PNG_CHECK OUTPUT_DIR
set -u
tests="$1" png_check="$2" dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
QC_SCREENSHOT_DIR="$dir" "$tests" --gtest_filter='*HudScreenshotTest*' >"$dir/run.log" 2>&1 \
    || { echo "the screenshot tests failed (see $dir/run.log)"; exit 1; }
count=0
for f in "$dir"/*.png; do
    case "$f" in
        *-portrait.png) size="540 960" ;;
        *-landscape.png) size="405 720" ;;  # the centred portrait view of a 1280x720 window
        *) continue ;;
    esac
    # shellcheck disable=SC2086
    "$png_check" "$f" $size || exit 1
    count=$((count + 1))
done
[ "$count" -ge 16 ] || { echo "only $count screenshots were written"; exit 1; }
echo "$count screenshots in $dir"
