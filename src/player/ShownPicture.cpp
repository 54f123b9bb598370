#include "ShownPicture.h"

#include "character/CharacterSkin.h"
#include "character/PicSlot.h"
#include "picture/ScaledOutline.h"
#include "report/Fatal.h"
#include "skin/PicConfig.h"

CShownPicture::CShownPicture(const CCharacterSkin& skin, PICSLOT& slotNone, const LONG& nIndex,
                             const LONG& nScale)
    : skin(skin), slotNone(slotNone), nIndex(nIndex), hRgnShown(nullptr), bMirrored(false),
      nScale(nScale), bCopyShown(false), hRgnCopiedFrom(nullptr), bCopyMirrored(false), nCopyScale(1)
{
}

PICSLOT* CShownPicture::Slot() const
{
    if (nIndex == PIC_NONE)
        return &slotNone;
    PICSLOT* pSlot = skin.Slot(nIndex);
    FatalGuard(pSlot != nullptr);
    return pSlot;
}

const PICCONFIG* CShownPicture::Config() const
{
    return Slot()->pConfig;
}

void CShownPicture::GiveFrameRegion(HWND hWnd)
{
    const PICSLOT* pSlot = Slot();
    HRGN hRgn = pSlot->phRgnFrames ? pSlot->phRgnFrames[pSlot->dwCurFrame] : nullptr;
    if (hRgn && (bMirrored || nScale != 1) && pSlot->pConfig)
    {
        if (bCopyShown && hRgnCopiedFrom == hRgn && bCopyMirrored == bMirrored &&
            nCopyScale == nScale)
            return;
        // The slot's regions are in the art's own pixels, as its frame.
        HRGN hCopy = ScaledRegionCopy(hRgn, pSlot->rcFrame.right, nScale, bMirrored);
        if (!hCopy)
            return;
        SetWindowRgn(hWnd, hCopy, TRUE);
        hRgnShown = hCopy;
        bCopyShown = true;
        hRgnCopiedFrom = hRgn;
        bCopyMirrored = bMirrored;
        nCopyScale = nScale;
        return;
    }
    // Frames without a shape likewise leave a window that has none as it is.
    if (hRgn == hRgnShown)
        return;
    SetWindowRgn(hWnd, hRgn, TRUE);
    hRgnShown = hRgn;
    bCopyShown = false;
}

void CShownPicture::KeepWindowRegion(HWND hWnd, PICSLOT* pSlot)
{
    // A mirrored copy went to the window: the slot still has its own.
    if (!pSlot->phRgnFrames || !pSlot->pConfig || bCopyShown)
        return;
    HRGN hCopy = CreateRectRgn(0, 0, pSlot->pConfig->dwWidth, pSlot->pConfig->dwHeight);
    if (GetWindowRgn(hWnd, hCopy) == ERROR)
    {
        // The window has no region (a picture without shapes): nothing to keep.
        DeleteObject(hCopy);
        return;
    }
    HRGN& hSlot = pSlot->phRgnFrames[pSlot->dwCurFrame];
    // A handle the window never took (an earlier copy) is still ours to delete.
    if (hSlot && hSlot != hRgnShown)
        DeleteObject(hSlot);
    hSlot = hCopy;
}

void CShownPicture::Mirror(HWND hWnd, bool bMirror)
{
    if (bMirror == bMirrored)
        return;
    KeepWindowRegion(hWnd, Slot());
    bMirrored = bMirror;
    GiveFrameRegion(hWnd);
}
