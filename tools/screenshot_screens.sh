#!/bin/sh
# Screenshots of every screen into docs/screens/, drawn offscreen (no display
# needed): each shot is one scripted run of the game from a prepared data
# folder (stored level, keys) with the touches that lead to that screen.
#
#   tools/screenshot_screens.sh [path/to/orvo] [out dir]
#   ONLY="EndUI_box ReviveUI" tools/screenshot_screens.sh ...   # some of them
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$here/build/debug/orvo}
out=${2:-$here/docs/screens}
. "$here/tools/screenshot_shot.sh"

PLAY='230 tap Middle/StartUI/PlayBut'
# Swipe up a little left and hold: on level 1 the ball rolls past the keeper.
WIN1="$PLAY
270 down 360 300
271 move 348 400
900 up 348 400"
# Straight up the middle of the bonus level.
WIN5="$PLAY
270 down 360 300
271 move 360 420
900 up 360 420"
# Swipe right and hold: the ball rolls off the touchline.
LOSE1="$PLAY
270 down 300 300
271 move 400 300
600 up 400 300"

shot BootScreenUI 40 1 "" "# none"
shot StartUI 250 1 "IsOnceOpenGame=0" "# none"
shot StartUI_drawer 250 1 "IsOnceOpenGame=0 IsSound=0" "220 tap Middle/StartUI/install/installBut"
shot StartUI_tuning 250 1 "IsOnceOpenGame=0" "220 tap Middle/StartUI/TestBut"
shot EndUI_plain 760 3 "IsOnceOpenGame=0" "$WIN1"
shot EndUI_box 760 1 "IsOnceOpenGame=0 KeyCount=1" "$WIN1"
shot EndUI_getball 760 1 "IsOnceOpenGame=0 KeyCount=3" "$WIN1"
shot CoinLevelEndUI 760 1 "IsOnceOpenGame=0 Level=5 Coin=120" "$WIN5"
shot ReviveUI 520 1 "IsOnceOpenGame=0 Level=1 Coin=120" "$LOSE1"
