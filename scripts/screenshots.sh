#!/usr/bin/env bash
# The pictures in docs/screens/: the window program's main window with every model's Setting
# and Status pages, framed by openbox on an X server of its own (Xvfb), the whole screen as a
# user sees it. They come from a run of the test that checks the window against the screen
# (tests/gui_wm/window_fit_test.cpp), so a picture is only kept when its page passed.
#
#   scripts/screenshots.sh [BUILD_DIR]
#
# Every model at 1280 x 720, a laptop's screen, where the taller pages scroll; at 1920 x 1080 a
# few, the smallest and the tallest model, since there every sheet stands whole in the middle
# of the window. Each file is a PNG of 256 colours (some 20 kB).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
binary=$build/tests/gui_wm/mzr_gui_window_fit_tests
docs=docs/screens
desktop_models=(mzr-a01 mzr-p01)

cmake --build "$build" --target mzr_gui_window_fit_tests
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 1280x720 1920x1080; do
  MZR_SCREENSHOT_DIR=$work tests/gui_wm/under_window_manager.sh "$size" "$binary" \
    --gtest_filter='WindowFitTest.EveryPageOfEveryModelIsOnTheScreen'
done

rm -rf "$docs"
mkdir -p "$docs/1280x720" "$docs/1920x1080"
cp "$work"/1280x720/*.png "$docs/1280x720/"
for model in "${desktop_models[@]}"; do
  cp "$work/1920x1080/$model-setting.png" "$work/1920x1080/$model-status.png" "$docs/1920x1080/"
done
ls "$docs"/*/*.png
