#!/usr/bin/env bash
# zuvel-skin import stopped from a shell: Ctrl+C (SIGINT) and a kill
# (SIGTERM) while it writes each remove its temporary folder beside the
# target, say that it was interrupted and give exit code 130; and a Ctrl+C
# that comes while the launcher still readies Wine is not lost.
#
#   import_interrupt_check.sh LAUNCHER RUNNER OUT_DIR
set -u
tool=$1 runner=$2 out=$3
rm -rf "$out"
mkdir -p "$out/source"

fail() {
    echo "FAIL: $*"
    [ -f "$out/import.log" ] && sed 's/^/  import: /' "$out/import.log"
    exit 1
}
temps() { find "$out" -maxdepth 1 -name '.skin.import-*'; }
# A job of its own, so that its SIGINT is not ignored as a background job's is.
start_import() {
    set -m
    "$tool" import "$out/source" -o "$out/skin" > "$out/import.log" 2>&1 &
    pid=$!
    set +m
}
# The import ended with 130, said so and left nothing.
ended_interrupted() {
    local what=$1 said=$2 rc
    wait "$pid"
    rc=$?
    [ "$rc" = 130 ] || fail "$what: exit code $rc, not 130"
    grep -q "$said" "$out/import.log" || fail "$what: no word of the interrupt"
    [ -z "$(temps)" ] || fail "$what left $(temps)"
    [ ! -e "$out/skin" ] || fail "$what left a skin folder"
}

# A list of behaviours whose pictures take seconds to write: twelve of
# 800 x 800 pixels of noise, which compress poorly.
convert -size 800x800 xc: +noise Random -alpha on "$out/source/noise.png" ||
    fail "no picture of noise could be drawn"
for i in $(seq 1 12); do
    echo "Behavior,noise$i,1,5,5,0,noise.png,noise.png,None"
done > "$out/source/pony.ini"

for sig in INT TERM; do
    start_import
    for _ in $(seq 1 600); do
        [ -n "$(temps)" ] && break
        sleep 0.1
    done
    [ -n "$(temps)" ] || fail "SIG$sig: no temporary folder appeared while importing"
    kill -"$sig" "$pid"
    ended_interrupted "SIG$sig" "import interrupted; nothing written"
done

# The launcher readies the prefix under its lock before Wine runs the tool:
# held here, the launcher waits there while the Ctrl+C comes.
prefix=${ZUVEL_WINEPREFIX:-$(cd "$(dirname "$runner")/.." && pwd)/build/wineprefix}-console
waiting_for_lock() {
    local sub
    for sub in $(pgrep -P "$pid"); do
        pgrep -x -P "$sub" flock > /dev/null && return 0
    done
    return 1
}
exec 7> "$prefix.lock"
flock 7
start_import
for _ in $(seq 1 300); do
    waiting_for_lock && break
    sleep 0.1
done
waiting_for_lock || fail "the launcher did not wait for the prefix's lock"
kill -INT "$pid"
flock -u 7
exec 7>&-
ended_interrupted "SIGINT before Wine ran" "interrupted before it started"
echo "PASS"
