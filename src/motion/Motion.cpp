// The character's motion: the frame tick, the movement tick (the desktop's
// part, then the walk), the climb, the fall and the chase, the drag, the
// hand-overs and the menu's walk and picture commands. The ground, falls,
// throws and the chase run only when the configuration asks for them
// (DesktopConfig.h); climbing needs a floor and a climbing picture
// (BehaviourConfig.h). Without those keys every picture walks and hands over
// as its entry says.
#include "Motion.h"

#include "desktop/DpiScale.h"
#include "desktop/Facing.h"
#include "desktop/MoveStep.h"
#include "skin/PicConfig.h"
#include "util/StrBuf.h"

namespace
{

SIZE SizeOf(const PICCONFIG& config)
{
    return SIZE{config.dwWidth, config.dwHeight};
}

POINT CentreOf(POINT pt, const PICCONFIG& config)
{
    return POINT{pt.x + config.dwWidth / 2, pt.y + config.dwHeight / 2};
}

bool Lists(const NEXTLINE& line, LONG nPic)
{
    for (DWORD i = 0; i < line.dwCount; ++i)
        if (line.choices[i].nPic == nPic)
            return true;
    return false;
}

// One tick toward a step every dwInterval ms: true when the step is due,
// what the tick brought beyond it kept toward the next.
bool TickDue(DWORD& dwElapsed, DWORD dwInterval)
{
    dwElapsed += ANIMATION_TICK_MS;
    if (dwElapsed < dwInterval)
        return false;
    dwElapsed -= dwInterval;
    return true;
}

LONG Tallest(const PICSLOT* pSlot, LONG nTallest)
{
    return pSlot && pSlot->pConfig && pSlot->pConfig->dwHeight > nTallest
               ? pSlot->pConfig->dwHeight
               : nTallest;
}

} // namespace

CCharacterMotion::CCharacterMotion(const CCharacterSkin& skin, const MONITORTABLE& monitors,
                                   IMotionHost& host)
    : skin(skin), monitors(monitors), host(host)
{
}

const PICCONFIG* CCharacterMotion::Config() const
{
    const PICSLOT* pSlot = nShown == PIC_NONE ? nullptr : skin.Slot(nShown);
    return pSlot ? pSlot->pConfig : nullptr;
}

void CCharacterMotion::Switch(LONG nIndex)
{
    if (nIndex != nShown)
        nWalkDir = 1;
    nShown = nIndex;
}

void CCharacterMotion::LoadDesktopConfig(const CStrBuf& text)
{
    ParseDesktopConfig(text, skin.pPics, skin.dwPicCount, desktop);
    MeasureHeadroom();
}

void CCharacterMotion::MeasureHeadroom()
{
    nHeadroom = Tallest(skin.pPicMain, Tallest(skin.pPicDrag, 0));
    for (DWORD i = 0; i < skin.dwPicCount; ++i)
        nHeadroom = Tallest(&skin.pPics[i], nHeadroom);
}

void CCharacterMotion::LoadBehaviourConfig(const CStrBuf& text, DWORD dwSeed)
{
    ParseBehaviourConfig(text, skin.pPics, skin.dwPicCount, behave);
    random = RANDOMSOURCE(dwSeed);
}

void CCharacterMotion::ChooseFirstPicture()
{
    if (StartOnItsOwn())
        return;
    if ((!bMoving || skin.dwPicCount == 0) && skin.pPicMain)
        Select(PIC_MAIN);
    else
    {
        Select(0);
        if (!skin.pPicMain)
            bMoving = 1;
    }
    if (!skin.pPicMain && (skin.pPics[nShown].pConfig->nX == -1 || skin.pPics[nShown].pConfig->nY == -1))
        host.PlaceAt(POINT{0, 0});
}

bool CCharacterMotion::StartOnItsOwn()
{
    if (behave.nStartPic < 0 || static_cast<DWORD>(behave.nStartPic) >= skin.dwPicCount)
        return false;
    Select(behave.nStartPic);
    const PICCONFIG* pConfig = Config();
    bMoving = pConfig->dwMoveInterval && (pConfig->dStepX != 0.0 || pConfig->dStepY != 0.0);
    // Without a place of its own it starts where the main picture would.
    if (pConfig->nX < 0 || pConfig->nY < 0)
    {
        const PICCONFIG* pMain = skin.pPicMain ? skin.pPicMain->pConfig : nullptr;
        host.PlaceAt(pMain && pMain->nX >= 0 && pMain->nY >= 0 ? POINT{pMain->nX, pMain->nY}
                                                                : POINT{0, 0});
    }
    return true;
}

void CCharacterMotion::Freeze()
{
    bMoveAnim = 0;
    bFrameAnim = 0;
    bFrozen = 1;
    dwMoveElapsed = 0;
    dwFrameElapsed = 0;
}

void CCharacterMotion::Resume()
{
    const PICCONFIG* pConfig = Config();
    if (pConfig && pConfig->dwFrameDelay && !bFrameAnim)
        bFrameAnim = 1;
    if (pConfig && bMoving && pConfig->dwMoveInterval && !bMoveAnim)
        bMoveAnim = 1;
    bFrozen = 0;
}

void CCharacterMotion::Start()
{
    bFrameAnim = 1;
    bMoveAnim = 1;
    bFrozen = 0;
}

void CCharacterMotion::FrameTick()
{
    const PICSLOT* pSlot = nShown == PIC_NONE ? nullptr : skin.Slot(nShown);
    const PICCONFIG* pConfig = pSlot ? pSlot->pConfig : nullptr;
    if (!pConfig || pConfig->dwFrameDelay == 0 || !TickDue(dwFrameElapsed, pConfig->dwFrameDelay))
        return;

    if (nShown >= 0 && pConfig->dwRepeat != 0 && ++dwRepeatCount > pConfig->dwRepeat)
    {
        // A new picture with a position of its own jumps there.
        HandOver(*pConfig);
        dwRepeatCount = 0;
        return;
    }
    const DWORD dwNext = pSlot->dwCurFrame + 1;
    host.ShowFrame(dwNext >= pSlot->dwFrameCount ? 0 : dwNext);
}

bool CCharacterMotion::DesktopStep(bool bMayChase)
{
    // A carried character is where the mouse puts it.
    if (bDragging)
        return false;
    if (desktop.bFloor)
    {
        if (bFalling)
        {
            FallOneStep();
            return true;
        }
        if (climb != MotionClimb::Off)
        {
            ClimbOneStep();
            return true;
        }
        if (!TakeGround(GroundUnderFeet()))
        {
            StartFall(0.0, 0.0);
            return true;
        }
        ptFeetChecked = ptPos;
    }
    if (desktop.nChasePic >= 0 && bMayChase)
        ChaseCursor();
    return false;
}

void CCharacterMotion::WalkStep()
{
    // A chaser runs whether the character walks or stands.
    if (!bMoving && chase.state != CHASE_RUNNING)
        return;
    const PICCONFIG* pConfig = Config();
    if (!pConfig || pConfig->dwMoveInterval == 0 || !TickDue(dwMoveElapsed, pConfig->dwMoveInterval))
        return;

    // Until the monitors are read, the screen of nScreenW by nScreenH.
    MOVESTEP step = monitors.dwCount ? MOVESTEP(*pConfig, monitors)
                                     : MOVESTEP(*pConfig, nScreenW, nScreenH);
    if (desktop.IsOn() || nWalkDir != 1)
        AimStep(step);
    Face(step.dStepX);
    if (!step.Begin(dAccX, dAccY))
        return;
    // The pixels of one step are walked here, and the character goes once
    // to where they end: the moves in between would never be seen.
    POINT ptAt = ptPos;
    for (POINT pt = ptAt; step.Next(pt); ptAt = pt)
    {
        // A wall the walker may climb: it climbs from where it stands, or
        // turns round.
        if (ClimbsAtWall(ptAt, pt))
        {
            if (climb != MotionClimb::Off)
                return;
            break;
        }
        // The side of a shorter monitor is a wall: the walker turns round.
        if (MeetsWall(ptAt, pt))
        {
            TurnAtWall();
            break;
        }
    }
    if (ptAt.x != ptPos.x || ptAt.y != ptPos.y)
        host.PlaceAt(ptAt);
    if (desktop.bFloor)
        bRounding = FeetBeyondSides() ? 1 : 0;
    // Walked off the end of its ground: the fall starts at the next tick.
}

void CCharacterMotion::AfterGroundRead()
{
    ground.Build(monitors, nHeadroom);
    CheckWall();
    // The window stood on moved: the character keeps its place on it, as
    // far as the work area it stands in; there it steps off and falls.
    const PICCONFIG* pConfig = Config();
    const SIZE size = pConfig ? SizeOf(*pConfig) : SIZE{0, 0};
    POINT pt = ptPos;
    if (!bFalling && ground.Ride(hWndGround, rcGround, pt))
    {
        RECT rcWork;
        const LONG xFeet = pt.x + size.cx / 2;
        if (ground.WorkAreaAt(ptPos.x + size.cx / 2, rcWork) &&
            (xFeet < rcWork.left || xFeet >= rcWork.right))
            pt.x = xFeet < rcWork.left ? rcWork.left : rcWork.right - size.cx;
        bRounding = 0;
        host.PlaceAt(pt);
    }
}

void CCharacterMotion::HandOver(const PICCONFIG& config)
{
    if (climb != MotionClimb::Off)
        return ClimbHandOver();
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (!pLine)
    {
        host.SwitchTo(NextListPicture(nShown, config.nNext, skin.dwPicCount), USE_POSITION,
                      MotionCause::HandOver);
        return;
    }
    const NEXTCHOICE& choice = Draw(*pLine, false);
    // A climber climbs only at a wall, and hangs only where a climb ends:
    // chosen elsewhere, the walk goes on.
    if (Rules().OnWall(choice.nPic))
        return;
    host.SwitchTo(choice.nPic, USE_POSITION, MotionCause::HandOver);
    nWalkDir = choice.bTurned ? -1 : 1;
    dAccX = 0.0;
}

void CCharacterMotion::Face(double dx)
{
    const bool bMirror = ShowsMirrored(behave.facing, dx, bMirrored != 0);
    if (bMirror == (bMirrored != 0))
        return;
    bMirrored = bMirror ? 1 : 0;
    host.ShowFacing(bMirror);
}

void CCharacterMotion::Grab(POINT ptScreen)
{
    ptLastMouse = ptScreen;
    bDragging = 1;
    bDragMoved = 0;
}

void CCharacterMotion::Carry(POINT pt)
{
    host.PlaceAt(POINT{ptPos.x + pt.x - ptLastMouse.x, ptPos.y + pt.y - ptLastMouse.y});
    // Carried sideways it faces the way it is carried.
    Face(pt.x - ptLastMouse.x);
    if (pt.x != ptLastMouse.x || pt.y != ptLastMouse.y)
        bDragMoved = 1;
    ptLastMouse = pt;
}

bool CCharacterMotion::Drop(POINT pt)
{
    ptPos.x += pt.x - ptLastMouse.x;
    ptPos.y += pt.y - ptLastMouse.y;
    const bool bClick = pt.x == ptLastMouse.x && pt.y == ptLastMouse.y && !bDragMoved;
    if (!bClick)
        bDragMoved = 0;
    return bClick;
}

const NEXTCHOICE& CCharacterMotion::Draw(const NEXTLINE& line, bool bAtWall)
{
    const NEXTCHOICE& choice = ChoiceAt(line, random.Below(line.dwTotal));
    host.Drew(line.nFrom, static_cast<DWORD>(&choice - line.choices), bAtWall);
    return choice;
}

void CCharacterMotion::Restore(LONG nIndex)
{
    if (!bFrozen && nIndex != nShown && nIndex != PIC_NONE)
        host.SwitchTo(nIndex, KEEP_POSITION, MotionCause::Restore);
}

void CCharacterMotion::StopDesktopMotion()
{
    trail.Clear();
    hWndGround = nullptr;
    bRounding = 0;
    if (climb != MotionClimb::Off)
    {
        climb = MotionClimb::Off;
        Restore(nPicBeforeClimb);
    }
    if (bFalling)
    {
        bFalling = 0;
        if (nShown == nFallShown)
            Restore(nPicBeforeFall);
    }
    if (chase.state != CHASE_OFF)
    {
        chase.state = CHASE_OFF;
        Restore(nPicBeforeChase);
    }
}

void CCharacterMotion::AfterDrop()
{
    // The desk was not read while the character was carried.
    host.ReadGroundNow();
    if (TakeGround(GroundUnderFeet()))
        return;
    double dVX, dVY;
    trail.Velocity(ptPos, dVX, dVY);
    StartFall(dVX, dVY);
}

// Walking always starts with list picture 0; stopping shows the main picture
// where the character stands.
void CCharacterMotion::ToggleWalk()
{
    bMoving = bMoving ? 0 : 1;
    if (bMoving && skin.dwPicCount)
        host.SwitchTo(0, KEEP_POSITION, MotionCause::Command);
    else if (!bMoving && skin.pPicMain)
        host.SwitchTo(PIC_MAIN, KEEP_POSITION, MotionCause::Command);
    else
        host.SwitchTo(nShown, KEEP_POSITION, MotionCause::Command);
    EndClimbByCommand();
}

// A picture item may name a picture the character does not have. A picture
// chosen from the menu plays its whole repeat count, not what the one before
// it left over, and the character keeps its place.
void CCharacterMotion::ChoosePicture(LONG nIndex)
{
    if (!skin.Slot(nIndex))
        return;
    dwRepeatCount = 0;
    host.SwitchTo(nIndex, KEEP_POSITION, MotionCause::Command);
    EndClimbByCommand();
}

void CCharacterMotion::EndClimbByCommand()
{
    if (climb != MotionClimb::Off)
        LetGoOfWall(nShown);
}

bool CCharacterMotion::Rescale(LONG nNew)
{
    const LONG nOld = nScale;
    if (nNew == nOld || nNew < 1)
        return false;
    if (skin.pPicMain)
        RescalePicture(*skin.pPicMain->pConfig, nOld, nNew);
    if (skin.pPicDrag)
        RescalePicture(*skin.pPicDrag->pConfig, nOld, nNew);
    for (DWORD i = 0; i < skin.dwPicCount; ++i)
        if (skin.pPics[i].pConfig)
            RescalePicture(*skin.pPics[i].pConfig, nOld, nNew);
    nScale = nNew;
    nHeadroom = nHeadroom * nNew / nOld;
    fall.dVX = fall.dVX * nNew / nOld;
    fall.dVY = fall.dVY * nNew / nOld;
    return true;
}

POINT CCharacterMotion::FeetAfterRescale(SIZE sizeOld)
{
    const PICCONFIG* pConfig = Config();
    if (!pConfig)
        return ptPos;
    const SIZE sizeNew = SizeOf(*pConfig);
    const POINT pt = PlaceKeepingFeet(ptPos, sizeOld, sizeNew);
    fall.dX = pt.x;
    fall.dY = pt.y;
    fall.size = sizeNew;
    return pt;
}

bool CCharacterMotion::FeetBeyondSides() const
{
    const PICCONFIG* pConfig = Config();
    if (!pConfig || !monitors.dwCount)
        return false;
    const LONG xFeet = ptPos.x + pConfig->dwWidth / 2;
    return xFeet < monitors.rcVirtual.left || xFeet >= monitors.rcVirtual.right;
}

LONG CCharacterMotion::GroundUnderFeet() const
{
    const PICCONFIG* pConfig = Config();
    if (!pConfig)
        return ON_ITS_WAY;
    // Beyond the desktop's sides there is no ground. Only a walker that the
    // wrap takes round a side keeps its height until it is back.
    if (FeetBeyondSides())
        return bRounding ? ON_ITS_WAY : NO_GROUND;
    return ground.SegmentAt(POINT{ptPos.x + pConfig->dwWidth / 2, ptPos.y + pConfig->dwHeight});
}

bool CCharacterMotion::TakeGround(LONG nGround)
{
    if (nGround == NO_GROUND)
        return false;
    if (nGround != ON_ITS_WAY)
        hWndGround = ground.WindowOf(nGround, rcGround);
    return true;
}

void CCharacterMotion::StartFall(double dVX, double dVY)
{
    // A chaser that loses its ground stops chasing; after the fall the
    // picture from before the chase goes on. A fall that starts while the
    // fall picture still shows (it was caught in mid-air while frozen) goes
    // back to the picture from before the first one.
    if (chase.state != CHASE_OFF)
    {
        chase.state = CHASE_OFF;
        nPicBeforeFall = nPicBeforeChase;
    }
    else if (!(desktop.nFallPic >= 0 && nShown == desktop.nFallPic))
        nPicBeforeFall = nShown;
    bFalling = 1;
    hWndGround = nullptr;
    if (desktop.nFallPic >= 0 && nShown != desktop.nFallPic)
        ShowKeepingFeet(desktop.nFallPic, MotionCause::Desktop);
    nFallShown = nShown;
    const PICCONFIG* pConfig = Config();
    fall.Start(ptPos, pConfig ? SizeOf(*pConfig) : SIZE{0, 0}, dVX, dVY);
    host.Fell();
}

void CCharacterMotion::FallOneStep()
{
    const LONG nLeft = monitors.dwCount ? monitors.rcVirtual.left : 0;
    const LONG nRight = monitors.dwCount ? monitors.rcVirtual.right : nScreenW;
    POINT pt = ptPos;
    const bool bLanded = fall.Step(ground, nLeft, nRight, desktop.dGravity * nScale,
                                   desktop.dTopFallSpeed * nScale, pt);
    Face(fall.dVX);
    host.PlaceAt(pt);
    if (!bLanded)
        return;
    bFalling = 0;
    // Unless something else was chosen meanwhile (the menu), the picture
    // from before the fall goes on.
    if (nShown == nFallShown && nPicBeforeFall != nShown && nPicBeforeFall != PIC_NONE)
        ShowKeepingFeet(nPicBeforeFall, MotionCause::Desktop);
    TakeGround(GroundUnderFeet());
}

void CCharacterMotion::ShowKeepingFeet(LONG nIndex, MotionCause cause)
{
    ShowAt(nIndex, FeetKeptPlace(nIndex), cause);
}

POINT CCharacterMotion::FeetKeptPlace(LONG nIndex) const
{
    const PICCONFIG* pOld = Config();
    const PICSLOT* pNext = skin.Slot(nIndex);
    const PICCONFIG* pNew = pNext ? pNext->pConfig : nullptr;
    if (!pOld || !pNew || (pOld->dwWidth == pNew->dwWidth && pOld->dwHeight == pNew->dwHeight))
        return ptPos;
    const POINT ptFeet = {ptPos.x + pOld->dwWidth / 2, ptPos.y + pOld->dwHeight};
    return POINT{ptFeet.x - pNew->dwWidth / 2, ptFeet.y - pNew->dwHeight};
}

void CCharacterMotion::ShowAt(LONG nIndex, POINT pt, MotionCause cause)
{
    // The move that applies the new picture's size takes the place too.
    ptPos = pt;
    host.SwitchTo(nIndex, KEEP_POSITION, cause);
}

void CCharacterMotion::ChaseCursor()
{
    // The picture was changed by something else (the menu): the chase is over.
    const LONG nCaughtPic = skin.pPicMain ? PIC_MAIN : nPicBeforeChase;
    if ((chase.state == CHASE_RUNNING && nShown != desktop.nChasePic) ||
        (chase.state == CHASE_CAUGHT && nShown != nCaughtPic))
        chase.state = CHASE_OFF;
    const POINT ptBefore = ptCursor;
    if (!host.ReadCursor(ptCursor))
        return;
    const PICCONFIG* pConfig = Config();
    if (!pConfig)
        return;
    const bool bWasOff = chase.state == CHASE_OFF;
    const POINT ptCentre = CentreOf(ptPos, *pConfig);
    host.CursorLooked(ptBefore, ptCentre);
    const CHASEMOVE move = chase.Next(ptCentre, ptCursor, desktop.nChaseRadius * nScale,
                                      pConfig->dwWidth / 2, desktop.bFloor != 0);
    if (move == CHASE_STAY)
        return;
    if (bWasOff)
        nPicBeforeChase = nShown;
    const LONG nShow = move == CHASE_START   ? desktop.nChasePic
                       : move == CHASE_CATCH ? (skin.pPicMain ? PIC_MAIN : nPicBeforeChase)
                                             : nPicBeforeChase;
    if (nShow != nShown && nShow != PIC_NONE)
        ShowKeepingFeet(nShow, MotionCause::Desktop);
}

bool CCharacterMotion::MeetsWall(POINT ptFrom, POINT ptTo) const
{
    const PICCONFIG* pConfig = Config();
    if (!desktop.bFloor || bFalling || !pConfig || ptFrom.x == ptTo.x)
        return false;
    const LONG nHalf = pConfig->dwWidth / 2;
    return ground.MeetsWall(ptFrom.x + nHalf, ptTo.x + nHalf, ptFrom.y + pConfig->dwHeight);
}

void CCharacterMotion::TurnAtWall()
{
    dAccX = 0.0;
    // A chaser waits at the wall for the cursor to come back.
    if (chase.state != CHASE_RUNNING)
        nWalkDir = -nWalkDir;
}

void CCharacterMotion::AimStep(MOVESTEP& step)
{
    step.dStepX *= nWalkDir;
    if (chase.state == CHASE_RUNNING)
    {
        const PICCONFIG* pConfig = Config();
        CHASESTEP::Aim(CentreOf(ptPos, *pConfig), ptCursor, static_cast<double>(pConfig->dwStepLen),
                       desktop.bFloor != 0, step.dStepX, step.dStepY);
    }
    // On the ground only the horizontal part of a walk applies.
    if (desktop.bFloor)
        step.dStepY = 0.0;
}

// Climbing, for a character with a floor and a climbing picture: the sides
// of the work areas and the sides of windows standing on its ground are
// walls. A walker whose Next line lists the climbing picture draws at a
// wall whether it climbs (else it turns round as before); the climb goes up
// at the climbing picture's own step, its hands' side on the wall, and ends
// on the window's top (the walk from before goes on, the same way) or under
// a work area's top, where it hangs along the top at the hanging picture's
// step, or falls without one. The climbing and hanging pictures' Next lines
// choose between going on and letting go; a wall that moves or closes, a
// picture or walk command and a drag end it too.
FOLLOWRULES CCharacterMotion::Rules() const
{
    return FOLLOWRULES(behave, desktop, skin.dwPicCount);
}

bool CCharacterMotion::CanClimb() const
{
    return Rules().CanClimb();
}

bool CCharacterMotion::ClimbsAtWall(POINT ptFrom, POINT ptTo)
{
    const PICCONFIG* pConfig = Config();
    if (!CanClimb() || bFalling || climb != MotionClimb::Off || !pConfig ||
        chase.state == CHASE_RUNNING)
        return false;
    CLIMBWALL wall;
    if (!FindWall(ground, ptFrom, ptTo, SizeOf(*pConfig), wall))
        return false;
    host.MetWall(wall, ptFrom);
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (pLine && Lists(*pLine, behave.nClimbPic) && Draw(*pLine, true).nPic == behave.nClimbPic)
    {
        host.PlaceAt(ptFrom);
        StartClimb(wall);
    }
    else
        TurnAtWall();
    return true;
}

void CCharacterMotion::StartClimb(const CLIMBWALL& wall)
{
    nPicBeforeClimb = nShown;
    nWalkDirBeforeClimb = nWalkDir;
    climbWall = wall;
    climb = MotionClimb::Up;
    hWndGround = nullptr;
    dwRepeatCount = 0;
    POINT pt = FeetKeptPlace(behave.nClimbPic);
    if (const PICSLOT* pClimb = skin.Slot(behave.nClimbPic))
        if (pClimb->pConfig)
            pt.x = wall.ClimberX(pClimb->pConfig->dwWidth);
    ShowAt(behave.nClimbPic, pt, MotionCause::Desktop);
    dwMoveElapsed = 0;
    dAccX = 0.0;
    Face(wall.nDir);
}

void CCharacterMotion::ClimbOneStep()
{
    const PICCONFIG* pConfig = Config();
    // Something else chose the picture (the menu, or another hand-over).
    if (!pConfig ||
        nShown != (climb == MotionClimb::Up ? behave.nClimbPic : behave.nHangPic))
        return LetGoOfWall(nShown);
    ptFeetChecked = ptPos;
    if (!pConfig->dwMoveInterval || !TickDue(dwMoveElapsed, pConfig->dwMoveInterval))
        return;
    POINT pt = ptPos;
    const LONG nStep = static_cast<LONG>(pConfig->dwStepLen);
    if (climb == MotionClimb::Hanging)
    {
        const bool bGoesOn = climbWall.Along(nHangDir, SizeOf(*pConfig), nStep, pt);
        host.PlaceAt(pt);
        if (!bGoesOn)
        {
            host.LeftWall();
            LetGoOfWall(nPicBeforeClimb);
        }
        return;
    }
    const CLIMBEND end = climbWall.Up(SizeOf(*pConfig), nStep, pt);
    host.PlaceAt(pt);
    if (end != CLIMB_GOING)
        ReachTop(end);
}

void CCharacterMotion::ReachTop(CLIMBEND end)
{
    host.LeftWall();
    if (end == CLIMB_STEPS_ONTO)
    {
        climb = MotionClimb::Off;
        ShowKeepingFeet(nPicBeforeClimb, MotionCause::Desktop);
        nWalkDir = nWalkDirBeforeClimb;
        TakeGround(GroundUnderFeet());
        return;
    }
    if (behave.nHangPic < 0)
        return LetGoOfWall(nPicBeforeClimb);
    climb = MotionClimb::Hanging;
    dwRepeatCount = 0;
    // Along the top the way it walked; from a work area's own side that is
    // into the side, so away from it.
    nHangDir = climbWall.hWnd ? climbWall.nDir : -climbWall.nDir;
    POINT pt = ptPos;
    if (const PICSLOT* pHang = skin.Slot(behave.nHangPic))
        if (pHang->pConfig)
            pt = POINT{climbWall.ClimberX(pHang->pConfig->dwWidth), climbWall.yTop};
    ShowAt(behave.nHangPic, pt, MotionCause::Desktop);
    dwMoveElapsed = 0;
    Face(nHangDir);
}

void CCharacterMotion::ClimbHandOver()
{
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (!pLine)
        return;
    const NEXTCHOICE& choice = Draw(*pLine, false);
    if (choice.nPic == nShown)
        return;
    host.LeftWall();
    // The fall picture lets go; after the fall the walk from before the
    // climb goes on. Any other picture shows once it has landed.
    LetGoOfWall(choice.nPic == desktop.nFallPic ? nPicBeforeClimb : choice.nPic);
}

void CCharacterMotion::LetGoOfWall(LONG nAfter)
{
    climb = MotionClimb::Off;
    StartFall(0.0, 0.0);
    if (nAfter != PIC_NONE)
        nPicBeforeFall = nAfter;
}

void CCharacterMotion::CheckWall()
{
    if (climb != MotionClimb::Off &&
        !WallStands(ground, climbWall, climb == MotionClimb::Hanging))
        LetGoOfWall(nPicBeforeClimb);
}
