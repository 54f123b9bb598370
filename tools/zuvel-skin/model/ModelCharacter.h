// A character played without a window, for the test run: the player's own
// motion (CCharacterMotion, src/motion) with this model as its host, over
// the model desk's windows, monitors and hand, with the same parsed
// configuration and the author's Scale at 96 DPI. What the host does around
// the motion's steps follows CCharacterWnd's names, so one can be read
// beside the other.
//
// Where it differs from the player: every tick runs both steps (the player
// sleeps over ticks that only count time, and a chaser that is not chasing
// looks for the cursor every 50 ms, here on every tick); the frame step runs
// before the movement step in a tick; the ground is read at once after a
// window change, as with the window events; the hand's press lands on the
// window's rectangle, not only on its outline; the menu offers only its walk
// command; nothing is hidden, frozen or put aside for a full-screen program.
#pragma once

#include "CharacterView.h"

#include "character/CharacterSkin.h"
#include "character/PicSlot.h"
#include "desktop/ClimbStep.h"
#include "motion/Motion.h"
#include "skin/PicConfig.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace zskin
{

class CModelDesktop;

// Which picture shows, how, and where: enough to say where its feet are.
struct SHOWNSTATE
{
    LONG nPic;
    DWORD dwFrame;
    bool bMirrored;
    POINT pt;
};

// Why the shown picture changed.
enum SWITCHCAUSE
{
    SWITCH_HAND_OVER, // a repeat count used up: the entry's next or a Next choice
    SWITCH_DESKTOP,   // a fall, a landing, a chase, a climb or hang
    SWITCH_DRAG,      // a drag began (a fall, climb or chase it stopped) or ended
    SWITCH_MENU,      // the walk command
    SWITCH_TURN,      // the same picture, mirrored or back
};

// What the test run is told as it happens.
struct MODELWATCH
{
    std::function<void(const SHOWNSTATE& before, const SHOWNSTATE& after, SWITCHCAUSE cause)>
        onSwitch;
    // A Next line drew a choice (at a wall, bAtWall: the climb's draw).
    std::function<void(LONG nFrom, DWORD dwChoice, bool bAtWall)> onChoice;
    // A walker at ptFrom met a wall it may climb, before it draws.
    std::function<void(const CLIMBWALL& wall, POINT ptFrom)> onWall;
    std::function<void()> onFall;
};

class CModelCharacter : private IMotionHost
{
public:
    CModelCharacter(const CHARACTERVIEW& view, CModelDesktop& desk, DWORD dwSeed, MODELWATCH watch);
    CModelCharacter(const CModelCharacter&) = delete;
    CModelCharacter& operator=(const CModelCharacter&) = delete;

    // One 10 ms tick: the hand, the frame timer, the movement timer.
    void Tick();
    // The walk item of the menu.
    void ToggleWalk();

    SHOWNSTATE Shown() const;
    LONG ShownIndex() const { return motion.nShown; }
    // The shown picture's size on the desk, at the character's scale.
    SIZE Size() const;
    // The author's Scale at 96 DPI: every place, size and step is in pixels
    // of it.
    LONG Scale() const { return motion.nScale; }
    bool IsFalling() const { return motion.bFalling != 0; }
    bool IsDragging() const { return motion.bDragging != 0; }
    // The walk command has it walking (or it started so).
    bool IsWalking() const { return motion.bMoving != 0; }
    MotionClimb Climb() const { return motion.climb; }
    // Climbs and hangs that ended by the character's own doing: on top of
    // the wall, or let go by a Next choice or at the far side of a hang.
    DWORD WaysDown() const { return dwWaysDown; }
    // The view's picture of a picture index (PIC_MAIN, PIC_DRAG, list index).
    const PICTUREVIEW* View(LONG nIndex) const;

private:
    PICSLOT* Slot(LONG nIndex) const { return skin.Slot(nIndex); }
    void ChooseFirstPicture();

    // The motion's host.
    void PlaceAt(POINT pt) override;
    void SwitchTo(LONG nIndex, bool bUsePosition, MotionCause cause) override;
    void ShowFrame(DWORD dwFrame) override;
    void ShowFacing(bool bMirrored) override;
    bool ReadCursor(POINT& pt) override;
    void CursorLooked(POINT, POINT) override {}
    void ReadGroundNow() override;
    void Drew(LONG nFrom, DWORD dwChoice, bool bAtWall) override;
    void MetWall(const CLIMBWALL& wall, POINT ptFrom) override;
    void Fell() override;
    void LeftWall() override { ++dwWaysDown; }

    // CharacterAnimation.cpp
    void CurrentPicture(bool bUsePosition);
    void Freeze() { motion.Freeze(); }
    void Resume(bool bApplyGeometry, bool bUsePosition);
    void ShowPicture(LONG nIndex, bool bUsePosition);
    bool FramesRun() const;
    bool MovesRun() const;
    void OnMoveStep();
    // CharacterDesktop.cpp: the ground is read at once after a change.
    bool OnDesktopStep();
    void RefreshGround();
    // CharacterMouse.cpp
    void OnLeftButtonDown();
    void OnLeftButtonUp();

    // The run is told of what shows: a switch the motion makes, with a turn
    // it makes at once (at a wall, under a top) folded into it, is told as
    // one when the step is over.
    void Tell(SWITCHCAUSE cause);
    void Flush();

    const CHARACTERVIEW& view;
    CModelDesktop& desk;
    MODELWATCH watch;
    // The view's pictures as the player holds them: one configuration and
    // slot each (no frames or shapes, only their count), main, drag, list.
    std::vector<std::unique_ptr<PICCONFIG>> configs; // in the order of view.pictures
    std::unique_ptr<PICSLOT[]> slots;                // list, then main, then drag
    CCharacterSkin skin;
    CCharacterMotion motion;
    BYTE bWasFrozen = 0;
    DWORD dwGroundAge = 0;
    DWORD dwChangesSeen = 0;
    DWORD dwWaysDown = 0;
    // What the run was last told shows, and a switch not yet told.
    SHOWNSTATE told = {PIC_NONE, 0, false, {0, 0}};
    bool bPending = false;
    SWITCHCAUSE pendingCause = SWITCH_DESKTOP;
};

} // namespace zskin
