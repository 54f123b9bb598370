// The character's motion, apart from any window: which picture shows, its
// frame, facing and repeat count, where the character is, and everything a
// tick changes about that — the walk and its walls, the ground it stands
// on, a fall or throw, a climb and hang, the chase, a drag, the hand-overs
// of a character that lives on its own. Its steps run over the pure
// arithmetic of src/desktop (MOVESTEP, FALLSTEP, CHASESTEP, CLIMBWALL,
// GROUNDTABLE) and the parsed configuration of src/character; what it needs
// from outside comes through its host (MotionHost.h): the player's window,
// or the skin tool's test run.
//
// The timers and their sleep, the hooks and polls that tell of a changed
// desk or a moved cursor, the regions and painting are the host's.
#pragma once

#include "HandOverGraph.h"
#include "MotionHost.h"

#include "character/BehaviourConfig.h"
#include "character/CharacterSkin.h"
#include "character/DesktopConfig.h"
#include "desktop/ChaseStep.h"
#include "desktop/ClimbStep.h"
#include "desktop/DragTrail.h"
#include "desktop/FallStep.h"
#include "desktop/GroundTable.h"
#include "desktop/MonitorTable.h"
#include "util/RandomSource.h"

#include <windows.h>

struct MOVESTEP;
struct PICCONFIG;
class CStrBuf;

// One tick of either timer stands for this many milliseconds.
const UINT ANIMATION_TICK_MS = 10;
// GroundUnderFeet besides a segment of the ground table.
const LONG NO_GROUND = -1;
const LONG ON_ITS_WAY = -2;

// What a climbing character does.
enum class MotionClimb : BYTE
{
    Off,
    Up,
    Hanging,
};

class CCharacterMotion
{
public:
    // Picture indices name slots of skin; movement keeps to monitors once
    // they are read, before that to nScreenW by nScreenH.
    CCharacterMotion(const CCharacterSkin& skin, const MONITORTABLE& monitors, IMotionHost& host);
    CCharacterMotion(const CCharacterMotion&) = delete;
    CCharacterMotion& operator=(const CCharacterMotion&) = delete;

    // The shown picture's configuration; null for none.
    const PICCONFIG* Config() const;
    // Another picture is on show from now: Select as it is, Switch as a
    // hand-over makes it (a picture that turned at a wall walks its own way
    // again).
    void Select(LONG nIndex) { nShown = nIndex; }
    void Switch(LONG nIndex);

    // The configuration's keys for the desktop and for living on its own;
    // dwSeed starts the random source.
    void LoadDesktopConfig(const CStrBuf& text);
    void LoadBehaviourConfig(const CStrBuf& text, DWORD dwSeed);
    // The tallest picture, measured again after the desktop keys were taken.
    void MeasureHeadroom();
    // The picture the character starts with: a Start picture of the
    // author's, walking when it moves; else the main picture, or without
    // one list picture 0, walking.
    void ChooseFirstPicture();
    bool StartOnItsOwn();

    // Both timers' counts and flags, as a freeze, a resume and a start
    // leave them.
    void Freeze();
    void Resume();
    void Start();

    // One 10 ms tick toward the next frame.
    void FrameTick();
    // The movement tick's desktop part (the ground already read when it was
    // due), true when it took the whole tick; bMayChase is false while the
    // character is hidden. Then the walk's part.
    bool DesktopStep(bool bMayChase);
    void WalkStep();
    // The ground was read again into ground: it is built, a climber's wall
    // checked, and a ridden window followed.
    void AfterGroundRead();

    // The shown list picture's repeat count is used up: the next one shows,
    // chosen when the picture has a Next line, else as its entry says.
    void HandOver(const PICCONFIG& config);
    // The shown picture goes dx (right positive): it shows mirrored when
    // that is away from the way its art faces.
    void Face(double dx);

    // A drag with the left button, points on the screen: Grab as the button
    // goes down, Carry on every move, Drop as it comes up (true for a press
    // and release without any movement; the drag then ends with the host's
    // release of the mouse).
    void Grab(POINT ptScreen);
    void Carry(POINT ptScreen);
    bool Drop(POINT ptScreen);
    // A drag begins: a fall, climb or chase ends. A drop in mid-air throws.
    void StopDesktopMotion();
    void AfterDrop();

    // The menu's commands: the walk turns on or off, a picture is chosen.
    void ToggleWalk();
    void ChoosePicture(LONG nIndex);
    // After a menu command: a climb or hang ends with a fall.
    void EndClimbByCommand();

    // Every picture is held at nNew from now (DpiScale.h); false when that
    // is the scale already. FeetAfterRescale is where the character goes
    // with its feet in place, once its picture was sizeOld: a fall goes on
    // from there.
    bool Rescale(LONG nNew);
    POINT FeetAfterRescale(SIZE sizeOld);

    // What the feet stand on: a segment of the ground table, ON_ITS_WAY for
    // a walker the wrap takes round a side, or NO_GROUND. TakeGround notes
    // the window stood on, for the ride; false when there is no ground.
    LONG GroundUnderFeet() const;
    bool TakeGround(LONG nGround);
    bool FeetBeyondSides() const;
    void StartFall(double dVX, double dVY);
    // Where the character goes when picture nIndex takes over with the feet
    // kept; the current place when either picture is missing or both are
    // the same size.
    POINT FeetKeptPlace(LONG nIndex) const;
    // What may follow a picture (HandOverGraph.h), by this character's keys.
    FOLLOWRULES Rules() const;
    // A climber may climb: a floor and a climbing picture.
    bool CanClimb() const;

    // State. The host and its tests read it; the steps above write it.
    POINT ptPos = {0, 0};
    // Until the monitors are read, the screen's size.
    LONG nScreenW = 0;
    LONG nScreenH = 0;
    LONG nShown = PIC_NONE;
    LONG nScale = 1;
    BYTE bMirrored = 0;
    BYTE bFrameAnim = 0;
    BYTE bMoveAnim = 0;
    BYTE bMoving = 0;
    BYTE bFrozen = 0;
    double dAccX = 0.0;
    double dAccY = 0.0;
    DWORD dwRepeatCount = 0;
    DWORD dwMoveElapsed = 0;
    DWORD dwFrameElapsed = 0;
    // The drag: the mouse where last seen, whether it moved, the picture
    // from before the drag picture.
    POINT ptLastMouse = {0, 0};
    BYTE bDragMoved = 0;
    BYTE bDragging = 0;
    LONG nSavedPic = PIC_NONE;
    // The desktop: off (desktop.IsOn() false) for a character without its
    // keys, which then walks exactly as without any of this.
    DESKTOPCONFIG desktop;
    GROUNDTABLE ground;
    FALLSTEP fall;
    DRAGTRAIL trail;
    CHASESTEP chase;
    // The tallest picture: no window edge is ground where it would stand
    // above the top of the work area.
    LONG nHeadroom = 0;
    BYTE bFalling = 0;
    // The picture shown during the fall, and the one it took over from.
    LONG nFallShown = PIC_NONE;
    LONG nPicBeforeFall = PIC_NONE;
    LONG nPicBeforeChase = PIC_NONE;
    POINT ptCursor = {0, 0};
    BEHAVIOURCONFIG behave;
    RANDOMSOURCE random;
    // The window stood on and where it was; null on a work area's bottom.
    HWND hWndGround = nullptr;
    RECT rcGround = {0, 0, 0, 0};
    // The last walk took the feet beyond a side: the wrap brings it round.
    BYTE bRounding = 0;
    // 1, or -1 after the walk turned at a wall, until another picture shows.
    LONG nWalkDir = 1;
    // Climbing: the wall, the walk it left (and its direction) and the way a
    // hang goes.
    MotionClimb climb = MotionClimb::Off;
    CLIMBWALL climbWall;
    LONG nPicBeforeClimb = PIC_NONE;
    LONG nWalkDirBeforeClimb = 1;
    LONG nHangDir = 1;
    // Where the feet were when the ground under them was last looked at.
    POINT ptFeetChecked = {0, 0};

private:
    // The walk of a picture on the ground or after the cursor.
    void AimStep(MOVESTEP& step);
    // A walk on the ground from ptFrom to ptTo meets the side of a shorter
    // monitor; the walker then turns round.
    bool MeetsWall(POINT ptFrom, POINT ptTo) const;
    void TurnAtWall();
    void FallOneStep();
    void ChaseCursor();
    // A picture change the desktop makes: the feet stay where they were.
    void ShowKeepingFeet(LONG nIndex, MotionCause cause);
    // Shows picture nIndex at pt in one move, so its new size is never seen
    // at the old place.
    void ShowAt(LONG nIndex, POINT pt, MotionCause cause);
    // The walk from ptFrom to ptTo met a wall: the climb has started, or the
    // walker turned round.
    bool ClimbsAtWall(POINT ptFrom, POINT ptTo);
    void StartClimb(const CLIMBWALL& wall);
    void ClimbOneStep();
    void ReachTop(CLIMBEND end);
    // The climbing or hanging picture's repeat count is used up: its Next
    // line chooses between going on and letting go.
    void ClimbHandOver();
    // The climber falls; nAfter shows once it lands.
    void LetGoOfWall(LONG nAfter);
    // The ground was read again: a climber whose wall moved or closed falls.
    void CheckWall();
    // A stopped motion gives back the picture from before it.
    void Restore(LONG nIndex);
    // One draw of a Next line, told to the host.
    const NEXTCHOICE& Draw(const NEXTLINE& line, bool bAtWall);

    const CCharacterSkin& skin;
    const MONITORTABLE& monitors;
    IMotionHost& host;
};
