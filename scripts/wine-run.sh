#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests and the demo.
#
#   wine-run.sh [--timeout SECONDS] PROGRAM.exe [ARGS...]
#
# - uses a private 32-bit prefix in $ZUVEL_WINEPREFIX (default: build/wineprefix
#   next to this script), made once with wineboot and reused after;
# - runs on $DISPLAY when set, otherwise on a private Xvfb started here and
#   stopped afterwards;
# - kills the program after the timeout (default 60 s) and exits 124 then;
# - otherwise exits with the program's own exit code.
set -u

here=$(cd "$(dirname "$0")" && pwd)
timeout_s=60
if [ "${1:-}" = "--timeout" ]; then
    timeout_s=$2
    shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--timeout S] PROGRAM [ARGS...]" >&2; exit 2; }

export WINEPREFIX=${ZUVEL_WINEPREFIX:-$here/../build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs either.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

. "$here/xvfb.sh"
trap stop_xvfb EXIT

[ -n "${DISPLAY:-}" ] || start_xvfb || exit 3

# Make the prefix once. Several tests may start at the same moment: the lock
# lets the first one build it while the others wait.
mkdir -p "$WINEPREFIX"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.zuvel-ready" ]; then
        wineboot -i >/dev/null 2>&1
        # A crashing program must end, never wait on Wine's crash dialog.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.zuvel-ready"
    fi
) 9>"$WINEPREFIX.lock"

timeout -k 5 "$timeout_s" wine "$@"
