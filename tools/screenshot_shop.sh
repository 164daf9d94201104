#!/bin/sh
# Screenshots of the ball shop and the key chest into docs/shop/, drawn
# offscreen (no display needed): each shot is one scripted run of the game
# from a prepared data folder with the touches that lead to that screen.
#
#   tools/screenshot_shop.sh [path/to/orvo] [out dir]
#   ONLY="ShopUI_award" tools/screenshot_shop.sh ...   # some of them
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$here/build/debug/orvo}
out=${2:-$here/docs/shop}
. "$here/tools/screenshot_shot.sh"

OWNED="Coin=2500 KeyCount=2 IsUnLockCoin1=1 IsUnLockCoin5=1 IsUnLockBox2=1 IsUnLockDebris_1_Moon=1 NowDebrisCountDebris_4_Flame=3 NowDebrisCountDebris_9_Galaxy=7"
SHOP='220 tap Middle/StartUI/ShopBut'
# A swipe to the left over the pages shows the next page (0.8 s of swipe).
NEXT1="$SHOP
300 down 560 590
301 move 520 590
310 move 400 590
320 move 250 590
330 up 250 590"
NEXT2="$NEXT1
440 down 560 590
441 move 520 590
450 move 400 590
460 move 250 590
470 up 250 590"
# Swipe up a little left and hold: on level 1 the ball rolls past the keeper.
WIN1='230 tap Middle/StartUI/PlayBut
270 down 360 300
271 move 348 400
700 up 348 400
800 tap Middle/EndUI/GetBallUI/But'

shot ShopUI_coin 300 1 "$OWNED" "$SHOP"
shot ShopUI_box 420 1 "$OWNED" "$NEXT1"
shot ShopUI_debris 560 1 "$OWNED" "$NEXT2"
shot ShopUI_award 318 1 "$OWNED" "$SHOP
300 tap Middle/ShopUI/ButDown/Coin/CoinBut"
shot ShopUI_awarded 520 1 "$OWNED" "$SHOP
300 tap Middle/ShopUI/ButDown/Coin/CoinBut"
shot ShopUI_fragment 720 1 "$OWNED" "$NEXT2
540 tap Middle/ShopUI/ButDown/Debris/CoinBut"
shot RanBoxUI_start 900 1 "KeyCount=3 Coin=120" "$WIN1"
shot RanBoxUI_opened 1040 1 "KeyCount=3 Coin=120" "$WIN1
900 tap Middle/RanBoxUI/BG/Items/Chest2/Button
930 tap Middle/RanBoxUI/BG/Items/Chest5/Button
960 tap Middle/RanBoxUI/BG/Items/Chest9/Button"
# Every chest in turn, with the two advert refills: the new-ball panel comes
# up over the grid at the ball chest, wherever the draw put it, and stays.
shot RanBoxUI_newball 1600 1 "KeyCount=3 Coin=120" "$WIN1
900 tap Middle/RanBoxUI/BG/Items/Chest1/Button
930 tap Middle/RanBoxUI/BG/Items/Chest2/Button
960 tap Middle/RanBoxUI/BG/Items/Chest3/Button
1000 tap Middle/RanBoxUI/BG/Again/AdsBut
1200 tap Middle/RanBoxUI/BG/Items/Chest4/Button
1230 tap Middle/RanBoxUI/BG/Items/Chest5/Button
1260 tap Middle/RanBoxUI/BG/Items/Chest6/Button
1300 tap Middle/RanBoxUI/BG/Again/AdsBut
1500 tap Middle/RanBoxUI/BG/Items/Chest7/Button
1530 tap Middle/RanBoxUI/BG/Items/Chest8/Button
1560 tap Middle/RanBoxUI/BG/Items/Chest9/Button"
