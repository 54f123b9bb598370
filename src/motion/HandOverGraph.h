// What may follow each picture, as the player's motion plays it: the one
// place that says so, for the motion itself and for everything that tells
// an author about a character's pictures (the skin tool's checks, its
// preview page and its test run).
//
// A list picture whose repeat count runs out hands over: to its entry's
// next picture, or to a choice drawn from its Next line. A character with a
// floor and a climbing picture climbs only where a walker meets a wall and
// draws the climb there, and hangs only where a climb reaches a work area's
// top; drawn elsewhere, the climb and the hang are ignored. A climbing or
// hanging picture's own choices let go of the wall: it falls, and the
// chosen picture shows once it has landed.
#pragma once

#include "character/BehaviourConfig.h"
#include "character/DesktopConfig.h"

#include <windows.h>

// The keys that decide it: the Next lines, the climb and the floor.
struct FOLLOWRULES
{
    FOLLOWRULES(const BEHAVIOURCONFIG& behave, const DESKTOPCONFIG& desktop, DWORD dwPicCount)
        : behave(behave), desktop(desktop), dwPicCount(dwPicCount)
    {
    }

    // A floor and a climbing picture.
    bool CanClimb() const;
    // Besides, a hanging picture.
    bool CanHang() const;
    // The climbing or the hanging picture of a character that climbs: only
    // a wall or a top shows it, and its own choices let go of the wall.
    bool OnWall(LONG nPic) const;

    const BEHAVIOURCONFIG& behave;
    const DESKTOPCONFIG& desktop;
    DWORD dwPicCount;
};

// What of a list picture's entry decides its hand-overs.
struct FOLLOWPIC
{
    DWORD dwRepeat; // 0: it never hands over
    LONG nNext;     // its entry's next field
    bool bWalks;    // it moves sideways, so it meets walls
};

// How a picture follows another.
enum class FollowWay : BYTE
{
    Entry,  // the entry's next picture, when the repeat count runs out
    Choice, // a Next choice, when the repeat count runs out
    Wall,   // the climb, drawn where a walker meets a wall
    Top,    // the hang, where a climb reaches a work area's top
    LetGo,  // a climbing or hanging picture's choice: shown once it has landed
};

struct FOLLOWER
{
    LONG nPic;
    FollowWay way;
    LONG nChoice; // its place on the Next line; -1 for none
};

// Why a Next choice is never taken.
enum class NeverTaken : BYTE
{
    No,           // it can be taken
    NoRepeat,     // the picture never hands over
    HangAway,     // a hang drawn away from a climb is ignored
    ClimbNoWalk,  // the climb is taken only at a wall, which the picture never meets
};

// Every picture that may follow list picture nFrom, at most NEXT_CHOICES + 1
// (a climb's hang besides its choices), into pOut; their count.
DWORD FollowersOf(const FOLLOWRULES& rules, LONG nFrom, const FOLLOWPIC& pic, FOLLOWER* pOut);
NeverTaken WhyNeverTaken(const FOLLOWRULES& rules, LONG nFrom, const FOLLOWPIC& pic,
                         const NEXTCHOICE& choice);
