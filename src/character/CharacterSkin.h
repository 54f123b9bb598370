// What a character is, apart from any window: its skin package, the
// pictures its main configuration makes with their frames and outlines, and
// the menu its menu configuration makes. The player's window owns one and
// shows it; the skin tool and the tests hold one to judge a character
// exactly as the player reads it.
#pragma once

#include "PicSlot.h"
#include "skin/SkinPackage.h"
#include "util/StrBuf.h"

#include <windows.h>

struct MAINCONFIG;
struct PICCONFIG;
struct SPARESTRIP;
struct MENULOOK;
struct MENURES;

class CCharacterSkin : public CMem
{
public:
    CCharacterSkin();
    ~CCharacterSkin();
    CCharacterSkin(const CCharacterSkin&) = delete;
    CCharacterSkin& operator=(const CCharacterSkin&) = delete;

    // The parsed pictures become the skin's, which releases them from then
    // on, whether the parse succeeded or not.
    void TakePictures(MAINCONFIG& config);
    // Binds the pictures to the package's entries by position (main, drag,
    // then the list in order) and loads each one's frames and outlines.
    bool LoadPictures();
    bool LoadPictureFrames(PICSLOT* pSlot, DWORD dwEntry);
    // Releases the pictures and their configurations; hWindowOwned is a
    // frame region a window holds, which is the window's to delete.
    void ReleasePictures(HRGN hWindowOwned);
    void ReleasePicture(PICSLOT* pSlot, HRGN hWindowOwned);

    // The menu configuration parsed against the pictures into pMenuRes,
    // bHasCloseItem and the look in pMenuLook. A tree must not be held yet.
    bool ParseMenu(const CStrBuf& text);
    void FreeMenuTree();
    // "Menu=" names "Menu.conf", the package's second text block.
    static bool NamesPackageMenu(const CStrBuf& menuName);
    // A menu file beside the character: only a plain name inside its folder
    // is read, read-only; false for any other name or a file that cannot be
    // read.
    bool ReadMenuFile(const CStrBuf& menuName, CStrBuf& text) const;

    // The slot of a picture index (PIC_MAIN, PIC_DRAG, a list index), null
    // when the character has no such picture.
    PICSLOT* Slot(LONG nIndex) const;

    CSkinPackage package;
    DWORD dwPicCount;
    PICSLOT* pPics;
    PICSLOT* pPicMain;
    PICSLOT* pPicDrag;
    // Made empty by the window's creation, filled by the menu configuration.
    MENULOOK* pMenuLook;
    // The menu record tree until a menu manager takes it over.
    MENURES* pMenuRes;
    BYTE bHasCloseItem;

private:
    // As LoadPictureFrames; a strip that is cut into frames decodes into the
    // spare's memory when that holds it, and its own memory becomes the
    // spare once its frames are cut. Null: every strip takes fresh memory.
    bool LoadFrames(PICSLOT* pSlot, DWORD dwEntry, SPARESTRIP* pSpare);
    // The bytes the loaded pictures hold, against MAX_CHARACTER_BYTES.
    bool TakePictureBytes(DWORD dwBytes);
    bool FitsBeforeDecoding(const SKINBLOB& blob, const PICCONFIG& config) const;
    DWORD dwPictureBytes;
};
