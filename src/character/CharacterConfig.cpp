// The main configuration: which pictures the character has, bound in order to
// the package's entries, and where its menu comes from. Keys are searched
// ignoring case from fixed starting points; values are quoted.
#include "CharacterWnd.h"

#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/FileStream.h"

namespace
{

const char* const MENU_IN_PACKAGE = "Menu.conf";

// Finds a key from the scanner's cursor and leaves the result on its value.
bool FindValue(const CTextScanner& from, const char* pKey, CTextScanner& value)
{
    value = from.FindText(pKey);
    if (!value.HasMore())
        return false;
    value.Skip(static_cast<DWORD>(strlen(pKey)));
    return true;
}

// A required quoted number followed by a line end; the scanner ends up at the
// next line.
bool ReadNumberLine(const CTextScanner& from, const char* pKey, UINT* pValue, CTextScanner& next)
{
    return FindValue(from, pKey, next) && ReadUIntValue('"', next, pValue) && next.NextLine();
}

} // namespace

bool CCharacterWnd::ParsePicConfig(const CTextScanner& scanner, PICSLOT& slot)
{
    return ::ParsePicConfig(scanner, *slot.pConfig);
}

bool CCharacterWnd::ParsePictureEntry(const CTextScanner& value, CStrBuf& entry, PICSLOT& slot)
{
    entry.Release();
    if (!value.ReadQuoted(entry, 0))
        return false;
    CTextScanner fields;
    entry.AttachScanner(fields);
    return ParsePicConfig(fields, slot);
}

// The main and drag pictures: one slot and one configuration each, which
// never move and never hand over by themselves.
bool CCharacterWnd::ParseSinglePicture(const CTextScanner& from, const char* pKey, LONG nIndex,
                                       CStrBuf& entry, PICSLOT*& pSlot)
{
    CTextScanner value;
    if (!FindValue(from, pKey, value))
        return true;
    pSlot = new PICSLOT;
    if (!pSlot)
        return false;
    pSlot->nIndex = nIndex;
    pSlot->pConfig = new PICCONFIG;
    if (!pSlot->pConfig || !ParsePictureEntry(value, entry, *pSlot))
        return false;
    pSlot->pConfig->dwMoveInterval = 0;
    pSlot->pConfig->dwRepeat = 0;
    return true;
}

bool CCharacterWnd::LoadConfig()
{
    if (!strConfigText.HasData())
        return false;
    return LoadMainConfig(strConfigText);
}

bool CCharacterWnd::LoadMainConfig(const CStrBuf& text)
{
    CTextScanner start;
    text.AttachScanner(start);
    CTextScanner pos;
    UINT uVersion = 0;
    CStrBuf menuName;
    CStrBuf entry;
    PICSLOT* pMain = nullptr;
    PICSLOT* pDrag = nullptr;
    PICSLOT* pList = nullptr;
    PICCONFIG* pListConfigs = nullptr;
    DWORD dwListLen = 0;
    UINT uPicNum = 0;
    bool bOk = ReadNumberLine(start, "VerMajor=", &uVersion, pos) &&
               ReadNumberLine(start, "VerMinor=", &uVersion, pos);

    if (bOk)
    {
        // The menu is optional; without it "Top=" is searched from the same place.
        CTextScanner menuValue;
        if (FindValue(pos, "Menu=", menuValue))
        {
            bOk = menuValue.ReadQuoted(menuName, 0) && menuValue.NextLine();
            pos = menuValue;
        }
    }
    SHORT nTop = 0;
    CTextScanner picStart;
    bOk = bOk && FindValue(pos, "Top=", picStart) && ReadShortValue('"', picStart, &nTop) &&
          picStart.NextLine();

    bOk = bOk && ParseSinglePicture(picStart, "PicMain=", PIC_MAIN, entry, pMain) &&
          ParseSinglePicture(picStart, "PicCap=", PIC_DRAG, entry, pDrag) &&
          ReadNumberLine(picStart, "PicNum=", &uPicNum, pos);

    if (bOk && uPicNum == 0)
        bOk = pMain != nullptr;
    else if (bOk)
    {
        // Every list picture needs a package entry, so a list longer than
        // the entries plus one fails its load whatever follows: the arrays
        // need no more room than that, however large the announced count.
        const DWORD dwSlots = uPicNum <= dwPicBlobCount ? uPicNum : dwPicBlobCount + 1;
        pList = new PICSLOT[dwSlots];
        pListConfigs = pList ? new PICCONFIG[dwSlots] : nullptr;
        bOk = pListConfigs != nullptr;
        for (DWORD i = 0; bOk && i < dwSlots; ++i)
            pList[i].nIndex = static_cast<LONG>(i);
        // The list is cut at the first missing or broken entry.
        CTextScanner value;
        while (bOk && dwListLen < dwSlots && FindValue(pos, "Pic=", value))
        {
            pList[dwListLen].pConfig = &pListConfigs[dwListLen];
            if (!ParsePictureEntry(value, entry, pList[dwListLen]))
            {
                pList[dwListLen].pConfig = nullptr;
                break;
            }
            ++dwListLen;
            if (!value.NextLine())
                break;
            pos = value;
        }
        bOk = bOk && dwListLen != 0;
    }

    // Entries are bound by position: main, drag, then the list in order.
    DWORD dwEntry = 0;
    if (bOk && pMain)
    {
        PICCONFIG* pConfig = pMain->pConfig;
        if (pConfig->nX == -1)
            pConfig->nX = 0;
        if (pConfig->nY == -1)
            pConfig->nY = 0;
        bOk = LoadPictureFrames(pMain, dwEntry++);
    }
    if (bOk && pDrag)
    {
        bOk = LoadPictureFrames(pDrag, dwEntry++);
    }
    for (DWORD i = 0; bOk && i < dwListLen; ++i)
        bOk = LoadPictureFrames(&pList[i], dwEntry++);

    if (bOk)
    {
        dwPicCount = dwListLen;
        pPics = pList;
        pPicMain = pMain;
        pPicDrag = pDrag;

        if ((!bMoving || dwPicCount == 0) && pPicMain)
            nCurPic = PIC_MAIN;
        else
        {
            nCurPic = 0;
            if (!pPicMain)
                bMoving = 1;
        }
        if (!pPicMain && (pPics[nCurPic].pConfig->nX == -1 || pPics[nCurPic].pConfig->nY == -1))
            ptPos = POINT{0, 0};

        StartAnimation(true, true);
        bOk = LoadMenu(menuName);
        if (bOk)
        {
            ApplyFrameRegion(0);
            return true;
        }
    }

    // Failure: nothing of this load stays with the window. The pictures go to
    // the window first (if they are not there yet), so one release serves
    // a load that failed before the hand-over and one that failed after it.
    if (pList)
        pList[0].pConfig = pListConfigs;
    dwPicCount = dwListLen;
    pPics = pList;
    pPicMain = pMain;
    pPicDrag = pDrag;
    ReleasePictures();
    nCurPic = PIC_NONE;
    return false;
}

bool CCharacterWnd::LoadMenu(const CStrBuf& menuName)
{
    if (!menuName.HasData())
        return true;
    CTextScanner name;
    menuName.AttachScanner(name);
    if (name.RestEquals(MENU_IN_PACKAGE))
        return strMenuText.HasData() && CreateMenu(strMenuText);

    // Any other name is a file; a missing or unreadable one leaves the
    // character without a menu.
    CFileStream file;
    CStrBuf menuText;
    if (file.OpenExisting(menuName.GetStr(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, 0) &&
        file.ReadWhole(menuText))
        CreateMenu(menuText);
    file.Close();
    return true;
}
