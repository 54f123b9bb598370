#include "ModelCharacter.h"

#include "ModelDesktop.h"

#include "desktop/Facing.h"
#include "desktop/MoveStep.h"

namespace zskin
{

namespace
{

// The player's own constants (CharacterWnd.h, a window header the tool
// does not include).
const DWORD TICK_MS = 10;
const DWORD GROUND_SAFETY_MS = 3000;
const LONG NO_GROUND = -1;
const LONG ON_ITS_WAY = -2;
const bool USE_POSITION = true;
const bool KEEP_POSITION = false;

SIZE SizeOf(const PICCONFIG& c)
{
    return SIZE{c.dwWidth, c.dwHeight};
}

bool Lists(const NEXTLINE& line, LONG nPic)
{
    for (DWORD i = 0; i < line.dwCount; ++i)
        if (line.choices[i].nPic == nPic)
            return true;
    return false;
}

void CopyInto(const PICTUREVIEW& p, PICCONFIG& c)
{
    c.nX = p.nX;
    c.nY = p.nY;
    c.dwWidth = p.nWidth;
    c.dwHeight = p.nHeight;
    c.dwFrameDelay = p.dwFrameDelay;
    c.dwMoveInterval = p.dwMoveInterval;
    c.dwMoveMode = p.dwMoveMode;
    c.dwRepeat = p.dwRepeat;
    c.nNext = p.nNext;
    c.dwStepLen = p.dwStepLen;
    c.dStepX = p.dStepX;
    c.dStepY = p.dStepY;
}

} // namespace

CModelCharacter::CModelCharacter(const CHARACTERVIEW& v, CModelDesktop& d, DWORD dwSeed,
                                 MODELWATCH w)
    : view(v), desk(d), watch(std::move(w)), monitors(d.Monitors()), desktop(v.desktop),
      behave(v.behave), random(dwSeed)
{
    for (std::size_t i = 0; i < view.pictures.size(); ++i)
    {
        const PICTUREVIEW& p = view.pictures[i];
        configs.emplace_back(new PICCONFIG);
        CopyInto(p, *configs.back());
        frames.push_back(0);
        if (p.strRole == "main picture")
            nMainView = LONG(i);
        else if (p.strRole == "drag picture")
            nDragView = LONG(i);
        else
            ++dwPicCount;
        if (p.nHeight > nHeadroom)
            nHeadroom = p.nHeight;
    }
    nListView = (nMainView >= 0 ? 1 : 0) + (nDragView >= 0 ? 1 : 0);
    dwGroundAge = GROUND_SAFETY_MS;
    ChooseFirstPicture();
    // StartAnimation
    CurrentPicture(USE_POSITION);
    bFrozen = 0;
}

const PICTUREVIEW* CModelCharacter::View(LONG n) const
{
    const LONG i = n == PIC_MAIN                     ? nMainView
                   : n == PIC_DRAG                   ? nDragView
                   : n >= 0 && DWORD(n) < dwPicCount ? nListView + n
                                                     : -1;
    return i >= 0 ? &view.pictures[i] : nullptr;
}

const PICCONFIG* CModelCharacter::Config(LONG n) const
{
    const PICTUREVIEW* p = View(n);
    return p ? configs[p - &view.pictures[0]].get() : nullptr;
}

DWORD CModelCharacter::FrameCount(LONG n) const
{
    const PICTUREVIEW* p = View(n);
    return p && !p->frames.empty() ? DWORD(p->frames.size()) : 1;
}

SIZE CModelCharacter::Size() const
{
    const PICCONFIG* c = Config();
    return c ? SizeOf(*c) : SIZE{0, 0};
}

SHOWNSTATE CModelCharacter::Shown() const
{
    const PICTUREVIEW* p = View(nShown);
    return SHOWNSTATE{nShown, p ? frames[p - &view.pictures[0]] : 0, bMirrored, ptPos};
}

void CModelCharacter::Told(const SHOWNSTATE& before, SWITCHCAUSE cause)
{
    if (watch.onSwitch && (before.nPic != nShown || before.bMirrored != bMirrored))
        watch.onSwitch(before, Shown(), before.nPic == nShown ? SWITCH_TURN : cause);
}

const NEXTCHOICE& CModelCharacter::Draw(const NEXTLINE& line, bool bAtWall)
{
    const NEXTCHOICE& c = ChoiceAt(line, random.Below(line.dwTotal));
    if (watch.onChoice)
        watch.onChoice(line.nFrom, DWORD(&c - line.choices), bAtWall);
    return c;
}

// CharacterConfig.cpp and CharacterBehaviour.cpp: a Start picture, else the
// main picture standing, else list picture 0 walking.
void CModelCharacter::ChooseFirstPicture()
{
    const PICCONFIG* pMain = Config(PIC_MAIN);
    if (behave.nStartPic >= 0 && DWORD(behave.nStartPic) < dwPicCount)
    {
        nShown = behave.nStartPic;
        const PICCONFIG& c = *Config();
        bMoving = c.dwMoveInterval && (c.dStepX != 0.0 || c.dStepY != 0.0);
        if (c.nX < 0 || c.nY < 0)
            PlaceAt(pMain && pMain->nX >= 0 && pMain->nY >= 0 ? POINT{pMain->nX, pMain->nY}
                                                              : POINT{0, 0});
        return;
    }
    if ((!bMoving || dwPicCount == 0) && pMain)
        nShown = PIC_MAIN;
    else
    {
        nShown = 0;
        if (!pMain)
            bMoving = 1;
    }
    if (!pMain && (Config()->nX == -1 || Config()->nY == -1))
        PlaceAt(POINT{0, 0});
}

void CModelCharacter::CurrentPicture(bool bUsePosition)
{
    const PICCONFIG* c = Config();
    if (!c)
        return;
    POINT pt = ptPos;
    if (bUsePosition && c->nX >= 0 && c->nY >= 0 && nShown != PIC_DRAG)
        pt = POINT{c->nX, c->nY};
    monitors.BringIntoReach(pt, SizeOf(*c));
    PlaceAt(pt);
}

void CModelCharacter::Freeze()
{
    bFrozen = 1;
    dwMoveElapsed = 0;
    dwFrameElapsed = 0;
}

void CModelCharacter::Resume(bool bApplyGeometry, bool bUsePosition)
{
    if (bApplyGeometry)
        CurrentPicture(bUsePosition);
    bFrozen = 0;
}

void CModelCharacter::ShowPicture(LONG nIndex, bool bUsePosition)
{
    Freeze();
    if (nIndex != nShown)
        nWalkDir = 1;
    nShown = nIndex;
    Resume(true, bUsePosition);
}

// SyncTimers: which of the two timers runs.
bool CModelCharacter::FramesRun() const
{
    const PICCONFIG* c = Config();
    return !bFrozen && c && c->dwFrameDelay &&
           (FrameCount(nShown) > 1 || (nShown >= 0 && c->dwRepeat));
}

bool CModelCharacter::MovesRun() const
{
    const PICCONFIG* c = Config();
    return (!bFrozen && c && (desktop.IsOn() || (bMoving && c->dwMoveInterval))) ||
           (bDragging && desktop.bFloor);
}

void CModelCharacter::Tick()
{
    const SIZE size = Size();
    const RECT rc = {ptPos.x, ptPos.y, ptPos.x + size.cx, ptPos.y + size.cy};
    switch (desk.Tick(rc))
    {
    case HAND_PRESS:
        OnLeftButtonDown();
        break;
    case HAND_MOVE:
        if (bDragging)
            DragMove();
        break;
    case HAND_RELEASE:
        if (bDragging)
            OnLeftButtonUp();
        break;
    case HAND_NONE:
        break;
    }
    if (FramesRun())
        OnFrameStep();
    if (!MovesRun())
        return;
    if (bDragging && desktop.bFloor)
        trail.Note(ptPos);
    if (!bFrozen)
        OnMoveStep();
}

void CModelCharacter::OnFrameStep()
{
    const PICCONFIG* c = Config();
    if (!c || c->dwFrameDelay == 0)
        return;
    dwFrameElapsed += TICK_MS;
    if (dwFrameElapsed < c->dwFrameDelay)
        return;
    dwFrameElapsed -= c->dwFrameDelay;
    if (nShown >= 0 && c->dwRepeat != 0 && ++dwRepeatCount > c->dwRepeat)
    {
        HandOver(*c);
        dwRepeatCount = 0;
        return;
    }
    DWORD& f = frames[View(nShown) - &view.pictures[0]];
    if (++f >= FrameCount(nShown))
        f = 0;
}

void CModelCharacter::OnMoveStep()
{
    if (desktop.IsOn() && OnDesktopStep())
        return;
    if (!bMoving && chase.state != CHASE_RUNNING)
        return;
    const PICCONFIG* c = Config();
    if (!c || c->dwMoveInterval == 0)
        return;
    dwMoveElapsed += TICK_MS;
    if (dwMoveElapsed < c->dwMoveInterval)
        return;
    dwMoveElapsed -= c->dwMoveInterval;

    MOVESTEP step(*c, monitors);
    if (desktop.IsOn() || nWalkDir != 1)
        AimStep(step);
    Face(step.dStepX);
    if (!step.Begin(dAccX, dAccY))
        return;
    POINT ptAt = ptPos;
    for (POINT pt = ptAt; step.Next(pt); ptAt = pt)
    {
        if (ClimbsAtWall(ptAt, pt))
        {
            if (bClimb != MODEL_CLIMB_OFF)
                return;
            break;
        }
        if (MeetsWall(ptAt, pt))
        {
            TurnAtWall();
            break;
        }
    }
    PlaceAt(ptAt);
    if (desktop.bFloor)
        bRounding = FeetBeyondSides() ? 1 : 0;
}

void CModelCharacter::HandOver(const PICCONFIG& config)
{
    if (bClimb != MODEL_CLIMB_OFF)
        return ClimbHandOver();
    const SHOWNSTATE before = Shown();
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (!pLine)
    {
        ShowPicture(NextListPicture(nShown, config.nNext, dwPicCount), USE_POSITION);
        return Told(before, SWITCH_HAND_OVER);
    }
    const NEXTCHOICE& choice = Draw(*pLine, false);
    if (CanClimb() && (choice.nPic == behave.nClimbPic || choice.nPic == behave.nHangPic))
        return;
    ShowPicture(choice.nPic, USE_POSITION);
    nWalkDir = choice.bTurned ? -1 : 1;
    dAccX = 0.0;
    Told(before, SWITCH_HAND_OVER);
}

void CModelCharacter::Face(double dx)
{
    const SHOWNSTATE before = Shown();
    FaceUntold(dx);
    Told(before, SWITCH_TURN);
}

void CModelCharacter::FaceUntold(double dx)
{
    bMirrored = ShowsMirrored(behave.facing, dx, bMirrored);
}

bool CModelCharacter::OnDesktopStep()
{
    if (bDragging)
        return false;
    if (desktop.bFloor)
    {
        dwGroundAge += TICK_MS;
        if (GroundStale())
            RefreshGround();
        if (bFalling)
        {
            FallOneStep();
            return true;
        }
        if (bClimb != MODEL_CLIMB_OFF)
        {
            ClimbOneStep();
            return true;
        }
        if (!TakeGround(GroundUnderFeet()))
        {
            StartFall(0.0, 0.0);
            return true;
        }
    }
    if (desktop.nChasePic >= 0)
        ChaseCursor();
    return false;
}

bool CModelCharacter::GroundStale() const
{
    return dwGroundAge >= GROUND_SAFETY_MS || dwChangesSeen != desk.Changes();
}

void CModelCharacter::RefreshGround()
{
    dwGroundAge = 0;
    dwChangesSeen = desk.Changes();
    const SIZE size = Size();
    ground.SetNear(POINT{ptPos.x + size.cx / 2, ptPos.y + size.cy});
    desk.ReadGround(ground);
    ground.Build(monitors, nHeadroom);
    CheckWall();
    POINT pt = ptPos;
    if (!bFalling && ground.Ride(hWndGround, rcGround, pt))
    {
        RECT rcWork;
        const LONG xFeet = pt.x + size.cx / 2;
        if (ground.WorkAreaAt(ptPos.x + size.cx / 2, rcWork) &&
            (xFeet < rcWork.left || xFeet >= rcWork.right))
            pt.x = xFeet < rcWork.left ? rcWork.left : rcWork.right - size.cx;
        bRounding = 0;
        PlaceAt(pt);
    }
}

bool CModelCharacter::FeetBeyondSides() const
{
    const PICCONFIG* c = Config();
    if (!c || !monitors.dwCount)
        return false;
    const LONG xFeet = ptPos.x + c->dwWidth / 2;
    return xFeet < monitors.rcVirtual.left || xFeet >= monitors.rcVirtual.right;
}

LONG CModelCharacter::GroundUnderFeet() const
{
    const PICCONFIG* c = Config();
    if (!c)
        return ON_ITS_WAY;
    if (FeetBeyondSides())
        return bRounding ? ON_ITS_WAY : NO_GROUND;
    return ground.SegmentAt(POINT{ptPos.x + c->dwWidth / 2, ptPos.y + c->dwHeight});
}

bool CModelCharacter::TakeGround(LONG nGround)
{
    if (nGround == NO_GROUND)
        return false;
    if (nGround != ON_ITS_WAY)
        hWndGround = ground.WindowOf(nGround, rcGround);
    return true;
}

void CModelCharacter::StartFall(double dVX, double dVY)
{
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
        ShowKeepingFeet(desktop.nFallPic);
    nFallShown = nShown;
    fall.Start(ptPos, Size(), dVX, dVY);
    if (watch.onFall)
        watch.onFall();
}

void CModelCharacter::FallOneStep()
{
    POINT pt = ptPos;
    const bool bLanded = fall.Step(ground, monitors.rcVirtual.left, monitors.rcVirtual.right,
                                   desktop.dGravity, desktop.dTopFallSpeed, pt);
    Face(fall.dVX);
    PlaceAt(pt);
    if (!bLanded)
        return;
    bFalling = 0;
    if (nShown == nFallShown && nPicBeforeFall != nShown && nPicBeforeFall != PIC_NONE)
        ShowKeepingFeet(nPicBeforeFall);
    TakeGround(GroundUnderFeet());
}

void CModelCharacter::ShowKeepingFeet(LONG nIndex)
{
    const SHOWNSTATE before = Shown();
    ShowAt(nIndex, FeetKeptPlace(nIndex));
    Told(before, SWITCH_DESKTOP);
}

POINT CModelCharacter::FeetKeptPlace(LONG nIndex) const
{
    const PICCONFIG* pOld = Config();
    const PICCONFIG* pNew = Config(nIndex);
    if (!pOld || !pNew || (pOld->dwWidth == pNew->dwWidth && pOld->dwHeight == pNew->dwHeight))
        return ptPos;
    const POINT ptFeet = {ptPos.x + pOld->dwWidth / 2, ptPos.y + pOld->dwHeight};
    return POINT{ptFeet.x - pNew->dwWidth / 2, ptFeet.y - pNew->dwHeight};
}

void CModelCharacter::ShowAt(LONG nIndex, POINT pt)
{
    PlaceAt(pt);
    ShowPicture(nIndex, KEEP_POSITION);
}

void CModelCharacter::ChaseCursor()
{
    const bool bMain = nMainView >= 0;
    const LONG nCaughtPic = bMain ? PIC_MAIN : nPicBeforeChase;
    if ((chase.state == CHASE_RUNNING && nShown != desktop.nChasePic) ||
        (chase.state == CHASE_CAUGHT && nShown != nCaughtPic))
        chase.state = CHASE_OFF;
    ptCursor = desk.Cursor();
    const PICCONFIG* c = Config();
    if (!c)
        return;
    const bool bWasOff = chase.state == CHASE_OFF;
    const POINT ptCentre = {ptPos.x + c->dwWidth / 2, ptPos.y + c->dwHeight / 2};
    const CHASEMOVE move =
        chase.Next(ptCentre, ptCursor, desktop.nChaseRadius, c->dwWidth / 2, desktop.bFloor != 0);
    if (move == CHASE_STAY)
        return;
    if (bWasOff)
        nPicBeforeChase = nShown;
    const LONG nShow = move == CHASE_START   ? desktop.nChasePic
                       : move == CHASE_CATCH ? (bMain ? PIC_MAIN : nPicBeforeChase)
                                             : nPicBeforeChase;
    if (nShow != nShown && nShow != PIC_NONE)
        ShowKeepingFeet(nShow);
}

bool CModelCharacter::MeetsWall(POINT ptFrom, POINT ptTo) const
{
    const PICCONFIG* c = Config();
    if (!desktop.bFloor || bFalling || !c || ptFrom.x == ptTo.x)
        return false;
    const LONG nHalf = c->dwWidth / 2;
    return ground.MeetsWall(ptFrom.x + nHalf, ptTo.x + nHalf, ptFrom.y + c->dwHeight);
}

void CModelCharacter::TurnAtWall()
{
    dAccX = 0.0;
    if (chase.state != CHASE_RUNNING)
        nWalkDir = -nWalkDir;
}

void CModelCharacter::AimStep(MOVESTEP& step)
{
    step.dStepX *= nWalkDir;
    if (chase.state == CHASE_RUNNING)
    {
        const PICCONFIG* c = Config();
        const POINT ptCentre = {ptPos.x + c->dwWidth / 2, ptPos.y + c->dwHeight / 2};
        CHASESTEP::Aim(ptCentre, ptCursor, static_cast<double>(c->dwStepLen), desktop.bFloor != 0,
                       step.dStepX, step.dStepY);
    }
    if (desktop.bFloor)
        step.dStepY = 0.0;
}

void CModelCharacter::StopDesktopMotion()
{
    trail.Clear();
    hWndGround = nullptr;
    bRounding = 0;
    if (bClimb != MODEL_CLIMB_OFF)
    {
        bClimb = MODEL_CLIMB_OFF;
        if (!bFrozen && nPicBeforeClimb != nShown && nPicBeforeClimb != PIC_NONE)
            ShowPicture(nPicBeforeClimb, KEEP_POSITION);
    }
    if (bFalling)
    {
        bFalling = 0;
        if (!bFrozen && nShown == nFallShown && nPicBeforeFall != nShown &&
            nPicBeforeFall != PIC_NONE)
            ShowPicture(nPicBeforeFall, KEEP_POSITION);
    }
    if (chase.state != CHASE_OFF)
    {
        chase.state = CHASE_OFF;
        if (!bFrozen && nPicBeforeChase != nShown && nPicBeforeChase != PIC_NONE)
            ShowPicture(nPicBeforeChase, KEEP_POSITION);
    }
}

void CModelCharacter::AfterDrop()
{
    dwGroundAge = GROUND_SAFETY_MS;
    RefreshGround();
    if (TakeGround(GroundUnderFeet()))
        return;
    double dVX, dVY;
    trail.Velocity(ptPos, dVX, dVY);
    StartFall(dVX, dVY);
}

bool CModelCharacter::CanClimb() const
{
    return desktop.bFloor && behave.nClimbPic >= 0 && DWORD(behave.nClimbPic) < dwPicCount;
}

bool CModelCharacter::ClimbsAtWall(POINT ptFrom, POINT ptTo)
{
    const PICCONFIG* c = Config();
    if (!CanClimb() || bFalling || bClimb != MODEL_CLIMB_OFF || !c || chase.state == CHASE_RUNNING)
        return false;
    CLIMBWALL wall;
    if (!FindWall(ground, ptFrom, ptTo, SizeOf(*c), wall))
        return false;
    if (watch.onWall)
        watch.onWall(wall, ptFrom);
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (pLine && Lists(*pLine, behave.nClimbPic) && Draw(*pLine, true).nPic == behave.nClimbPic)
    {
        PlaceAt(ptFrom);
        StartClimb(wall);
    }
    else
        TurnAtWall();
    return true;
}

void CModelCharacter::StartClimb(const CLIMBWALL& wall)
{
    nPicBeforeClimb = nShown;
    nWalkDirBeforeClimb = nWalkDir;
    climbWall = wall;
    bClimb = MODEL_CLIMB_UP;
    hWndGround = nullptr;
    dwRepeatCount = 0;
    // One switch, as the player shows it: at the wall and facing it.
    const SHOWNSTATE before = Shown();
    POINT pt = FeetKeptPlace(behave.nClimbPic);
    if (const PICCONFIG* c = Config(behave.nClimbPic))
        pt.x = wall.ClimberX(c->dwWidth);
    ShowAt(behave.nClimbPic, pt);
    dwMoveElapsed = 0;
    dAccX = 0.0;
    FaceUntold(wall.nDir);
    Told(before, SWITCH_DESKTOP);
}

void CModelCharacter::ClimbOneStep()
{
    const PICCONFIG* c = Config();
    if (!c || nShown != (bClimb == MODEL_CLIMB_UP ? behave.nClimbPic : behave.nHangPic))
        return LetGoOfWall(nShown);
    if (!c->dwMoveInterval)
        return;
    dwMoveElapsed += TICK_MS;
    if (dwMoveElapsed < c->dwMoveInterval)
        return;
    dwMoveElapsed -= c->dwMoveInterval;
    POINT pt = ptPos;
    const LONG nStep = static_cast<LONG>(c->dwStepLen);
    if (bClimb == MODEL_CLIMB_HANGING)
    {
        const bool bGoesOn = climbWall.Along(nHangDir, SizeOf(*c), nStep, pt);
        PlaceAt(pt);
        if (!bGoesOn)
        {
            ++dwWaysDown;
            LetGoOfWall(nPicBeforeClimb);
        }
        return;
    }
    const CLIMBEND end = climbWall.Up(SizeOf(*c), nStep, pt);
    PlaceAt(pt);
    if (end != CLIMB_GOING)
        ReachTop(end);
}

void CModelCharacter::ReachTop(CLIMBEND end)
{
    ++dwWaysDown;
    if (end == CLIMB_STEPS_ONTO)
    {
        bClimb = MODEL_CLIMB_OFF;
        ShowKeepingFeet(nPicBeforeClimb);
        nWalkDir = nWalkDirBeforeClimb;
        TakeGround(GroundUnderFeet());
        return;
    }
    if (behave.nHangPic < 0)
        return LetGoOfWall(nPicBeforeClimb);
    bClimb = MODEL_CLIMB_HANGING;
    dwRepeatCount = 0;
    nHangDir = climbWall.hWnd ? climbWall.nDir : -climbWall.nDir;
    const SHOWNSTATE before = Shown();
    POINT pt = ptPos;
    if (const PICCONFIG* c = Config(behave.nHangPic))
        pt = POINT{climbWall.ClimberX(c->dwWidth), climbWall.yTop};
    ShowAt(behave.nHangPic, pt);
    dwMoveElapsed = 0;
    FaceUntold(nHangDir);
    Told(before, SWITCH_DESKTOP);
}

void CModelCharacter::ClimbHandOver()
{
    const NEXTLINE* pLine = behave.LineOf(nShown);
    if (!pLine)
        return;
    const NEXTCHOICE& choice = Draw(*pLine, false);
    if (choice.nPic == nShown)
        return;
    ++dwWaysDown;
    LetGoOfWall(choice.nPic == desktop.nFallPic ? nPicBeforeClimb : choice.nPic);
}

void CModelCharacter::LetGoOfWall(LONG nAfter)
{
    bClimb = MODEL_CLIMB_OFF;
    StartFall(0.0, 0.0);
    if (nAfter != PIC_NONE)
        nPicBeforeFall = nAfter;
}

void CModelCharacter::CheckWall()
{
    if (bClimb != MODEL_CLIMB_OFF && !WallStands(ground, climbWall, bClimb == MODEL_CLIMB_HANGING))
        LetGoOfWall(nPicBeforeClimb);
}

void CModelCharacter::OnLeftButtonDown()
{
    if (desktop.IsOn())
        StopDesktopMotion();
    ptLastMouse = desk.Cursor();
    bDragging = 1;
    bWasFrozen = bFrozen;
    Freeze();
    if (nDragView >= 0)
    {
        const SHOWNSTATE before = Shown();
        nSavedPic = nShown;
        nShown = PIC_DRAG;
        Resume(true, USE_POSITION);
        Told(before, SWITCH_DRAG);
    }
}

void CModelCharacter::DragMove()
{
    const POINT pt = desk.Cursor();
    PlaceAt(POINT{ptPos.x + pt.x - ptLastMouse.x, ptPos.y + pt.y - ptLastMouse.y});
    Face(pt.x - ptLastMouse.x);
    ptLastMouse = pt;
}

void CModelCharacter::OnLeftButtonUp()
{
    const POINT pt = desk.Cursor();
    ptPos.x += pt.x - ptLastMouse.x;
    ptPos.y += pt.y - ptLastMouse.y;
    bDragging = 0;
    if (nDragView >= 0)
    {
        const SHOWNSTATE before = Shown();
        ShowPicture(nSavedPic, KEEP_POSITION);
        Told(before, SWITCH_DRAG);
    }
    else
        Resume(true, KEEP_POSITION);
    if (bWasFrozen)
        Freeze();
    else if (desktop.bFloor)
        AfterDrop();
}

void CModelCharacter::ToggleWalk()
{
    const SHOWNSTATE before = Shown();
    bMoving = bMoving ? 0 : 1;
    if (bMoving && dwPicCount)
        ShowPicture(0, KEEP_POSITION);
    else if (!bMoving && nMainView >= 0)
        ShowPicture(PIC_MAIN, KEEP_POSITION);
    else
        ShowPicture(nShown, KEEP_POSITION);
    if (bClimb != MODEL_CLIMB_OFF)
        LetGoOfWall(nShown);
    Told(before, SWITCH_MENU);
}

} // namespace zskin
