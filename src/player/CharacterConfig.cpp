// Reading the package and loading the main configuration: the parsed
// pictures (MainConfig.h) go to the skin, are bound in order to the
// package's entries and loaded; then the first picture is chosen, the
// animation started and the menu built.
#include "CharacterWnd.h"

#include "character/MainConfig.h"
#include "skin/PicConfig.h"

bool CCharacterWnd::ParsePicConfig(const CTextScanner& scanner, PICSLOT& slot)
{
    return ::ParsePicConfig(scanner, *slot.pConfig);
}

bool CCharacterWnd::ReadSkinPackage()
{
    return pSkinSource ? skin.package.ReadFrom(pSkinSource) : skin.package.ReadFromModule(hInstance);
}

bool CCharacterWnd::ReadSkinPackageFrom(const char* pPath)
{
    return skin.package.ReadFrom(pPath);
}

bool CCharacterWnd::LoadConfig()
{
    if (!skin.package.strConfigText.HasData())
        return false;
    return LoadMainConfig(skin.package.strConfigText);
}

bool CCharacterWnd::LoadMainConfig(const CStrBuf& text)
{
    MAINCONFIG config;
    const bool bParsed = ParseMainConfig(text, skin.package.dwPicBlobCount, config);
    // The pictures go to the window whatever the parse made of them, so one
    // release serves every failure below.
    TakePictures(config);
    // A menu the package should hold but does not fails the load before the
    // window first shows, not a moment after.
    if (bParsed && !LacksPackageMenu(config.strMenuName) && LoadPictures())
    {
        skin.package.ReleaseBlobBytes();
        // How the desktop and the foreground are watched depends on it.
        bEventsFromOthers = pfnCrossProcessEvents() ? 1 : 0;
        LoadDesktopConfig(text);
        LoadBehaviourConfig(text);
        LoadFullScreenConfig(text);
        LoadScaleConfig(text);
        // The places are held at the scale too: the main monitor's until the
        // character has one of its own, and then that one's.
        TakeScale(ScaleAt(POINT{0, 0}));
        motion.ChooseFirstPicture();
        StartAnimation(APPLY_GEOMETRY, USE_POSITION);
        FollowMonitorScale(true);
        if (LoadMenu(config.strMenuName))
        {
            ApplyFrameRegion(0);
            return true;
        }
    }
    ReleasePictures();
    motion.Select(PIC_NONE);
    return false;
}

void CCharacterWnd::TakePictures(MAINCONFIG& config)
{
    skin.TakePictures(config);
}

bool CCharacterWnd::LoadPictures()
{
    return skin.LoadPictures();
}

bool CCharacterWnd::LacksPackageMenu(const CStrBuf& menuName) const
{
    return CCharacterSkin::NamesPackageMenu(menuName) && !skin.package.strMenuText.HasData();
}

bool CCharacterWnd::LoadMenu(const CStrBuf& menuName)
{
    if (!menuName.HasData())
        return true;
    if (CCharacterSkin::NamesPackageMenu(menuName))
        return skin.package.strMenuText.HasData() && CreateMenu(skin.package.strMenuText);
    // Any other name is a file in the character's folder; a missing,
    // unreadable or unsafe one leaves the character without a menu.
    CStrBuf menuText;
    if (skin.ReadMenuFile(menuName, menuText))
        CreateMenu(menuText);
    return true;
}
