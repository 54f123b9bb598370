#include "ModelCharacter.h"

#include "ModelDesktop.h"

#include "desktop/DpiScale.h"

namespace zskin
{

namespace
{

// The DPI the model desk's monitors have: the character takes the author's
// Scale alone.
const UINT MODEL_DPI = 96;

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

SWITCHCAUSE CauseOf(MotionCause cause)
{
    switch (cause)
    {
    case MotionCause::HandOver:
        return SWITCH_HAND_OVER;
    case MotionCause::Desktop:
        return SWITCH_DESKTOP;
    case MotionCause::Restore:
        // A fall, climb or chase stops only when a drag begins.
        return SWITCH_DRAG;
    case MotionCause::Command:
        return SWITCH_MENU;
    }
    return SWITCH_DESKTOP;
}

} // namespace

CModelCharacter::CModelCharacter(const CHARACTERVIEW& v, CModelDesktop& d, DWORD dwSeed,
                                 MODELWATCH w)
    : view(v), desk(d), watch(std::move(w)), motion(skin, d.Monitors(), *this)
{
    // The view holds main, drag and list pictures in the order of the
    // entries: the list comes last.
    DWORD dwList = 0;
    for (const PICTUREVIEW& p : view.pictures)
    {
        configs.emplace_back(new PICCONFIG);
        CopyInto(p, *configs.back());
        if (p.strRole != "main picture" && p.strRole != "drag picture")
            ++dwList;
    }
    slots.reset(new PICSLOT[view.pictures.size() + 1]);
    const DWORD dwFirstList = DWORD(view.pictures.size()) - dwList;
    for (std::size_t i = 0; i < view.pictures.size(); ++i)
    {
        const PICTUREVIEW& p = view.pictures[i];
        PICSLOT& slot = i < dwFirstList ? slots[dwList + i] : slots[i - dwFirstList];
        slot.pConfig = configs[i].get();
        slot.dwFrameCount = p.frames.empty() ? 1 : DWORD(p.frames.size());
        slot.nIndex = i < dwFirstList ? LONG(PIC_NONE) : LONG(i - dwFirstList);
        if (p.strRole == "main picture")
            slot.nIndex = PIC_MAIN, skin.pPicMain = &slot;
        else if (p.strRole == "drag picture")
            slot.nIndex = PIC_DRAG, skin.pPicDrag = &slot;
    }
    skin.dwPicCount = dwList;
    skin.pPics = dwList ? &slots[0] : nullptr;

    motion.desktop = view.desktop;
    motion.behave = view.behave;
    motion.MeasureHeadroom();
    motion.random = RANDOMSOURCE(dwSeed);
    dwGroundAge = GROUND_SAFETY_MS;
    // As the player loads: the scale, the first picture, then its place.
    motion.Rescale(ScaleForDpi(MODEL_DPI, view.scale.nScale));
    motion.ChooseFirstPicture();
    CurrentPicture(USE_POSITION);
    motion.Start();
    told = Shown();
}

const PICTUREVIEW* CModelCharacter::View(LONG n) const
{
    const PICSLOT* pSlot = Slot(n);
    if (!pSlot)
        return nullptr;
    for (std::size_t i = 0; i < configs.size(); ++i)
        if (configs[i].get() == pSlot->pConfig)
            return &view.pictures[i];
    return nullptr;
}

SIZE CModelCharacter::Size() const
{
    const PICCONFIG* c = motion.Config();
    return c ? SIZE{c->dwWidth, c->dwHeight} : SIZE{0, 0};
}

SHOWNSTATE CModelCharacter::Shown() const
{
    const PICSLOT* pSlot = Slot(motion.nShown);
    return SHOWNSTATE{motion.nShown, pSlot ? pSlot->dwCurFrame : 0, motion.bMirrored != 0,
                      motion.ptPos};
}

void CModelCharacter::Tell(SWITCHCAUSE cause)
{
    const SHOWNSTATE before = told;
    told = Shown();
    if (watch.onSwitch && (before.nPic != told.nPic || before.bMirrored != told.bMirrored))
        watch.onSwitch(before, told, before.nPic == told.nPic ? SWITCH_TURN : cause);
}

void CModelCharacter::Flush()
{
    if (!bPending)
        return;
    bPending = false;
    Tell(pendingCause);
}

void CModelCharacter::SwitchTo(LONG nIndex, bool bUsePosition, MotionCause cause)
{
    Flush();
    bPending = true;
    pendingCause = CauseOf(cause);
    ShowPicture(nIndex, bUsePosition);
}

void CModelCharacter::ShowFrame(DWORD dwFrame)
{
    Slot(motion.nShown)->dwCurFrame = dwFrame;
    if (!bPending)
        told.dwFrame = dwFrame;
}

void CModelCharacter::ShowFacing(bool)
{
    // A turn right after a switch (at a wall, under a top) is part of it.
    if (!bPending)
        Tell(SWITCH_TURN);
}

bool CModelCharacter::ReadCursor(POINT& pt)
{
    pt = desk.Cursor();
    return true;
}

void CModelCharacter::PlaceAt(POINT pt)
{
    motion.ptPos = pt;
    if (!bPending)
        told.pt = pt;
}

void CModelCharacter::ReadGroundNow()
{
    dwGroundAge = GROUND_SAFETY_MS;
    RefreshGround();
}

void CModelCharacter::Drew(LONG nFrom, DWORD dwChoice, bool bAtWall)
{
    if (watch.onChoice)
        watch.onChoice(nFrom, dwChoice, bAtWall);
}

void CModelCharacter::MetWall(const CLIMBWALL& wall, POINT ptFrom)
{
    if (watch.onWall)
        watch.onWall(wall, ptFrom);
}

void CModelCharacter::Fell()
{
    Flush();
    if (watch.onFall)
        watch.onFall();
}

void CModelCharacter::CurrentPicture(bool bUsePosition)
{
    const PICCONFIG* c = motion.Config();
    if (!c)
        return;
    POINT pt = motion.ptPos;
    if (bUsePosition && c->nX >= 0 && c->nY >= 0 && motion.nShown != PIC_DRAG)
        pt = POINT{c->nX, c->nY};
    desk.Monitors().BringIntoReach(pt, SIZE{c->dwWidth, c->dwHeight});
    PlaceAt(pt);
}

void CModelCharacter::Resume(bool bApplyGeometry, bool bUsePosition)
{
    if (bApplyGeometry)
        CurrentPicture(bUsePosition);
    motion.Resume();
}

void CModelCharacter::ShowPicture(LONG nIndex, bool bUsePosition)
{
    Freeze();
    motion.Switch(nIndex);
    Resume(true, bUsePosition);
}

// SyncTimers: which of the two timers runs.
bool CModelCharacter::FramesRun() const
{
    const PICSLOT* pSlot = Slot(motion.nShown);
    const PICCONFIG* c = pSlot ? pSlot->pConfig : nullptr;
    return !motion.bFrozen && c && c->dwFrameDelay &&
           (pSlot->dwFrameCount > 1 || (motion.nShown >= 0 && c->dwRepeat));
}

bool CModelCharacter::MovesRun() const
{
    const PICCONFIG* c = motion.Config();
    return (!motion.bFrozen && c &&
            (motion.desktop.IsOn() || (motion.bMoving && c->dwMoveInterval))) ||
           (motion.bDragging && motion.desktop.bFloor);
}

void CModelCharacter::Tick()
{
    const SIZE size = Size();
    const POINT& pt = motion.ptPos;
    const RECT rc = {pt.x, pt.y, pt.x + size.cx, pt.y + size.cy};
    switch (desk.Tick(rc))
    {
    case HAND_PRESS:
        OnLeftButtonDown();
        break;
    case HAND_MOVE:
        if (motion.bDragging)
            motion.Carry(desk.Cursor());
        break;
    case HAND_RELEASE:
        if (motion.bDragging)
            OnLeftButtonUp();
        break;
    case HAND_NONE:
        break;
    }
    if (FramesRun())
        motion.FrameTick();
    Flush();
    if (!MovesRun())
        return;
    if (motion.bDragging && motion.desktop.bFloor)
        motion.trail.Note(motion.ptPos);
    if (!motion.bFrozen)
        OnMoveStep();
    Flush();
}

void CModelCharacter::OnMoveStep()
{
    if (motion.desktop.IsOn() && OnDesktopStep())
        return;
    motion.WalkStep();
}

bool CModelCharacter::OnDesktopStep()
{
    if (motion.bDragging)
        return false;
    if (motion.desktop.bFloor)
    {
        dwGroundAge += ANIMATION_TICK_MS;
        if (dwGroundAge >= GROUND_SAFETY_MS || dwChangesSeen != desk.Changes())
            RefreshGround();
    }
    return motion.DesktopStep(true);
}

void CModelCharacter::RefreshGround()
{
    dwGroundAge = 0;
    dwChangesSeen = desk.Changes();
    const SIZE size = Size();
    motion.ground.SetNear(POINT{motion.ptPos.x + size.cx / 2, motion.ptPos.y + size.cy});
    desk.ReadGround(motion.ground);
    motion.AfterGroundRead();
}

void CModelCharacter::OnLeftButtonDown()
{
    if (motion.desktop.IsOn())
        motion.StopDesktopMotion();
    Flush();
    motion.Grab(desk.Cursor());
    bWasFrozen = motion.bFrozen;
    Freeze();
    if (Slot(PIC_DRAG))
    {
        bPending = true;
        pendingCause = SWITCH_DRAG;
        motion.nSavedPic = motion.nShown;
        motion.Select(PIC_DRAG);
        Resume(true, USE_POSITION);
        Flush();
    }
}

void CModelCharacter::OnLeftButtonUp()
{
    motion.Drop(desk.Cursor());
    motion.bDragging = 0;
    told.pt = motion.ptPos;
    if (Slot(PIC_DRAG))
    {
        bPending = true;
        pendingCause = SWITCH_DRAG;
        ShowPicture(motion.nSavedPic, KEEP_POSITION);
    }
    else
        Resume(true, KEEP_POSITION);
    if (bWasFrozen)
        Freeze();
    else if (motion.desktop.bFloor)
        motion.AfterDrop();
    Flush();
}

void CModelCharacter::ToggleWalk()
{
    motion.ToggleWalk();
    Flush();
}

} // namespace zskin
