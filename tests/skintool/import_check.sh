#!/usr/bin/env bash
# zuvel-skin import from a shell, on screen: a set of 46 numbered poses
# (each a block of its own colour) with its own actions and behaviours is
# imported, built and played twice with its floor: climbing, it falls onto the
# work area's bottom and climbs a side of the screen with its climbing poses;
# without climbing it walks both ways, turning at the walls,
# and shows its dragged poses while dragged. Then a pet's XML file (a sheet
# of three tiles in base64) walks and sits as its probabilities choose.
# Screenshots and tracks stay in OUT_DIR.
#
#   import_check.sh LAUNCHER RUNNER window_probe.exe OUT_DIR
set -u
tool=$1 runner=$2 probe=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/check_opening.sh"

# Pose n's colour, RRGGBB.
colour() { printf '%02X%02X40' $(($1 * 5)) $((255 - $1 * 5)); }
# The poses whose colours screenshot SHOT shows, as " n n ...".
poses_in() {
    local hist n seen=
    hist=$(convert "$1" -format %c histogram:info:- | tr 'a-f' 'A-F')
    for n in $(seq 1 46); do
        grep -q "#$(colour "$n")" <<<"$hist" && seen="$seen $n"
    done
    echo "$seen "
}
shows_any() { # SEEN N... : whether SEEN holds one of the poses N
    local seen=$1 n
    shift
    for n in "$@"; do [[ "$seen" == *" $n "* ]] && return 0; done
    return 1
}

# --- The pose set ------------------------------------------------------------------
set_dir="$out/poses"
rm -rf "$set_dir" "$out/poses-skin" && mkdir -p "$set_dir/img" "$set_dir/conf"
for n in $(seq 1 46); do
    convert -size 128x128 xc:none -fill "#$(colour "$n")" -draw "rectangle 40,40 87,127" \
        "$set_dir/img/shime$n.png"
done
cat >"$set_dir/conf/actions.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Mascot>
 <ActionList>
  <Action Name="Stand" Type="Stay" Duration="25">
   <Animation><Pose Image="/shime1.png" ImageAnchor="64,128" Velocity="0,0" Duration="25"/></Animation>
  </Action>
  <Action Name="Walk" Type="Move">
   <Animation>
    <Pose Image="/shime2.png" ImageAnchor="64,128" Velocity="-8,0" Duration="4"/>
    <Pose Image="/shime3.png" ImageAnchor="64,128" Velocity="-8,0" Duration="4"/>
   </Animation>
  </Action>
  <Action Name="Falling" Type="Embedded">
   <Animation><Pose Image="/shime4.png" ImageAnchor="64,128" Duration="250"/></Animation>
  </Action>
  <Action Name="Dragged" Type="Embedded">
   <Animation>
    <Pose Image="/shime5.png" ImageAnchor="64,0" Duration="5"/>
    <Pose Image="/shime6.png" ImageAnchor="64,0" Duration="5"/>
   </Animation>
  </Action>
  <Action Name="ClimbWall" Type="Move">
   <Animation>
    <Pose Image="/shime12.png" ImageAnchor="0,64" Velocity="0,-8" Duration="4"/>
    <Pose Image="/shime13.png" ImageAnchor="0,64" Velocity="0,-8" Duration="4"/>
   </Animation>
  </Action>
 </ActionList>
</Mascot>
XML
# Behaviours: standing and walking, and climbing when CLIMB is a frequency.
behaviours() {
    local climb=
    [ -n "$1" ] && climb="<Behavior Name=\"ClimbWall\" Frequency=\"$1\"/>"
    cat <<XML
<Mascot>
 <BehaviorList>
  <Behavior Name="Stand" Frequency="20"/>
  <Behavior Name="Walk" Frequency="100"/>
  <Condition Condition="#{mascot.environment.wall.isOn(mascot.anchor)}">
   $climb
  </Condition>
 </BehaviorList>
</Mascot>
XML
}
# Imports the set as NAME, builds it and plays it, with its track for MS.
play_set() {
    rm -rf "$out/$1-skin" "$out/$1.exe"
    "$tool" import "$set_dir" -o "$out/$1-skin" >"$out/$1-import.txt" 2>&1 ||
        fail "the pose set does not import: $(cat "$out/$1-import.txt")"
    "$tool" build "$out/$1-skin" -o "$out/$1.exe" >"$out/$1-build.txt" 2>&1 ||
        fail "the imported set does not build: $(cat "$out/$1-build.txt")"
    xdotool mousemove 5 5
    "$runner" --timeout 90 "$out/$1.exe" 2>"$out/$1-wine.log" &
    pid=$!
    probe wait 15000 || fail "no imported character appeared"
    probe track "$2" >"$out/$1-track.txt" &
    track_pid=$!
    seen=" "
    while kill -0 "$track_pid" 2>/dev/null; do
        import -window root "$out/$1-shot.png"
        seen="$seen$(poses_in "$out/$1-shot.png")"
        sleep 0.2
    done
    wait "$track_pid"
}
stop_set() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}
read -r _ _ sw wb < <(work_area)
floor=$((wb - 128))

# Climbing chosen 1000 times in 1120 at a wall: it falls, walks left from its
# start and climbs the screen's left side.
behaviours 1000 >"$set_dir/conf/behaviors.xml"
play_set climber 20000
grep -q "action Walk (shime2.png, shime3.png) -> walk" "$out/climber-import.txt" ||
    fail "the import does not say what the walk became: $(cat "$out/climber-import.txt")"
grep -q "^at .* $floor [0-9]* $wb 1" "$out/climber-track.txt" ||
    fail "the character never stood on the work area's bottom at y $floor (see climber-track.txt)"
shows_any "$seen" 4 || fail "no falling pose showed (seen:$seen)"
climbs=$(awk -v f="$floor" -v w="$sw" '$1 == "at" && ($3 <= 0 || $5 >= w) && $4 < f - 30 { n++ }
        END { print n + 0 }' "$out/climber-track.txt")
[ "$climbs" -ge 5 ] || fail "it never climbed a side of the screen (see climber-track.txt)"
shows_any "$seen" 12 13 || fail "no climbing pose showed (seen:$seen)"
stop_set
echo "climber: fell to y $floor, climbed $climbs steps up a side; seen:$seen"

# Without climbing it turns at the walls: it walks both ways.
behaviours "" >"$set_dir/conf/behaviors.xml"
play_set walker 10000
read -r lefts rights < <(awk -v f="$floor" '$1 == "at" && $4 == f {
        if (x != "" && $3 < x) l++
        if (x != "" && $3 > x) r++
        x = $3 } END { print l + 0, r + 0 }' "$out/walker-track.txt")
[ "$lefts" -ge 10 ] && [ "$rights" -ge 10 ] ||
    fail "on the floor it moved left $lefts and right $rights times: no walk both ways"
shows_any "$seen" 2 3 || fail "no walking pose showed (seen:$seen)"
echo "walker: walked left $lefts and right $rights steps; seen:$seen"

# Dragged: held up in the air it shows its dragged poses; let go, it falls.
# It walks fast: its place comes from a running track, and a grab that
# misses it lets go and tries again.
start_track 30000 "$out/walker-grab-track.txt"
grab_pid=$track_pid
held=" "
for _ in $(seq 1 10); do
    read -r l t _ < <(tracked_rect "$out/walker-grab-track.txt")
    xdotool mousemove $((l + 64)) $((t + 100)) mousedown 1 sleep 0.2 mousemove $((l + 64)) 200 sleep 0.4
    import -window root "$out/walker-drag.png"
    held=$(poses_in "$out/walker-drag.png")
    shows_any "$held" 5 6 && break
    xdotool mouseup 1
    sleep 0.3
done
kill "$grab_pid" 2>/dev/null
wait "$grab_pid" 2>/dev/null
probe track 2500 >"$out/walker-drop-track.txt" &
track_pid=$!
xdotool mouseup 1
fell=" "
for i in $(seq 1 4); do
    import -window root "$out/walker-fall.png"
    fell="$fell$(poses_in "$out/walker-fall.png")"
done
xdotool mousemove 5 5
shows_any "$held" 5 6 || fail "held by the mouse it shows poses$held, not its dragged poses 5 and 6"
shows_any "$fell" 4 || fail "let go in the air it shows poses$fell, not its falling pose 4"
wait "$track_pid"
grep -q "^at [0-9]* [0-9-]* $floor " "$out/walker-drop-track.txt" ||
    fail "let go in the air it did not land on the floor at y $floor (see walker-drop-track.txt)"
stop_set
echo "drag: dragged poses$held while held, falling pose 4 after, landed at y $floor"

# --- A pet's XML file ------------------------------------------------------------------
pet="$out/pet"
rm -rf "$pet" "$out/pet-skin" && mkdir -p "$pet"
convert -size 120x30 xc:none -fill '#E01010' -draw 'rectangle 5,5 34,29' \
    -fill '#10E010' -draw 'rectangle 45,5 74,29' -fill '#1010E0' -draw 'rectangle 85,5 114,29' \
    "$pet/sheet.png"
cat >"$pet/pet.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<animations>
 <image><tilesx>3</tilesx><tilesy>1</tilesy><png>$(base64 -w 76 "$pet/sheet.png")</png></image>
 <spawns><spawn id="1" probability="100"><x>random*4+300</x><y>areaH-imageH</y><next>1</next></spawn></spawns>
 <animations>
  <animation id="1"><name>walk</name>
   <start><x>-4</x><y>0</y><interval>50</interval></start><end><x>-4</x><y>0</y><interval>50</interval></end>
   <sequence repeat="15" repeatfrom="0"><frame>0</frame><frame>1</frame>
    <next probability="60">1</next><next probability="40">2</next></sequence>
   <gravity><next probability="100">3</next></gravity>
  </animation>
  <animation id="2"><name>sit</name>
   <start><x>0</x><y>0</y><interval>100</interval></start>
   <sequence repeat="19"><frame>2</frame><next probability="100">1</next></sequence>
  </animation>
  <animation id="3"><name>fall</name>
   <start><x>0</x><y>10</y><interval>50</interval></start>
   <sequence repeat="0"><frame>0</frame></sequence>
  </animation>
 </animations>
</animations>
XML
"$tool" import "$pet/pet.xml" -o "$out/pet-skin" >"$out/pet-import.txt" 2>&1 ||
    fail "the pet does not import: $(cat "$out/pet-import.txt")"
grep -q 'Next="walk: walk 60, sit 40"' "$out/pet-skin/main.conf" ||
    fail "the pet's probabilities are not its walk's weights: $(grep Next "$out/pet-skin/main.conf")"
rm -f "$out/pet.exe"
"$tool" build "$out/pet-skin" -o "$out/pet.exe" >"$out/pet-build.txt" 2>&1 ||
    fail "the imported pet does not build: $(cat "$out/pet-build.txt")"
"$runner" --timeout 100 "$out/pet.exe" 2>"$out/pet-wine.log" &
pid=$!
probe wait 15000 || fail "no imported pet appeared"
probe track 14000 >"$out/pet-track.txt" &
track_pid=$!
# 40 shots, and more (up to 120) while it has not yet both walked and sat:
# a walk is followed by a sit only 40 times in 100, so a few walks in a row
# are no fault, and a slow machine plays fewer walks in the same time.
walking=0 sitting=0 shots=0
while [ "$shots" -lt 120 ]; do
    [ "$shots" -ge 40 ] && [ "$walking" -ge 5 ] && [ "$sitting" -ge 2 ] && break
    import -window root "$out/pet-shot.png"
    hist=$(convert "$out/pet-shot.png" -format %c histogram:info:- | tr 'a-f' 'A-F')
    grep -qE '#E01010|#10E010' <<<"$hist" && walking=$((walking + 1))
    grep -q '#1010E0' <<<"$hist" && sitting=$((sitting + 1))
    shots=$((shots + 1))
    sleep 0.25
done
wait "$track_pid"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
moves=$(awk '$1 == "at" { n++ } END { print n + 0 }' "$out/pet-track.txt")
[ "$moves" -ge 20 ] || fail "the pet moved $moves times in 14 s: it does not walk"
[ "$walking" -ge 5 ] && [ "$sitting" -ge 2 ] ||
    fail "in $shots shots the pet walked in $walking and sat in $sitting: not both, as its probabilities choose"
[ "$walking" -gt "$sitting" ] ||
    fail "the pet sat in $sitting shots and walked in $walking: its walk (chosen 60 of 100 times, 1.6 s against the sit's 2 s) should show twice as often"
echo "pet: moved $moves times, walking in $walking shots, sitting in $sitting"
echo "PASS"
