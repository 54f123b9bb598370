// The desktop a test run plays a character on, held in memory: two monitors
// of different sizes side by side (so there are dark places and a wall at
// the shorter one's side), a few windows that now and then move, close and
// open again, and a hand on the mouse that wanders, comes near the
// character, drags it and lets it go, sometimes with a throw. Everything is
// drawn from one seeded random source: the same seed is the same desktop.
#pragma once

#include "desktop/MonitorTable.h"
#include "util/RandomSource.h"

#include <windows.h>

#include <vector>

struct GROUNDTABLE;

namespace zskin
{

// What the hand did on one tick.
enum HANDACT
{
    HAND_NONE = 0,
    HAND_PRESS,   // the left button went down on the character
    HAND_MOVE,    // it is carried
    HAND_RELEASE, // let go
};

struct MODELWINDOW
{
    RECT rc;
    bool bOpen;
};

class CModelDesktop
{
public:
    explicit CModelDesktop(DWORD dwSeed);

    const MONITORTABLE& Monitors() const { return monitors; }
    // The open windows, top of the z-order first, as the player reads them.
    void ReadGround(GROUNDTABLE& ground) const;
    // Counts every change of the windows, as the player's window events do.
    DWORD Changes() const { return dwChanges; }
    POINT Cursor() const { return ptCursor; }

    // One 10 ms tick; rcCharacter is the character's window, which the hand
    // aims for when it means to drag it.
    HANDACT Tick(const RECT& rcCharacter);

private:
    enum HANDSTATE
    {
        WANDERING,
        GOING_TO_DRAG,
        DRAGGING,
    };

    void ChangeAWindow();
    void MoveToward(POINT ptTo, double dSpeed);
    POINT RandomPoint();
    DWORD Between(DWORD dwLow, DWORD dwHigh) { return dwLow + random.Below(dwHigh - dwLow + 1); }

    RANDOMSOURCE random;
    MONITORTABLE monitors;
    std::vector<MODELWINDOW> windows;
    DWORD dwChanges = 0;
    DWORD dwNextWindowChange;

    HANDSTATE hand = WANDERING;
    POINT ptCursor;
    double dCursorX, dCursorY;
    POINT ptTarget;
    double dSpeed;
    DWORD dwNextDrag;  // ticks until the hand goes for the character
    DWORD dwNextVisit; // ticks until it wanders near the character
    DWORD dwDragLeft;  // ticks of carrying left
    DWORD dwGoingLeft; // ticks it tries to reach the character
};

} // namespace zskin
