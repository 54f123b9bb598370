#!/usr/bin/env bash
# The real player on screen, seen from outside: window_probe reads the
# window's place and region, screenshots show what a user sees, and xdotool
# double-clicks the character to end it. Screenshots stay in OUT_DIR.
#
#   screen_check.sh RUNNER PLAYER.exe window_probe.exe e2e-skin OUT_DIR
set -u
runner=$1 player=$2 probe=$3 skintool=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb.sh"
trap 'stop_xvfb' EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb || exit 3
[ -x "$skintool" ] || { echo "FAIL: $skintool is missing (make host builds it)"; exit 1; }
mkdir -p "$out"
pid=

fail() {
    echo "FAIL: $*"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}
probe() { "$runner" --timeout 20 "$probe" "$@" | tr -d '\r'; }
# RRGGBB of one pixel of a screenshot.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }

# --- A shaped main picture: outline, colours at the frame delay ----------------
"$skintool" "$player" shaped "$out/shaped.exe" || fail "could not pack the skin"
import -window root "$out/before.png"
desktop=$(pixel "$out/before.png" 102 145)
"$runner" --timeout 60 "$out/shaped.exe" &
pid=$!
probe wait 15000 || fail "no player window appeared"
# The window takes its size a moment before its shape; look until both are there.
for _ in $(seq 1 50); do
    info=$(probe info)
    grep -q "^region_rects" <<<"$info" && break
    sleep 0.1
done
echo "$info"
grep -qx "rect 100 120 140 150" <<<"$info" || fail "window not at its configured place and size"
grep -qx "region_rects 2" <<<"$info" || fail "window region is not the T outline"
grep -qx "region_rect 0 0 40 10" <<<"$info" || fail "no bar across the top"
grep -qx "region_rect 15 10 25 30" <<<"$info" || fail "no stem"

seen=
for i in $(seq 1 24); do
    shot="$out/shaped-$i.png"
    import -window root "$shot"
    colour=$(pixel "$shot" 120 125)
    stem=$(pixel "$shot" 120 145)
    beside=$(pixel "$shot" 102 145)
    [ "$beside" = "$desktop" ] || fail "beside the stem shows $beside, not the desktop $desktop"
    [ "$stem" = "$colour" ] || fail "stem $stem and bar $colour differ in $shot"
    case "$colour" in ff0000 | 00ff00 | 0000ff) ;; *) fail "unexpected colour $colour in $shot" ;; esac
    [ "${seen##* }" = "$colour" ] || seen="$seen $colour"
    sleep 0.12
done
echo "frame colours in order:$seen"
for c in ff0000 00ff00 0000ff; do
    grep -q "$c" <<<"$seen" || fail "frame colour $c never showed"
done
# The frames follow one another red, green, blue.
grep -qE "ff0000 00ff00|00ff00 0000ff|0000ff ff0000" <<<"$seen" || fail "frames out of order"

xdotool mousemove 120 125 click --repeat 2 --delay 40 1
wait "$pid"
rc=$?
pid=
[ "$rc" = 0 ] || fail "double-click ended the player with $rc, not 0"
[ "$(probe count)" = 0 ] || fail "a player window is left"

# --- A walker: moves left and comes back at the right edge -------------------
"$skintool" "$player" walker "$out/walker.exe" || fail "could not pack the skin"
"$runner" --timeout 60 "$out/walker.exe" &
pid=$!
probe wait 15000 || fail "no walker window appeared"
last=200 went_left=0 wrapped=0
for i in $(seq 1 30); do
    read -r x y < <(probe info | awk '/^rect /{print $2, $3}')
    [ -n "${x:-}" ] || continue
    [ "$y" = 300 ] || fail "walker left its row: y=$y"
    [ "$x" -lt "$last" ] && went_left=1
    [ "$went_left" = 1 ] && [ "$x" -gt "$last" ] && { wrapped=1; import -window root "$out/walker-wrapped.png"; break; }
    last=$x
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
[ "$went_left" = 1 ] || fail "the walker never moved left"
[ "$wrapped" = 1 ] || fail "the walker never came back at the right edge"
echo "PASS"
