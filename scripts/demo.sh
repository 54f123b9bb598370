#!/usr/bin/env bash
# Builds the demo character from skins/demo with zuvel-skin and plays it under
# Wine: on $DISPLAY when there is one, else on a private Xvfb for about ten
# seconds, saving a screenshot to $build/demo/screenshot.png.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
trap stop_xvfb EXIT

headless=0
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb || exit 3
    headless=1
fi

mkdir -p "$build/demo"
character="$build/demo/zuvel-demo.exe"
"$build/zuvel-skin" build "$here/../skins/demo" -o "$character" || exit 1

if [ "$headless" = 0 ]; then
    # A menu with an end item (4) ends the character; only without one does
    # a double-click.
    menu="$here/../skins/demo/menu.conf"
    quit=$(sed -n 's/^4="\(.*\)"\r*$/\1/p' "$menu" | head -1)
    if [ -n "$quit" ]; then
        how="right-click it and choose \"$quit\" to end it"
    else
        how="double-click it to end it"
    fi
    echo "demo: playing on $DISPLAY; right-click the character for its menu, $how"
    "$here/wine-run.sh" --timeout 86400 "$character"
    rc=$?
else
    shot="$build/demo/screenshot.png"
    "$here/wine-run.sh" --timeout 12 "$character" &
    pid=$!
    sleep 8
    import -window root "$shot" && echo "demo: screenshot in $shot"
    wait "$pid"
    rc=$?
    # Nobody is watching: the timeout ends the player, which is expected.
    [ "$rc" = 124 ] && rc=0
fi
echo "demo: player ended with exit code $rc"
exit "$rc"
