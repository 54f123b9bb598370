// Which picture the window shows and who owns its frame's region: the one
// place that knows both.
//
// A region handed to the window with SetWindowRgn belongs to the window
// system from then on. Before the shown frame changes, the window's current
// region is copied back into the slot of the frame that was shown, so at any
// moment only the shown frame's slot may hold the handle the window owns,
// and that handle is never handed over twice (the second SetWindowRgn would
// delete it while the window still uses it).
#pragma once

#include <windows.h>

class CCharacterSkin;
struct PICSLOT;
struct PICCONFIG;

class CShownPicture
{
public:
    // Picture indices name slots of skin; PIC_NONE names slotNone. Which
    // picture shows and at what scale are the motion's (Motion.h): nIndex
    // and nScale are its fields.
    CShownPicture(const CCharacterSkin& skin, PICSLOT& slotNone, const LONG& nIndex,
                  const LONG& nScale);
    CShownPicture(const CShownPicture&) = delete;
    CShownPicture& operator=(const CShownPicture&) = delete;

    LONG Index() const { return nIndex; }
    // The slot on show. Fatal guard for an index the skin has no slot for:
    // every writer of the index checks it first.
    PICSLOT* Slot() const;
    // Its configuration; null for the none slot.
    const PICCONFIG* Config() const;

    // The shown slot's current frame region goes to the window (nothing for
    // the handle the window already has, or for a frame without a shape).
    void GiveFrameRegion(HWND hWnd);
    // A copy of the window's region goes back into the shown frame of pSlot,
    // before that frame stops being shown.
    void KeepWindowRegion(HWND hWnd, PICSLOT* pSlot);
    // The handle the window owns; its slot must not delete it.
    HRGN WindowRegion() const { return hRgnShown; }

    // Shown mirrored left to right: the frames are drawn mirrored, and the
    // window takes a mirrored copy of each frame's region (made when the
    // frame shows; the slot keeps its own, so nothing is copied back).
    bool IsMirrored() const { return bMirrored; }
    // Turns the picture on show round, as every other change of what shows:
    // the window's region goes back into the shown frame first, then the
    // window takes that frame's region on the new side.
    void Mirror(HWND hWnd, bool bMirror);
    // Shown nScale times larger (DpiScale.h): the frames are drawn so, and
    // the window takes a scaled copy of each frame's region, as mirrored.
    LONG Scale() const { return nScale; }

private:
    const CCharacterSkin& skin;
    PICSLOT& slotNone;
    const LONG& nIndex;
    HRGN hRgnShown;
    bool bMirrored;
    const LONG& nScale;
    // hRgnShown is a copy of this region of the slot's, mirrored or scaled
    // as these say.
    bool bCopyShown;
    HRGN hRgnCopiedFrom;
    bool bCopyMirrored;
    LONG nCopyScale;
};
