#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests and the demo.
#
#   wine-run.sh [--timeout SECONDS] [--interrupt] [--console] PROGRAM.exe [ARGS...]
#
# - uses a private 32-bit prefix in $ZUVEL_WINEPREFIX (default: build/wineprefix
#   next to this script), made once with wineboot and reused after;
# - runs on $DISPLAY when set, otherwise on a private Xvfb started here and
#   stopped afterwards;
# - with --console, for console programs such as the skin tool: no display at
#   all (no X driver, no Xvfb), a prefix of their own ($WINEPREFIX-console)
#   whose Wine server stays up for two minutes after a run, so calls in a row
#   start at once and print nothing of Wine's;
# - kills the program after the timeout (default 60 s) and exits 124 then;
# - with --interrupt, for console programs that clean up on Ctrl+C: SIGINT,
#   SIGTERM and SIGHUP reach the program as SIGINT, which Wine hands to its
#   console Ctrl handlers (a SIGTERM would end it at once, unable to clean up);
# - otherwise exits with the program's own exit code.
set -u

# A stop asked for while the prefix is made ready must not be lost: bash
# holds a signal until the command it waits for ends, and goes on when that
# command did not die of it. Kept here, it is passed on once the program runs.
stopped=
trap 'stopped=1' TERM INT HUP

here=$(cd "$(dirname "$0")" && pwd)
timeout_s=60
if [ "${1:-}" = "--timeout" ]; then
    timeout_s=$2
    shift 2
fi
stop_signal=TERM
if [ "${1:-}" = "--interrupt" ]; then
    stop_signal=INT
    shift
fi
console=0
if [ "${1:-}" = "--console" ]; then
    console=1
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--timeout S] [--interrupt] [--console] PROGRAM [ARGS...]" >&2; exit 2; }

export WINEPREFIX=${ZUVEL_WINEPREFIX:-$here/../build/wineprefix}
export WINEARCH=win32
# ZUVEL_WINEDEBUG lets a check watch for faults the program survives.
export WINEDEBUG=${ZUVEL_WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: nothing here needs either.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

. "$here/xvfb.sh"

if [ "$console" = 1 ]; then
    # A prefix of its own: Wine's desktop process takes the display driver
    # of the first program of a prefix for all that follow, and a windowed
    # program after a console one would get none.
    export WINEPREFIX=$WINEPREFIX-console
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winex11.drv=d"
    unset DISPLAY
fi

# Without a display, runs that overlap share one private Xvfb: Wine's desktop
# process is shared by every program of the prefix, and it dies with the
# display it was started on. The last run to end stops the Xvfb.
shared_x=$WINEPREFIX.xvfb
release_display() {
    exec 8>"$shared_x.lock"
    flock 8
    local count
    count=$(( $(cat "$shared_x.count" 2>/dev/null || echo 1) - 1 ))
    if [ "$count" -le 0 ]; then
        kill "$(cat "$shared_x.pid" 2>/dev/null)" 2>/dev/null
        rm -f "$shared_x.count" "$shared_x.pid" "$shared_x.display"
    else
        echo "$count" > "$shared_x.count"
    fi
    flock -u 8
    exec 8>&-
}
acquire_display() {
    mkdir -p "$(dirname "$shared_x")"
    exec 8>"$shared_x.lock"
    flock 8
    local count pid
    count=$(cat "$shared_x.count" 2>/dev/null || echo 0)
    pid=$(cat "$shared_x.pid" 2>/dev/null)
    if [ "$count" -gt 0 ] && [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        export DISPLAY=$(cat "$shared_x.display")
    else
        count=0
        start_xvfb || { flock -u 8; exit 3; }
        echo "$xvfb_pid" > "$shared_x.pid"
        echo "$DISPLAY" > "$shared_x.display"
        xvfb_pid=
    fi
    echo $((count + 1)) > "$shared_x.count"
    flock -u 8
    exec 8>&-
    trap release_display EXIT
}

[ "$console" = 1 ] || [ -n "${DISPLAY:-}" ] || acquire_display

# Make the prefix once. Several tests may start at the same moment: the lock
# lets the first one build it while the others wait.
mkdir -p "$WINEPREFIX"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.zuvel-prefix-2" ]; then
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            wineboot -i >/dev/null 2>&1
            wineserver -w
        fi
        # A crashing program must end, never wait on Wine's crash dialog.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
        # No window manager runs on a private display: a managed window would
        # make every DestroyWindow wait two seconds for one to answer.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        touch "$WINEPREFIX/.zuvel-prefix-2"
        # The server those calls started goes, so the next may start one
        # that stays.
        wineserver -w
    fi
) 9>"$WINEPREFIX.lock"

# A console program's server stays up between calls. Its helper processes
# start with the first program and live as long as the server: started here
# with nothing open, they never hold a caller's output pipe.
if [ "$console" = 1 ] && wineserver -p120 </dev/null >/dev/null 2>&1; then
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
fi

# Stopping this script stops the program too, so nothing is left running
# behind a caller that gave up on it.
if [ -n "$stopped" ]; then
    echo "$(basename "$1" .exe): interrupted before it started" >&2
    exit 130
fi
timeout -k 5 "$timeout_s" wine "$@" &
child=$!
trap 'kill -$stop_signal "$child" 2>/dev/null' TERM INT HUP
# One that came between the check and this trap.
[ -z "$stopped" ] || kill -$stop_signal "$child" 2>/dev/null
rc=0
while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    rc=$?
done
exit "$rc"
