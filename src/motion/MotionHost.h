// What the character's motion (Motion.h) needs from whatever shows it: the
// player's window, or the skin tool's model of one. The motion decides where
// the character goes, which picture, frame and facing show and why; the host
// puts that on screen (or on its model desk) and tells the motion what it
// sees outside: the cursor, and the ground when the motion asks for it.
#pragma once

#include <windows.h>

struct CLIMBWALL;

// A switch's own place: the picture's configured position, or where the
// character stands.
const bool USE_POSITION = true;
const bool KEEP_POSITION = false;

// A host told of every change of the desk reads the ground this often
// besides, in case it missed one.
const DWORD GROUND_SAFETY_MS = 3000;

// Why the motion shows another picture.
enum class MotionCause : BYTE
{
    HandOver, // a repeat count used up: the entry's next or a Next choice
    Desktop,  // a fall, a landing, a chase, a climb or hang
    Restore,  // a stopped fall, climb or chase gives back the picture from before
    Command,  // the menu's walk or picture command
};

class IMotionHost
{
public:
    // The character's top-left corner goes to pt; the host moves what shows
    // it and stores the place back into the motion's ptPos.
    virtual void PlaceAt(POINT pt) = 0;
    // Picture nIndex takes over (CCharacterMotion::Switch), with its own
    // size, at its own position with USE_POSITION, else at the motion's
    // ptPos.
    virtual void SwitchTo(LONG nIndex, bool bUsePosition, MotionCause cause) = 0;
    // The shown picture goes on with frame dwFrame.
    virtual void ShowFrame(DWORD dwFrame) = 0;
    // The shown picture turns round (mirrored left to right) or back.
    virtual void ShowFacing(bool bMirrored) = 0;
    // Where the cursor is; false when it cannot be told.
    virtual bool ReadCursor(POINT& pt) = 0;
    // After each look at the cursor: ptBefore is where the last look found
    // it, ptCentre the character's centre.
    virtual void CursorLooked(POINT ptBefore, POINT ptCentre) = 0;
    // The whole desk is read into the motion's ground now (after a drop:
    // nothing was read while the character was carried).
    virtual void ReadGroundNow() = 0;

    // What a watcher of the motion (the skin tool's test run) is told as it
    // happens; the player leaves them empty. A Next line drew choice
    // dwChoice (bAtWall: the draw of a walker at a wall); a walker at
    // ptFrom met a wall it may climb, before it drew; a fall began; a climb
    // or hang ended by the character's own doing (on top of the wall, let
    // go by a Next choice or at the far side of a hang).
    virtual void Drew(LONG, DWORD, bool) {}
    virtual void MetWall(const CLIMBWALL&, POINT) {}
    virtual void Fell() {}
    virtual void LeftWall() {}

protected:
    ~IMotionHost() = default;
};
