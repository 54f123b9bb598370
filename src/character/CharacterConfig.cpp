// Loading the main configuration: the parsed pictures (MainConfig.h) go to
// the window, are bound in order to the package's entries and loaded; then
// the first picture is chosen, the animation started and the menu built.
#include "CharacterWnd.h"

#include "MainConfig.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/FileStream.h"
#include "util/RelativeName.h"

namespace
{

const char* const MENU_IN_PACKAGE = "Menu.conf";

} // namespace

bool CCharacterWnd::ParsePicConfig(const CTextScanner& scanner, PICSLOT& slot)
{
    return ::ParsePicConfig(scanner, *slot.pConfig);
}

bool CCharacterWnd::LoadConfig()
{
    if (!strConfigText.HasData())
        return false;
    return LoadMainConfig(strConfigText);
}

bool CCharacterWnd::LoadMainConfig(const CStrBuf& text)
{
    MAINCONFIG config;
    const bool bParsed = ParseMainConfig(text, dwPicBlobCount, config);
    // The pictures go to the window whatever the parse made of them, so one
    // release serves every failure below.
    TakePictures(config);
    // A menu the package should hold but does not fails the load before the
    // window first shows, not a moment after.
    if (bParsed && !LacksPackageMenu(config.strMenuName) && LoadPictures())
    {
        ChooseFirstPicture();
        StartAnimation(APPLY_GEOMETRY, USE_POSITION);
        if (LoadMenu(config.strMenuName))
        {
            ApplyFrameRegion(0);
            return true;
        }
    }
    ReleasePictures();
    nCurPic = PIC_NONE;
    return false;
}

void CCharacterWnd::TakePictures(MAINCONFIG& config)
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

// Entries are bound by position: main, drag, then the list in order.
bool CCharacterWnd::LoadPictures()
{
    DWORD dwEntry = 0;
    if (pPicMain)
    {
        PICCONFIG* pConfig = pPicMain->pConfig;
        if (pConfig->nX == -1)
            pConfig->nX = 0;
        if (pConfig->nY == -1)
            pConfig->nY = 0;
        if (!LoadPictureFrames(pPicMain, dwEntry++))
            return false;
    }
    if (pPicDrag && !LoadPictureFrames(pPicDrag, dwEntry++))
        return false;
    for (DWORD i = 0; i < dwPicCount; ++i)
    {
        if (!LoadPictureFrames(&pPics[i], dwEntry++))
            return false;
    }
    return true;
}

// A character with a main picture starts on it; one without walks from the
// start with list picture 0.
void CCharacterWnd::ChooseFirstPicture()
{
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
}

static bool NamesPackageMenu(const CStrBuf& menuName)
{
    CTextScanner name;
    menuName.AttachScanner(name);
    return menuName.HasData() && name.RestEquals(MENU_IN_PACKAGE);
}

bool CCharacterWnd::LacksPackageMenu(const CStrBuf& menuName) const
{
    return NamesPackageMenu(menuName) && !strMenuText.HasData();
}

bool CCharacterWnd::LoadMenu(const CStrBuf& menuName)
{
    if (!menuName.HasData())
        return true;
    if (NamesPackageMenu(menuName))
        return strMenuText.HasData() && CreateMenu(strMenuText);

    // Any other name is a file in the character's folder; a missing,
    // unreadable or unsafe one leaves the character without a menu. The name
    // comes from whoever made the skin: it must not reach a drive, a share (a
    // server of theirs would see the user's credentials) or a device, and the
    // file is only ever read.
    CModulePath path;
    if (!IsRelativeNameInside(menuName.GetStr(), menuName.GetLength()) ||
        !skinFile.Sibling(menuName.GetStr(), path))
        return true;
    CFileStream file;
    CStrBuf menuText;
    if (file.OpenExistingW(path.OpenForm(), GENERIC_READ, FILE_SHARE_READ, 0) &&
        file.ReadWhole(menuText))
        CreateMenu(menuText);
    file.Close();
    return true;
}
