#!/usr/bin/env bash
# Characters that notice their desktop, seen from outside: ordinary windows
# opened by the probe at known places are the ground. A walker with
# Floor="1" starting above a window falls onto its top edge, walks along it,
# falls off its end onto the work area's bottom and walks on; a slow walker
# falls where a window of another process was as soon as it closes; a standing
# character rides the window it stands on when the window moves and falls
# when it closes; let go in mid-air after a fast sideways drag it flies on
# sideways before it lands; a chaser runs to the cursor when it comes near
# and goes back to its walk when it goes away. Tracks and shots stay in
# OUT_DIR.
#
#   desktop_check.sh RUNNER PLAYER.exe window_probe.exe e2e-skin OUT_DIR
set -u
runner=$1 player=$2 probe=$3 skintool=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
probe_timeout=30
. "$here/check_opening.sh"
# A ledge window for MS milliseconds, in the background.
ledge() {
    "$runner" --timeout 60 "$probe" ledge "$@" >"$out/ledge.log" &
    pids+=("$!")
    sleep 1.5
}
# Lines "at MS LEFT TOP RIGHT BOTTOM VISIBLE" of the track file matching an
# awk condition on l t r b.
count() { awk -v c=0 "\$1 == \"at\" { l = \$3; t = \$4; r = \$5; b = \$6; if ($2) c++ } END { print c }" "$1"; }

read -r _ _ _ wb < <(work_area)
read -r screen_w _ < <(screen_size)
[ -n "${wb:-}" ] || fail "no monitor reported"
echo "work area bottom: $wb"

# --- Onto a ledge, along it, off its end, on along the bottom ---------------
ledge 300 400 300 40 12000
start_character floor
probe track 7000 >"$out/floor-track.txt"
stop_character
on_ledge=$(count "$out/floor-track.txt" 'b == 400')
[ "$on_ledge" -ge 10 ] || fail "the walker never stood on the ledge's top edge at 400 (see floor-track.txt)"
first=$(awk '$1 == "at" && $6 == 400 { print $3; exit }' "$out/floor-track.txt")
last=$(awk '$1 == "at" && $6 == 400 { x = $3 } END { print x }' "$out/floor-track.txt")
[ "$((last - first))" -ge 150 ] || fail "on the ledge it went from x $first to $last only: no walk along it"
# Its feet (x + 20) leave the edge at its end, 600.
[ "$last" -lt 570 ] && fail "it left the ledge at x $last, before the end of its edge"
[ "$last" -gt 580 ] && fail "it walked on at 400 to x $last, past the edge's end at 600"
bottom=$(count "$out/floor-track.txt" "b == $wb && l > $last")
[ "$bottom" -ge 10 ] || fail "after the ledge it did not walk on along the work area's bottom"
echo "floor: fell onto the ledge, walked x $first..$last on it, then on along the bottom"

# --- The window under a slow walker closes ----------------------------------
# 1 px every 10 ms, so each tenth of a second on air is 10 px past where the
# window was. Where no window event of another process comes (Wine), the
# player polls the ground from the start: it falls within a poll or two.
"$runner" --timeout 60 "$probe" underfoot 300 300 300 200 2500 4000 >"$out/underfoot-track.txt" &
underfoot_pid=$!
pids+=("$underfoot_pid")
for _ in $(seq 100); do grep -q '^open' "$out/underfoot-track.txt" && break; sleep 0.1; done
start_character slowfloor
wait "$underfoot_pid"
stop_character
[ "$(count "$out/underfoot-track.txt" 'b == 300')" -ge 10 ] ||
    fail "the slow walker never stood on the window's top edge at 300 (see underfoot-track.txt)"
closed=$(awk '$1 == "closed" { print $2 + 0 }' "$out/underfoot-track.txt")
[ -n "$closed" ] || fail "the probe did not close the window (see underfoot-track.txt)"
x_closed=$(awk -v c="$closed" '$1 == "at" && $2 <= c && $6 == 300 { x = $3 } END { print x }' "$out/underfoot-track.txt")
read -r t_fell x_fell < <(awk -v c="$closed" '$1 == "at" && $2 > c && $6 > 300 { print $2, $3; exit }' "$out/underfoot-track.txt")
[ -n "${t_fell:-}" ] || fail "the slow walker did not fall when the window under it closed (see underfoot-track.txt)"
late=$((t_fell - closed))
[ "$late" -le 250 ] ||
    fail "the window closed under the walker at x $x_closed; it walked on air for $late ms to x $x_fell before it fell"
echo "underfoot: the window closed under x $x_closed; the walker fell $late ms later at x $x_fell"

# --- Riding a moving window, falling when it closes ---------------------------
# The moved ledge stays 7 s, time for a slow machine's late reads.
ledge 350 400 250 40 10000 3000 450 300
start_character floorstand
probe track 10000 >"$out/ride-track.txt"
grep -q "^at .* 420 370 460 400 1" "$out/ride-track.txt" || fail "the standing character did not land on the ledge at 420 370 (see ride-track.txt)"
grep -q "^at .* 520 270 560 300 1" "$out/ride-track.txt" || fail "it did not ride the ledge moved by (100, -100)"
sleep 1.5
rect=$(window_rect)
[ "$rect" = "520 $((wb - 30)) 560 $wb" ] || fail "after the ledge closed it is at $rect, not on the bottom"
echo "ride: landed, rode the moved ledge, fell when it closed"

# --- A throw -----------------------------------------------------------------
# Up into the air, then fast to the right, let go while moving.
xdotool mousemove 540 $((wb - 15)) mousedown 1 sleep 0.1 mousemove 540 400 sleep 0.2
start_track 2500 "$out/throw-track.txt"
xdotool mousemove 560 400 sleep 0.02 mousemove 580 400 sleep 0.02 mousemove 600 400 sleep 0.02 \
    mousemove 620 400 sleep 0.02 mousemove 640 400 sleep 0.02 mousemove 660 400 sleep 0.02 \
    mousemove 680 400 sleep 0.02 mousemove 700 400 mouseup 1
wait "$track_pid"
xdotool mousemove 5 5
# Grabbed 20 px right of its left edge: let go at x 680 for its window.
released=680
farthest=$(awk -v b="$((wb - 30))" '$1 == "at" && $4 < b && $3 > x { x = $3 } END { print x + 0 }' "$out/throw-track.txt")
read -r landed ltop < <(awk '$1 == "at" { x = $3; t = $4 } END { print x, t }' "$out/throw-track.txt")
[ "$ltop" = "$((wb - 30))" ] || fail "the thrown character did not land on the bottom (top $ltop, see throw-track.txt)"
[ "$farthest" -ge $((released + 60)) ] ||
    fail "let go at x $released in the air, it flew no further right than x $farthest: no sideways flight"
echo "throw: let go at x $released, flew on to x $farthest, landed at x $landed"
stop_character

# --- The chase -----------------------------------------------------------------
xdotool mousemove 5 5
start_character chaser
sleep 1
read -r l t _ < <(window_rect)
sleep 0.5
read -r l2 _ < <(window_rect)
[ "$l2" -lt "$l" ] || fail "the chaser does not walk left before the cursor comes ($l, then $l2)"
# 60 px right of its centre, less what it walks while the probe answers.
cx=$((l2 + 20 + 60)) cy=$((t + 15))
xdotool mousemove "$cx" "$cy"
sleep 1.5
read -r l3 t3 _ < <(window_rect)
[ "$(( (l3 + 20 - cx) * (l3 + 20 - cx) ))" -le 900 ] ||
    fail "the cursor came within 60 px at x $cx; the chaser's centre is at $((l3 + 20)), not by it"
xdotool mousemove 5 700
sleep 0.7
read -r l4 t4 _ < <(window_rect)
sleep 0.5
read -r l5 _ < <(window_rect)
[ "$l5" -lt "$l4" ] || fail "with the cursor gone the chaser does not walk left again ($l4, then $l5)"
# It walks on while the shot is taken: the walk's colour anywhere on its row.
import -window root "$out/chase-after.png"
row() { convert "$out/chase-after.png" -crop "${screen_w}x1+0+$((t4 + 15))" txt:- | grep -ci "$1"; }
[ "$(row '#00FFFF')" -ge 20 ] && [ "$(row '#FF00FF')" = 0 ] ||
    fail "with the cursor gone the chaser does not show its walk picture (see chase-after.png)"
stop_character
echo "chase: ran to the cursor near x $cx, back to its walk when it went away"
echo "PASS"
