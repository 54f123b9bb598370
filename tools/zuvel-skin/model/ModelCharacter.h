// A character played without a window, for the test run: the sequencing of
// the player's ticks (CCharacterWnd's OnFrameStep, OnMoveStep,
// OnDesktopStep, the climb, the drag and the walk command, in
// src/player) written again over the same pure steps the player uses —
// MOVESTEP, FALLSTEP, CHASESTEP, CLIMBWALL, GROUNDTABLE, MONITORTABLE,
// DRAGTRAIL, ShowsMirrored, ChoiceAt — and the same parsed configuration.
// The names follow the player's, so one can be read beside the other.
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

#include "character/PicSlot.h"
#include "desktop/ChaseStep.h"
#include "desktop/ClimbStep.h"
#include "desktop/DragTrail.h"
#include "desktop/FallStep.h"
#include "desktop/GroundTable.h"
#include "skin/PicConfig.h"
#include "util/RandomSource.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

struct MOVESTEP;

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
    SWITCH_DRAG,      // a drag began or ended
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

class CModelCharacter
{
public:
    CModelCharacter(const CHARACTERVIEW& view, CModelDesktop& desk, DWORD dwSeed, MODELWATCH watch);

    // One 10 ms tick: the hand, the frame timer, the movement timer.
    void Tick();
    // The walk item of the menu.
    void ToggleWalk();

    SHOWNSTATE Shown() const;
    LONG ShownIndex() const { return nShown; }
    SIZE Size() const;
    bool IsFalling() const { return bFalling != 0; }
    bool IsDragging() const { return bDragging != 0; }
    // The walk command has it walking (or it started so).
    bool IsWalking() const { return bMoving != 0; }
    BYTE Climb() const { return bClimb; }
    // Climbs and hangs that ended by the character's own doing: on top of
    // the wall, or let go by a Next choice or at the far side of a hang.
    DWORD WaysDown() const { return dwWaysDown; }
    // The view's picture of a picture index (PIC_MAIN, PIC_DRAG, list index).
    const PICTUREVIEW* View(LONG nIndex) const;

private:
    const PICCONFIG* Config(LONG nIndex) const;
    const PICCONFIG* Config() const { return Config(nShown); }
    DWORD FrameCount(LONG nIndex) const;
    void ChooseFirstPicture();
    void PlaceAt(POINT pt) { ptPos = pt; }

    // CharacterAnimation.cpp
    void CurrentPicture(bool bUsePosition);
    void Freeze();
    void Resume(bool bApplyGeometry, bool bUsePosition);
    void ShowPicture(LONG nIndex, bool bUsePosition);
    void OnFrameStep();
    void OnMoveStep();
    bool FramesRun() const;
    bool MovesRun() const;
    // CharacterBehaviour.cpp
    void HandOver(const PICCONFIG& config);
    void Face(double dx);
    // Face without telling the run: part of a switch told as one.
    void FaceUntold(double dx);
    // CharacterDesktop.cpp
    bool OnDesktopStep();
    bool GroundStale() const;
    void RefreshGround();
    bool FeetBeyondSides() const;
    LONG GroundUnderFeet() const;
    bool TakeGround(LONG nGround);
    void StartFall(double dVX, double dVY);
    void FallOneStep();
    void ShowKeepingFeet(LONG nIndex);
    POINT FeetKeptPlace(LONG nIndex) const;
    void ShowAt(LONG nIndex, POINT pt);
    void ChaseCursor();
    bool MeetsWall(POINT ptFrom, POINT ptTo) const;
    void TurnAtWall();
    void AimStep(MOVESTEP& step);
    void StopDesktopMotion();
    void AfterDrop();
    // CharacterClimb.cpp
    bool CanClimb() const;
    bool ClimbsAtWall(POINT ptFrom, POINT ptTo);
    void StartClimb(const CLIMBWALL& wall);
    void ClimbOneStep();
    void ReachTop(CLIMBEND end);
    void ClimbHandOver();
    void LetGoOfWall(LONG nAfter);
    void CheckWall();
    // CharacterMouse.cpp
    void OnLeftButtonDown();
    void DragMove();
    void OnLeftButtonUp();

    // A switch the run is told of: the state before it, then after.
    void Told(const SHOWNSTATE& before, SWITCHCAUSE cause);
    const NEXTCHOICE& Draw(const NEXTLINE& line, bool bAtWall);

    const CHARACTERVIEW& view;
    CModelDesktop& desk;
    MODELWATCH watch;
    std::vector<std::unique_ptr<PICCONFIG>> configs; // in the order of view.pictures
    std::vector<DWORD> frames;                       // each picture's current frame
    LONG nMainView = -1, nDragView = -1, nListView = 0;
    DWORD dwPicCount = 0;
    const MONITORTABLE& monitors;
    const DESKTOPCONFIG& desktop;
    const BEHAVIOURCONFIG& behave;

    POINT ptPos = {0, 0};
    POINT ptLastMouse = {0, 0};
    BYTE bDragging = 0;
    LONG nShown = PIC_NONE;
    bool bMirrored = false;
    LONG nSavedPic = PIC_NONE;
    BYTE bMoving = 0;
    BYTE bFrozen = 0;
    BYTE bWasFrozen = 0;
    double dAccX = 0.0, dAccY = 0.0;
    DWORD dwRepeatCount = 0, dwMoveElapsed = 0, dwFrameElapsed = 0;
    GROUNDTABLE ground;
    FALLSTEP fall;
    DRAGTRAIL trail;
    CHASESTEP chase;
    DWORD dwGroundAge = 0;
    DWORD dwChangesSeen = 0;
    LONG nHeadroom = 0;
    BYTE bFalling = 0;
    LONG nFallShown = PIC_NONE, nPicBeforeFall = PIC_NONE, nPicBeforeChase = PIC_NONE;
    POINT ptCursor = {0, 0};
    RANDOMSOURCE random;
    HWND hWndGround = nullptr;
    RECT rcGround = {0, 0, 0, 0};
    BYTE bRounding = 0;
    LONG nWalkDir = 1;
    BYTE bClimb = 0;
    CLIMBWALL climbWall;
    LONG nPicBeforeClimb = PIC_NONE, nWalkDirBeforeClimb = 1, nHangDir = 1;
    DWORD dwWaysDown = 0;
};

// What CCharacterWnd calls bClimb.
const BYTE MODEL_CLIMB_OFF = 0;
const BYTE MODEL_CLIMB_UP = 1;
const BYTE MODEL_CLIMB_HANGING = 2;

} // namespace zskin
