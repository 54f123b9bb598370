// A character that lives on its own, when its configuration asks for it: it
// starts with a picture of the author's choosing, walking when that picture
// moves, chooses what follows a picture by the weights of its Next line, a
// choice marked ~ walking the other way, and faces the way it goes. Without the keys every picture
// hands over as its entry says, exactly as before.
#include "CharacterWnd.h"

#include "desktop/Facing.h"
#include "desktop/MoveStep.h"
#include "skin/PicConfig.h"

DWORD CCharacterWnd::dwRandomSeed = 0;

void CCharacterWnd::LoadBehaviourConfig(const CStrBuf& text)
{
    ParseBehaviourConfig(text, skin.pPics, skin.dwPicCount, behave);
    random = RANDOMSOURCE(dwRandomSeed ? dwRandomSeed : GetTickCount());
}

bool CCharacterWnd::StartOnItsOwn()
{
    if (behave.nStartPic < 0 || static_cast<DWORD>(behave.nStartPic) >= skin.dwPicCount)
        return false;
    shown.Select(behave.nStartPic);
    const PICCONFIG* pConfig = shown.Config();
    bMoving = pConfig->dwMoveInterval && (pConfig->dStepX != 0.0 || pConfig->dStepY != 0.0);
    // Without a place of its own it starts where the main picture would.
    if (pConfig->nX < 0 || pConfig->nY < 0)
    {
        const PICCONFIG* pMain = skin.pPicMain ? skin.pPicMain->pConfig : nullptr;
        PlaceAt(pMain && pMain->nX >= 0 && pMain->nY >= 0 ? POINT{pMain->nX, pMain->nY}
                                                           : POINT{0, 0});
    }
    return true;
}

void CCharacterWnd::HandOver(const PICCONFIG& config)
{
    if (bClimb != CLIMB_OFF)
        return ClimbHandOver();
    const NEXTLINE* pLine = behave.LineOf(shown.Index());
    if (!pLine)
    {
        ShowPicture(NextListPicture(shown.Index(), config.nNext, skin.dwPicCount), USE_POSITION);
        return;
    }
    const NEXTCHOICE& choice = ChoiceAt(*pLine, random.Below(pLine->dwTotal));
    // A climber climbs only at a wall, and hangs only where a climb ends:
    // chosen elsewhere, the walk goes on.
    if (CanClimb() && (choice.nPic == behave.nClimbPic || choice.nPic == behave.nHangPic))
        return;
    ShowPicture(choice.nPic, USE_POSITION);
    nWalkDir = choice.bTurned ? -1 : 1;
    dAccX = 0.0;
}

void CCharacterWnd::Face(double dx)
{
    const bool bMirror = ShowsMirrored(behave.facing, dx, shown.IsMirrored());
    if (bMirror == shown.IsMirrored())
        return;
    shown.Mirror(hWnd, bMirror);
    Invalidate(nullptr, FALSE);
}
