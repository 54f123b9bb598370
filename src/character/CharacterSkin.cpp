// A character's pictures and menu as its configuration makes them from its
// package, with no window involved: frames are cut and outlines built here,
// and handed to a window only when it shows them.
#include "CharacterSkin.h"

#include "FrameLayout.h"
#include "MainConfig.h"
#include "MenuConfig.h"
#include "MenuLook.h"
#include "picture/DibLayout.h"
#include "picture/RegionBuilder.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "report/Fatal.h"
#include "util/FileStream.h"
#include "util/RelativeName.h"

#include <string.h>

namespace
{

const char* const MENU_IN_PACKAGE = "Menu.conf";

} // namespace

// The memory of the last strip cut into frames, for the next one to decode
// into: a character's strips are mostly of one size, and memory written
// once is not handed out page by page by the system again.
struct SPARESTRIP
{
    BYTE* pRoom;
    DWORD dwRoom;
};

CCharacterSkin::CCharacterSkin()
    : dwPicCount(0), pPics(nullptr), pPicMain(nullptr), pPicDrag(nullptr), pMenuLook(nullptr),
      pMenuRes(nullptr), bHasCloseItem(0), dwPictureBytes(0)
{
}

// Pictures and the menu tree hold window regions and menus: their owners
// release them first (the window's close sequence, the tool's guard), and
// nothing is left here. The package's entries go with the package.
CCharacterSkin::~CCharacterSkin() {}

void CCharacterSkin::TakePictures(MAINCONFIG& config)
{
    // The list's configurations are found through its first slot.
    if (config.pList)
        config.pList[0].pConfig = config.pListConfigs;
    dwPicCount = config.dwListLen;
    pPics = config.pList;
    pPicMain = config.pMain;
    pPicDrag = config.pDrag;
    config.pList = nullptr;
    config.pListConfigs = nullptr;
    config.pMain = nullptr;
    config.pDrag = nullptr;
    config.dwListLen = 0;
}

bool CCharacterSkin::LoadPictures()
{
    SPARESTRIP spare = {nullptr, 0};
    bool bLoaded = true;
    DWORD dwEntry = 0;
    if (pPicMain)
    {
        PICCONFIG* pConfig = pPicMain->pConfig;
        if (pConfig->nX == -1)
            pConfig->nX = 0;
        if (pConfig->nY == -1)
            pConfig->nY = 0;
        bLoaded = LoadFrames(pPicMain, dwEntry++, &spare);
    }
    if (bLoaded && pPicDrag)
        bLoaded = LoadFrames(pPicDrag, dwEntry++, &spare);
    for (DWORD i = 0; bLoaded && i < dwPicCount; ++i)
        bLoaded = LoadFrames(&pPics[i], dwEntry++, &spare);
    if (spare.pRoom)
        Free(spare.pRoom);
    return bLoaded;
}

bool CCharacterSkin::LoadPictureFrames(PICSLOT* pSlot, DWORD dwEntry)
{
    return LoadFrames(pSlot, dwEntry, nullptr);
}

bool CCharacterSkin::LoadFrames(PICSLOT* pSlot, DWORD dwEntry, SPARESTRIP* pSpare)
{
    PICCONFIG* pConfig = pSlot->pConfig;
    if (!pConfig->strName.HasData() || dwEntry >= package.dwPicBlobCount)
        return false;
    const SKINBLOB& blob = package.pPicBlobs[dwEntry];
    if (!FitsBeforeDecoding(blob, *pConfig))
        return false;
    pSlot->picStrip.Prepare(this);
    // Only a strip that is cut may take the spare: a strip that is drawn
    // from stays, and would keep all of a larger room.
    BYTE* pRoom = nullptr;
    WORD wBitCount;
    if (pSpare && DibReadIn(reinterpret_cast<const BYTE*>(blob.strData.GetStr()), blob.dwDataLen,
                            DIB_AT_BIT_COUNT, &wBitCount) &&
        FRAMELAYOUT::Splits(pConfig->dwWidth, wBitCount))
        pRoom = pSpare->pRoom;
    const BYTE* pOffered = pRoom;
    const bool bLoaded = pRoom ? pSlot->picStrip.LoadInto(pConfig->strName.GetStr(),
                                                          blob.strData.GetStr(), blob.dwDataLen,
                                                          &pRoom, pSpare->dwRoom)
                               : pSlot->picStrip.Load(pConfig->strName.GetStr(),
                                                      blob.strData.GetStr(), blob.dwDataLen, true);
    // The strip's own allocation: the spare's when it took it.
    DWORD dwStripRoom = pSlot->picStrip.dwDataSize;
    if (pOffered && !pRoom)
    {
        dwStripRoom = pSpare->dwRoom;
        *pSpare = SPARESTRIP{nullptr, 0};
    }
    if (!bLoaded || !TakePictureBytes(pSlot->picStrip.dwDataSize))
        return false;

    FRAMELAYOUT layout;
    BYTE* pStrip = pSlot->picStrip.pImage;
    if (!layout.Measure(pStrip, pSlot->picStrip.dwDataSize, pConfig->dwWidth, pConfig->dwHeight,
                        pConfig->strName.GetLength()))
        return false;
    pSlot->dwFrameCount = layout.dwFrameCount;

    if (layout.bSplit)
    {
        if (!TakePictureBytes(layout.dwFrameCount * layout.dwFrameFileSize))
            return false;
        layout.RewriteStripHeaders(pStrip);
        pSlot->pFramePics = new CDibImage[layout.dwFrameCount];
        if (!pSlot->pFramePics)
            return false;
        for (DWORD i = 0; i < layout.dwFrameCount; ++i)
        {
            BYTE* pFrame = static_cast<BYTE*>(MemAlloc(layout.dwFrameFileSize));
            if (!pFrame)
                return false;
            layout.CopyFrame(pStrip, i, pFrame);
            pSlot->pFramePics[i].Prepare(nullptr);
            pSlot->pFramePics[i].Attach(pConfig->strName.GetStr(), pFrame, layout.dwFrameFileSize);
        }
        // The larger room is kept for the strips to come.
        if (pSpare && (!pSpare->pRoom || pSpare->dwRoom < dwStripRoom))
        {
            if (pSpare->pRoom)
                Free(pSpare->pRoom);
            *pSpare = SPARESTRIP{pSlot->picStrip.pImage, dwStripRoom};
            pSlot->picStrip.pImage = nullptr;
        }
        // Nothing draws from a strip that was cut: its rows would only take
        // memory while the character plays. Its bytes stay counted, so the
        // same characters fit the budget as when it was kept.
        pSlot->picStrip.Release();
    }

    pSlot->rcFrame = RECT{0, 0, pConfig->dwWidth, pConfig->dwHeight};
    const DWORD dwRgnBytes = layout.dwFrameCount * sizeof(HRGN);
    pSlot->phRgnFrames = static_cast<HRGN*>(MemAlloc(dwRgnBytes));
    if (!pSlot->phRgnFrames)
        return false;
    memset(pSlot->phRgnFrames, 0, dwRgnBytes);
    // Shapes are optional: without them the window is rectangular.
    if (!pConfig->strMaskName.HasData() && dwEntry < package.dwShapeBlobCount)
    {
        CRegionBuilder builder;
        builder.BuildShapeRegions(package.pShapeBlobs[dwEntry].strData, pSlot->rcFrame,
                                  pSlot->phRgnFrames, layout.dwFrameCount);
    }
    return true;
}

// A picture's strip and the frames cut from it need at least what its
// headers announce; when that is more than the budget has left, the picture
// is refused before gigabytes of rows are decoded only to be thrown away.
bool CCharacterSkin::FitsBeforeDecoding(const SKINBLOB& blob, const PICCONFIG& config) const
{
    DWORD dwLeast;
    // Headers Load refuses need no decoding either: Load says so at once.
    if (!CDibImage::LeastCompressedSize(blob.strData.GetStr(), blob.dwDataLen, &dwLeast))
        return true;
    ULONGLONG ullNeeded = dwLeast;
    // The frames' layout comes from the headers, which the source holds as
    // the strip will; a strip of at least dwLeast bytes is cut the same way
    // whatever its rows decode to.
    FRAMELAYOUT layout;
    if (layout.Measure(reinterpret_cast<const BYTE*>(blob.strData.GetStr()), dwLeast,
                       config.dwWidth, config.dwHeight, config.strName.GetLength()) &&
        layout.bSplit)
        ullNeeded += ULONGLONG(layout.dwFrameCount) * layout.dwFrameFileSize;
    return ullNeeded <= MAX_CHARACTER_BYTES - dwPictureBytes;
}

// Every picture keeps within its own ceiling; together they keep within the
// character's, so many large pictures are refused before memory runs out.
bool CCharacterSkin::TakePictureBytes(DWORD dwBytes)
{
    if (dwBytes > MAX_CHARACTER_BYTES - dwPictureBytes)
        return false;
    dwPictureBytes += dwBytes;
    return true;
}

void CCharacterSkin::ReleasePictures(HRGN hWindowOwned)
{
    dwPictureBytes = 0;
    if (pPics)
    {
        PICCONFIG* pConfigs = pPics[0].pConfig;
        for (DWORD i = 0; i < dwPicCount; ++i)
            ReleasePicture(&pPics[i], hWindowOwned);
        dwPicCount = 0;
        if (pConfigs)
            delete[] pConfigs;
        delete[] pPics;
        pPics = nullptr;
    }
    if (pPicMain)
    {
        ReleasePicture(pPicMain, hWindowOwned);
        delete pPicMain;
        pPicMain = nullptr;
    }
    if (pPicDrag)
    {
        ReleasePicture(pPicDrag, hWindowOwned);
        delete pPicDrag;
        pPicDrag = nullptr;
    }
}

void CCharacterSkin::ReleasePicture(PICSLOT* pSlot, HRGN hWindowOwned)
{
    if (pSlot->phRgnFrames)
    {
        for (DWORD i = 0; i < pSlot->dwFrameCount; ++i)
        {
            if (pSlot->phRgnFrames[i] && pSlot->phRgnFrames[i] != hWindowOwned)
                DeleteObject(pSlot->phRgnFrames[i]);
        }
    }
    pSlot->picStrip.Release();
    if (pSlot->pFramePics)
    {
        for (DWORD i = 0; i < pSlot->dwFrameCount; ++i)
            pSlot->pFramePics[i].Release();
        delete[] pSlot->pFramePics;
        pSlot->pFramePics = nullptr;
    }
    if (pSlot->phRgnFrames)
        MemFree(pSlot->phRgnFrames);
    pSlot->phRgnFrames = nullptr;
    if (pSlot->nIndex < 0 && pSlot->pConfig)
    {
        delete pSlot->pConfig;
        pSlot->pConfig = nullptr;
    }
}

bool CCharacterSkin::ParseMenu(const CStrBuf& text)
{
    // A menu is always destroyed before the next one is read.
    FatalGuard(pMenuRes == nullptr);
    MENUPICTURES pictures;
    pictures.pMain = pPicMain ? pPicMain->pConfig : nullptr;
    pictures.pDrag = pPicDrag ? pPicDrag->pConfig : nullptr;
    // The list configurations are one array, in the order of the list.
    pictures.pList = pPics ? pPics[0].pConfig : nullptr;
    pictures.dwListCount = dwPicCount;
    MENUPARSE parse;
    const bool bOk = ParseMenuConfig(text, pictures, pMenuLook, &parse);
    pMenuRes = parse.pRoot;
    bHasCloseItem = parse.bHasCloseItem;
    return bOk;
}

void CCharacterSkin::FreeMenuTree()
{
    ::FreeMenuTree(pMenuRes);
    pMenuRes = nullptr;
    bHasCloseItem = 0;
}

bool CCharacterSkin::NamesPackageMenu(const CStrBuf& menuName)
{
    CTextScanner name;
    menuName.AttachScanner(name);
    return menuName.HasData() && name.RestEquals(MENU_IN_PACKAGE);
}

bool CCharacterSkin::ReadMenuFile(const CStrBuf& menuName, CStrBuf& text) const
{
    // The name comes from whoever made the skin: it must not reach a drive,
    // a share (a server of theirs would see the user's credentials) or a
    // device, and the file is only ever read.
    CModulePath path;
    if (!IsRelativeNameInside(menuName.GetStr(), menuName.GetLength()) ||
        !package.File().Sibling(menuName.GetStr(), path))
        return false;
    CFileStream file;
    return file.OpenExistingW(path.OpenForm(), GENERIC_READ, FILE_SHARE_READ, 0) &&
           file.ReadWhole(text);
}

PICSLOT* CCharacterSkin::Slot(LONG nIndex) const
{
    if (nIndex == PIC_MAIN)
        return pPicMain;
    if (nIndex == PIC_DRAG)
        return pPicDrag;
    if (nIndex >= 0 && static_cast<DWORD>(nIndex) < dwPicCount)
        return &pPics[nIndex];
    return nullptr;
}
