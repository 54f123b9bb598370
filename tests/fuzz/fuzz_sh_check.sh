#!/usr/bin/env bash
# scripts/fuzz.sh fails a run when a shard ends without its summary, and
# names that shard and the seed, even when the shard's exit code and the
# other shard's summary say nothing is wrong. A fake driver (a shell
# script behind a fake runner) plays the shards: each prints a summary, or
# ends as the C++ runtime ends on an exception nobody catches.
#
#   fuzz_sh_check.sh FUZZ_SH
set -u
fuzz_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/tests/fuzz"
cat > "$work/build/tests/fuzz/fuzz_driver.exe" <<'DRIVER'
shard=
while [ $# -gt 0 ]; do
    [ "$1" = --shard ] && shard=${2%/*}
    shift
done
if [ "$shard" = "${FAKE_BROKEN_SHARD:-}" ]; then
    echo "fuzz: seed 0x5eed (the same inputs again: --seed 0x5eed), for 1.0 minutes"
    echo "terminate called after throwing an instance of 'std::bad_alloc'"
    echo "  what():  std::bad_alloc"
    exit "${FAKE_BROKEN_EXIT:-0}"
fi
echo "fuzz: seed 0x5eed: 100 inputs (14 regression cases, 8 seeds) in 60.0 s with 1 lane and 1 child processes: 100 inputs a minute"
echo "fuzz: played 40, refused 60, ended by a fatal guard 0 (from 0 places); findings 0"
DRIVER
# The runner takes wine-run.sh's --timeout and runs the fake driver.
cat > "$work/run.sh" <<'RUNNER'
#!/usr/bin/env bash
[ "$1" = --timeout ] && shift 2
exec bash "$@"
RUNNER
chmod +x "$work/run.sh"

fail=0
# run NAME BROKEN_SHARD EXIT WANT_RC PATTERN...: the patterns must all be
# in the output (a leading ! : must not be).
run() {
    local name=$1 broken=$2 code=$3 want=$4
    shift 4
    local out rc
    out=$(DISPLAY=:none ZUVEL_FUZZ_WINE_RUN="$work/run.sh" FAKE_BROKEN_SHARD=$broken \
          FAKE_BROKEN_EXIT=$code bash "$fuzz_sh" "$work/build" 1 2 0x5eed player 2>&1)
    rc=$?
    if [ "$rc" != "$want" ]; then
        echo "fuzz_sh_check: $name: exit code $rc, not $want"
        fail=1
    fi
    for p in "$@"; do
        if [ "${p:0:1}" = "!" ]; then
            grep -Fq -- "${p:1}" <<<"$out" || continue
            echo "fuzz_sh_check: $name: unwanted: ${p:1}"
        else
            ! grep -Fq -- "$p" <<<"$out" || continue
            echo "fuzz_sh_check: $name: missing: $p"
        fi
        fail=1
    done
    [ "$fail" = 0 ] || { echo "--- $name:"; echo "$out"; }
}

run "both summaries" none 0 0 "findings 0" "!without its summary"
run "a shard ending 0 without its summary" 1 0 1 \
    "fuzz: shard 1/2 of seed 0x5eed ended without its summary (exit code 0)" \
    "terminate called after throwing an instance of 'std::bad_alloc'" \
    "--seed 0x5eed --minutes 1 --shard 1/2" "!shard 0/2 of seed"
run "a shard ending 3 without its summary" 0 3 1 \
    "fuzz: shard 0/2 of seed 0x5eed ended without its summary (exit code 3)" "!shard 1/2 of seed"
[ "$fail" = 0 ] && echo "fuzz_sh_check: a shard without its summary fails the run, named with its seed"
exit "$fail"
