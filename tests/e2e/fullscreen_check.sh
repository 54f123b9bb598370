#!/usr/bin/env bash
# Stepping aside for full-screen programs, seen from outside. The probe
# opens a window of another process, gives it the foreground, makes it
# cover the primary monitor, restores it, makes it full screen again and
# closes it; after each step it reports whether the character's window is
# visible and where. A character without the key hides while the window is
# full screen and comes back at the same place, frozen from its menu too;
# one with Fullscreen="stay" stays throughout. The probe's reports stay in OUT_DIR.
#
#   fullscreen_check.sh RUNNER PLAYER.exe window_probe.exe e2e-skin OUT_DIR
set -u
runner=$1 player=$2 probe=$3 skintool=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
probe_timeout=30
. "$here/check_opening.sh"
start() {
    "$skintool" "$player" "$1" "$out/$1.exe" || fail "could not pack the $1 skin"
    "$runner" --timeout 60 "$out/$1.exe" &
    player_pid=$!
    pids+=("$player_pid")
    probe wait 15000 || fail "no $1 character appeared"
    sleep 0.5
}
stop() {
    kill "$player_pid" 2>/dev/null
    wait "$player_pid" 2>/dev/null
}
# "VISIBLE LEFT TOP RIGHT BOTTOM" after the probe's step STEP.
after() { awk -v s="$1" '$1 == s { print $3, $5, $6, $7, $8 }' "$out/$2"; }
# Each step lasts this long: several of the player's looks at the foreground.
step_ms=1500

# --- Aside while full screen, back where it was -------------------------------
start shaped
home=$(window_rect)
[ -n "$home" ] || fail "the character has no rectangle"
probe fullscreen "$step_ms" >"$out/aside.txt"
stop
[ "$(after windowed aside.txt)" = "1 $home" ] ||
    fail "beside an ordinary window the character is not shown at $home (see aside.txt)"
[ "$(after full aside.txt | cut -d' ' -f1)" = 0 ] ||
    fail "the character stayed shown over a full-screen window (see aside.txt)"
[ "$(after restored aside.txt)" = "1 $home" ] ||
    fail "when the window left full screen the character was not back at $home (see aside.txt)"
[ "$(after full-again aside.txt | cut -d' ' -f1)" = 0 ] ||
    fail "the character did not step aside again for the second full screen (see aside.txt)"
[ "$(after closed aside.txt)" = "1 $home" ] ||
    fail "when the full-screen window closed the character was not back at $home (see aside.txt)"
echo "aside: hidden while full screen, back at $home after"

# --- Frozen, aside all the same -------------------------------------------------
# Frozen, the character looks at the foreground less often (where no event
# tells of it), and still within a second.
start menu
probe post 0x8014 0x10000 7000 || fail "no character to freeze"
sleep 0.5
home=$(window_rect)
probe fullscreen 1200 >"$out/frozen.txt"
stop
[ "$(after full frozen.txt | cut -d' ' -f1)" = 0 ] ||
    fail "the frozen character stayed shown over a full-screen window (see frozen.txt)"
[ "$(after restored frozen.txt)" = "1 $home" ] ||
    fail "when the window left full screen the frozen character was not back at $home (see frozen.txt)"
echo "frozen: hidden while full screen, back at $home after"

# --- Fullscreen="stay" ------------------------------------------------------------
start stay
home=$(window_rect)
probe fullscreen "$step_ms" >"$out/stay.txt"
stop
for s in windowed full restored full-again closed; do
    [ "$(after "$s" stay.txt)" = "1 $home" ] ||
        fail "with Fullscreen=\"stay\" the character was not shown at $home after the step $s (see stay.txt)"
done
echo "stay: shown at $home throughout"
echo "PASS"
