#!/usr/bin/env bash
# The processor time a character takes while it stands, walks, is frozen or
# is hidden, each beside a floor that does the same visible work
# (idle_floor.exe: a picture of the character's size in a shaped window,
# redrawn at its frame delay and, walking, moved as it moves; frozen, shown
# and still, and hidden, out of sight: then a program that only waits for
# its messages). Counted by process id: the program alone, with this
# prefix's own Wine server, and with the X server (the private Xvfb started
# here) too, read from /proc over SECONDS. Each state
# REPEAT times, the floor's and the character's runs interleaved; min,
# median and max in milliseconds. Prints figures; checks nothing.
#
#   idle_bench.sh BUILD_DIR [SECONDS] [REPEAT]
#
# CHARACTER plays another character (80 x 80 frames as the demo's, unless
# FLOOR_SIZE="W H" says otherwise); STATES="standing walking" measures only
# those states. DESKS="0 200" measures each state among that many windows of
# another process too (desk_windows.exe, opened 3 s before each run and
# closed after it), the desks interleaved as well; with DESK_NUDGE=MS the
# desk's windows move a pixel MS milliseconds after they opened, before the
# counting starts (a character that watches window events and hears of none
# polls the ground from then on; under Wine, where no event of another
# process comes, it polls from the start). SETTLE=S waits S whole seconds
# more before each count, so that what a nudge sets off is over by then.
set -u
. "$(dirname "$0")/../support/bench.sh"
bench_args "$@"
probe="$build/tests/e2e/window_probe.exe"
floor="$build/benchmarks/desktop/idle_floor.exe"
character=${CHARACTER:-$build/bench/idle-demo.exe}
if [ -z "${CHARACTER:-}" ]; then
    # The demo as the design plays it: without the keys of a character that
    # lives on its own it starts standing, and the menu's walk walks it on.
    rm -rf "$build/bench/idle-demo"
    mkdir -p "$build/bench"
    cp -r "$bench_root/skins/demo" "$build/bench/idle-demo"
    sed -i '/^\(Start\|Next\|Mirror\|PicClimb\|PicHang\)=/d' "$build/bench/idle-demo/main.conf"
    "$build/zuvel-skin" build "$build/bench/idle-demo" -o "$character" >/dev/null || exit 2
fi
size=${FLOOR_SIZE:-80 80}
trap bench_stop EXIT
bench_start "$build" || exit 3

# The demo's pictures: standing, frames every 250 ms; walking, frames every
# 150 ms and 2 pixels every 30 ms.
floor_args() {
    case $1 in
        standing) echo "$size 250 0 0 1" ;;
        walking) echo "$size 150 30 2 1" ;;
        frozen) echo "$size 0 0 0 1" ;;
        hidden) echo "$size 0 0 0 0" ;;
    esac
}

# The floor's row: still, it only waits for its messages.
floor_name() {
    case ${1%@*} in
        frozen | hidden) echo "floor (only waits)" ;;
        *) echo "floor" ;;
    esac
}

# The menu's commands, as WM_MENUCUSTOMCMD (0x8014) with context 7000.
command_of() {
    case $1 in
        frozen) echo 0x10000 ;;
        walking) echo 0x20000 ;;
        hidden) echo 0x30000 ;;
    esac
}

probe() { wine "$probe" "$@" >/dev/null 2>&1; }

# One run: start, bring into the state, then the ticks of the program, of
# the server and of the X server over SECONDS, as "program server x".
measure() {
    local what=$1 state=$2 cmd
    if [ "$what" = floor ]; then
        bench_wine "$floor" $(( (seconds + 5 + ${SETTLE:-0}) * 1000 )) $(floor_args "$state")
        sleep 2
    else
        bench_wine "$character"
        probe wait 15000
        cmd=$(command_of "$state")
        [ -n "$cmd" ] && probe post 0x8014 "$cmd" 7000
        sleep 1
    fi
    sleep "${SETTLE:-0}"
    bench_count
    [ "$what" = floor ] || probe post 0x0016 1 0
    for _ in $(seq 50); do kill -0 "$bench_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$bench_pid" 2>/dev/null
    wait "$bench_pid" 2>/dev/null
}

# The desk of COUNT windows for the runs that follow, in the background.
desk_pid=
open_desk() {
    desk_pid=
    [ "$1" -gt 0 ] || return 0
    wine "$build/benchmarks/desktop/desk_windows.exe" "$1" ${DESK_NUDGE:-} >/dev/null 2>&1 &
    desk_pid=$!
    sleep 3
}
close_desk() {
    [ -n "$desk_pid" ] || return 0
    kill "$desk_pid" 2>/dev/null
    wait "$desk_pid" 2>/dev/null
    sleep 0.5
}

states=${STATES:-standing walking frozen hidden}
desks=${DESKS:-0}
# A state's name in the figures, with its desk when there are several.
label() { [ "$desks" = 0 ] && echo "$1" || echo "$1@$2"; }
load0=$(cut -d" " -f1-3 /proc/loadavg)
results=$(mktemp)
for r in $(seq 1 "$repeat"); do
    for state in $states; do
        for desk in $desks; do
            for what in floor character; do
                open_desk "$desk"
                echo "$(label "$state" "$desk") $what $(measure "$what" "$state")" >> "$results"
                close_desk
            done
        done
    done
done

# Column $1 of the figures of a state and program, summed up to column $2.
figures() { awk -v s="$1" -v w="$2" -v c="$3" '$1 == s && $2 == w {t = 0; for (i = 3; i < 3 + c; ++i) t += $i; print t}' "$results"; }

echo "processor time over ${seconds} s in ms, $repeat interleaved runs; load average before $load0, after $(cut -d" " -f1-3 /proc/loadavg)"
for state in $(for s in $states; do for d in $desks; do label "$s" "$d"; done; done); do
    echo "$state"
    for c in 1 2 3; do
        label=$(bench_counted "$c")
        f=$(figures "$state" floor "$c" | bench_median)
        bench_head "$label"
        bench_row "$(floor_name "$state")" "$f" $(figures "$state" floor "$c")
        bench_row "character" "$f" $(figures "$state" character "$c")
    done
done
rm -f "$results"
