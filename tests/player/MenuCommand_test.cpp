// The character's menu: built from the package's menu text when the main
// configuration names one, and the commands its items send back, called the
// way the menu manager delivers them.
#include "CharacterFixture.h"

#include "character/MenuConfig.h"
#include "character/MenuLook.h"
#include "character/MenuRes.h"
#include "skin/PicConfig.h"

#include "support/TempFile.h"

#include <gtest/gtest.h>

namespace
{

const char MENU_TEXT[] = "Ver=\"1\"\nMenuUI=\"16777215,0,255,65280\"\n"
                         "1=\"Freeze\"\n2=\"Walk\"\n3=\"Hide\"\n4=\"Quit\"\n32=\"Show\"\n"
                         "PicNum=\"3\"\nStand=\"stand\"\nCarry=\"carry\"\nSit=\"SIT\"\n";

// Main picture "stand" at (40, 50), drag picture "carry", list pictures
// "walk" at (200, 300) walking right and "sit".
bool LoadCharacter(TestCharacterWnd& wnd, const std::string& strMenu, bool bMain = true,
                   bool bDrag = true)
{
    STRIPLAYOUT strip;
    strip.nFrames = 3;
    std::string pics;
    skinkit::SKINPACKAGE pkg;
    if (bMain)
    {
        pics += "PicMain=\"" + PicEntry("stand", 40, 50, 8, 6, 10) + "\"\n";
        pkg.entries.push_back(MakeEntry(strip));
    }
    if (bDrag)
    {
        pics += "PicCap=\"" + PicEntry("carry", -1, -1, 8, 6, 10) + "\"\n";
        pkg.entries.push_back(MakeEntry(strip));
    }
    pics += "PicNum=\"2\"\nPic=\"" +
            PicEntryOf("walk").At(200, 300).Delay(10).Moving(10, 1).Text() + "\"\nPic=\"" +
            PicEntry("sit", -1, -1, 8, 6, 10) + "\"\n";
    pkg.entries.push_back(MakeEntry(strip));
    pkg.entries.push_back(MakeEntry(strip));
    pkg.strMainConf = MainConfig(pics, strMenu.empty() ? "" : "Menu.conf");
    pkg.strMenuConf = strMenu;
    return wnd.Load(WriteSkinFile("menu.exe", pkg));
}

// The state seen while a menu was open, and the menu closed from a timer so
// no test can wait on it.
TestCharacterWnd* g_pShown;
BYTE g_bFrozenWhileOpen;
BYTE g_bMenuOpenSeen;

void CALLBACK CloseMenu(HWND hWnd, UINT, UINT_PTR uId, DWORD)
{
    KillTimer(hWnd, uId);
    if (g_pShown)
    {
        g_bFrozenWhileOpen = g_pShown->bFrozen;
        g_bMenuOpenSeen = g_pShown->bMenuOpen;
    }
    EndMenu();
}

// The session ends while the menu is open: the end arrives inside the menu's
// modal loop.
void CALLBACK EndSessionInMenu(HWND hWnd, UINT, UINT_PTR uId, DWORD)
{
    KillTimer(hWnd, uId);
    SendMessageA(hWnd, WM_ENDSESSION, TRUE, 0);
    // Should the close not end the menu, this does, so no test can hang.
    SetTimer(hWnd, 98, 500, CloseMenu);
}

// A manager that notes whether it was deleted while its TranslateCommand
// was still running.
BYTE g_bTranslating;
BYTE g_bDeletedWhileTranslating;

class WatchedMenuMgr : public CMenuCustomMgr
{
public:
    ~WatchedMenuMgr() override
    {
        if (g_bTranslating)
            g_bDeletedWhileTranslating = 1;
    }
    LRESULT TranslateCommand(HMENU hPopup, UINT uPos) override
    {
        g_bTranslating = 1;
        const LRESULT lResult = CMenuCustomMgr::TranslateCommand(hPopup, uPos);
        g_bTranslating = 0;
        return lResult;
    }
};

// The character's menu rebuilt from the text on a watched manager, as
// CreateMenu builds it, with the context a Show at the root leaves.
void WatchMenu(TestCharacterWnd& wnd, const char* pText)
{
    wnd.DestroyMenu();
    ASSERT_TRUE(wnd.LoadMenuConfig(CStrBuf(pText, MEASURE)));
    WatchedMenuMgr* pMgr = new WatchedMenuMgr;
    ASSERT_NE(nullptr, pMgr);
    pMgr->Create(GetModuleHandleA(nullptr), wnd.Window(), wnd.skin.pMenuRes, 0);
    pMgr->SetLook(wnd.skin.pMenuLook);
    pMgr->dwCmdContext = MENU_ROOT_ID;
    wnd.pMenuMgr = pMgr;
    wnd.hMenuPopup = pMgr->GetMenuHandle();
}

// Counts the default procedure's calls on a window that no longer exists
// while it lives.
class DeadWindowDefaults
{
public:
    DeadWindowDefaults() : pfnSystem(CCharacterWnd::pfnDefWindowProc)
    {
        uCalls = 0;
        CCharacterWnd::pfnDefWindowProc = Record;
    }
    ~DeadWindowDefaults() { CCharacterWnd::pfnDefWindowProc = pfnSystem; }

    static UINT uCalls;

private:
    static LRESULT WINAPI Record(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (!IsWindow(hWnd))
        {
            ++uCalls;
            return 0;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    LRESULT(WINAPI* pfnSystem)(HWND, UINT, WPARAM, LPARAM);
};
UINT DeadWindowDefaults::uCalls;

// Another program's window takes the foreground (wParam FALSE), or the
// character's thread gets it back (TRUE), while the menu is open; should the
// menu stay, it is closed half a second later, noted.
BOOL g_bActivated;
BYTE g_bMenuLeftOpen;

void CALLBACK GiveUpOnMenu(HWND hWnd, UINT, UINT_PTR uId, DWORD)
{
    KillTimer(hWnd, uId);
    g_bMenuLeftOpen = 1;
    EndMenu();
}

void CALLBACK ActivationChangesInMenu(HWND hWnd, UINT, UINT_PTR uId, DWORD)
{
    KillTimer(hWnd, uId);
    SendMessageA(hWnd, WM_ACTIVATEAPP, g_bActivated, 0);
    SetTimer(hWnd, 98, 500, GiveUpOnMenu);
}

class MenuCommandTest : public testing::Test
{
protected:
    bool LoadCharacter(const std::string& strMenu, bool bMain = true, bool bDrag = true)
    {
        return ::LoadCharacter(wnd, strMenu, bMain, bDrag);
    }
    LRESULT Command(WORD wCmd, LPARAM lParam = MENU_ROOT_ID)
    {
        return wnd.OnMenuCommand(MAKEWPARAM(MENU_ROOT_ID, wCmd), lParam);
    }

    TestCharacterWnd wnd;
};

TEST_F(MenuCommandTest, PackageMenuIsBuilt)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    ASSERT_NE(nullptr, wnd.pMenuMgr);
    EXPECT_NE(nullptr, wnd.hMenuPopup);
    EXPECT_EQ(wnd.pMenuMgr->GetMenuHandle(), wnd.hMenuPopup);
    EXPECT_EQ(1, wnd.skin.bHasCloseItem);
    EXPECT_EQ(5, GetMenuItemCount(wnd.hMenuPopup));
    EXPECT_EQ(16777215u, wnd.skin.pMenuLook->crBack);
    EXPECT_EQ(65280u, wnd.skin.pMenuLook->crSelFrame);
    // The picture submenu's commands follow the pictures' names.
    HMENU hSub = GetSubMenu(wnd.hMenuPopup, 4);
    ASSERT_NE(nullptr, hSub);
    EXPECT_EQ(33u, GetMenuItemID(hSub, 0));
    EXPECT_EQ(34u, GetMenuItemID(hSub, 1));
    EXPECT_EQ(36u, GetMenuItemID(hSub, 2));

    EXPECT_TRUE(wnd.DestroyMenu());
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
    EXPECT_EQ(nullptr, wnd.skin.pMenuRes);
    EXPECT_EQ(nullptr, wnd.hMenuPopup);
}

TEST_F(MenuCommandTest, UnusableMenuTextsLeaveNoMenu)
{
    const char* const texts[] = {
        "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n\n1=\"Freeze\"\n",
        "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n32=\"Show\"\nPicNum=\"1\"\nStand=stand\n",
        "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n",
        "no menu at all",
    };
    for (const char* pText : texts)
    {
        TestCharacterWnd other;
        ASSERT_TRUE(::LoadCharacter(other, pText)) << pText;
        EXPECT_EQ(nullptr, other.pMenuMgr) << pText;
        EXPECT_EQ(nullptr, other.skin.pMenuRes) << pText;
        EXPECT_EQ(0, other.skin.bHasCloseItem) << pText;
        // Without a menu the right button does nothing.
        EXPECT_EQ(0, other.WindowProc(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1)));
        EXPECT_EQ(0, other.bFrozen);
    }
}

TEST_F(MenuCommandTest, AsManyPictureSubmenusAsTheTextAsksForStillBuild)
{
    std::string text = "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n";
    for (int i = 0; i < 40; ++i)
        text += "32=\"Show\"\n";
    text += "PicNum=\"1\"\nStand=\"stand\"\n";
    ASSERT_TRUE(LoadCharacter(text));
    ASSERT_NE(nullptr, wnd.pMenuMgr);
    EXPECT_EQ(MENU_MAX_POPUPS, wnd.pMenuMgr->uiMenuNum);
}

// A menu file named by the character is found in the character's folder
// whatever the current folder is, even when it is read-only; a name that
// leaves the folder (a full path, a share or device form) gives no menu.
TEST_F(MenuCommandTest, MenuFileIsReadFromTheCharactersFolderOnly)
{
    const std::string strFile = TestPath("menu-file.conf");
    ASSERT_TRUE(WriteWholeFile(strFile, std::string(MENU_TEXT)));
    CreateDirectoryA(TestPath("menus").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(TestPath("menus\\de.conf"), std::string(MENU_TEXT)));
    SetFileAttributesA(strFile.c_str(), FILE_ATTRIBUTE_READONLY);

    char szCwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szCwd);
    char szElsewhere[MAX_PATH];
    GetWindowsDirectoryA(szElsewhere, MAX_PATH);
    SetCurrentDirectoryA(szElsewhere);
    const struct
    {
        std::string strName;
        bool bMenu;
    } cases[] = {{"menu-file.conf", true},           {"menus/de.conf", true},
                 {"menus\\de.conf", true},           {strFile, false},
                 {"\\\\?\\" + strFile, false},     {"//?/" + strFile, false},
                 {"menus\\..\\menu-file.conf", false}, {"NUL", false}};
    for (const auto& c : cases)
    {
        STRIPLAYOUT strip;
        skinkit::SKINPACKAGE pkg;
        pkg.strMainConf = MainConfig(
            "PicMain=\"" + PicEntry("stand", 40, 50, 8, 6, 10) + "\"\nPicNum=\"0\"\n", c.strName);
        pkg.entries.push_back(MakeEntry(strip));
        TestCharacterWnd other;
        ASSERT_TRUE(other.Load(WriteSkinFile("menu-file.exe", pkg))) << c.strName;
        EXPECT_EQ(c.bMenu, other.pMenuMgr != nullptr) << c.strName;
    }
    SetCurrentDirectoryA(szCwd);
    SetFileAttributesA(strFile.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(MenuCommandTest, ReadingASecondMenuOverTheFirstIsTheFatalGuard)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    CStrBuf text(MENU_TEXT, MEASURE);
    EXPECT_EXIT(wnd.LoadMenuConfig(text), testing::ExitedWithCode(0), "");
    // Building again destroys the first menu before it reads the text.
    EXPECT_TRUE(wnd.CreateMenu(text));
    EXPECT_NE(nullptr, wnd.pMenuMgr);
}

TEST_F(MenuCommandTest, FreezeCommandToggles)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    EXPECT_EQ(0, Command(1));
    EXPECT_EQ(1, wnd.bFrozen);
    Command(1);
    EXPECT_EQ(0, wnd.bFrozen);
}

TEST_F(MenuCommandTest, WalkCommandStartsWithTheFirstListPictureAndStopsOnTheMain)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    Command(2);
    EXPECT_EQ(1, wnd.bMoving);
    EXPECT_EQ(0, wnd.ShownIndex());
    EXPECT_EQ((POINT{40, 50}), wnd.ptPos) << "walking starts where the character stands";
    wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    EXPECT_EQ(41, wnd.ptPos.x);
    Command(2);
    EXPECT_EQ(0, wnd.bMoving);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ(41, wnd.ptPos.x);
}

TEST_F(MenuCommandTest, WalkCommandWithoutAMainPictureKeepsTheListPicture)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT, false, false));
    ASSERT_EQ(1, wnd.bMoving) << "a character without a main picture walks from the start";
    ASSERT_EQ(0, wnd.ShownIndex());
    Command(2);
    EXPECT_EQ(0, wnd.bMoving);
    EXPECT_EQ(0, wnd.ShownIndex());
    const LONG x = wnd.ptPos.x;
    wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    EXPECT_EQ(x, wnd.ptPos.x);
}

TEST_F(MenuCommandTest, PictureCommandsSwitchOnlyToPicturesThatExist)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT, true, false));
    const struct
    {
        WORD wCmd;
        LONG nExpect;
    } cases[] = {{35, 0}, {36, 1}, {33, PIC_MAIN}, {34, PIC_MAIN}, {37, PIC_MAIN},
                 {36, 1}, {0, 1},  {5, 1},         {32, 1},        {65535, 1}};
    for (const auto& c : cases)
    {
        Command(c.wCmd);
        EXPECT_EQ(c.nExpect, wnd.ShownIndex()) << "command " << c.wCmd;
    }
    EXPECT_EQ((POINT{40, 50}), wnd.ptPos) << "switching keeps the window's place";
}

TEST_F(MenuCommandTest, CommandsFromElsewhereAreIgnored)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    Command(1, 6999);
    Command(35, 0);
    EXPECT_EQ(0, wnd.bFrozen);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
}

TEST_F(MenuCommandTest, HideAndEndCommands)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    TrayRecorder tray;
    Command(3);
    EXPECT_EQ(1, wnd.bInTray);
    // Chosen from the icon's menu, the same item brings the character back.
    Command(3);
    ASSERT_EQ(2u, TrayRecorder::calls.size());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), TrayRecorder::calls[1].dwMessage);
    EXPECT_EQ(0, wnd.bInTray);
    EXPECT_TRUE(IsWindowVisible(wnd.Window()));

    HWND hWnd = wnd.Window();
    wnd.SetTimerHandler();
    Command(4);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
    EXPECT_EQ(nullptr, wnd.skin.pPicMain);
}

// The whole way of a choice: WM_MENUCOMMAND with the popup and position,
// the manager's WM_MENUCUSTOMCMD, the command.
TEST_F(MenuCommandTest, ChosenItemReachesTheCommand)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    // The context comes from the latest Show; a menu closed at once sets it.
    SetTimer(wnd.Window(), 99, 50, CloseMenu);
    wnd.ShowMenu(POINT{1, 1});
    SendMessageA(wnd.Window(), WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(wnd.hMenuPopup));
    EXPECT_EQ(1, wnd.bFrozen) << "item 1 at position 0 freezes";
    HMENU hSub = GetSubMenu(wnd.hMenuPopup, 4);
    SendMessageA(wnd.Window(), WM_MENUCOMMAND, 2, reinterpret_cast<LPARAM>(hSub));
    EXPECT_EQ(1, wnd.ShownIndex()) << "the submenu's third item shows list picture 1";
}

TEST_F(MenuCommandTest, RightClickStandsStillWhileTheMenuIsOpen)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    for (BYTE bFrozenBefore : {0, 1})
    {
        if (bFrozenBefore)
            Command(1);
        g_pShown = &wnd;
        g_bFrozenWhileOpen = 0;
        SetTimer(wnd.Window(), 99, 50, CloseMenu);
        wnd.WindowProc(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
        g_pShown = nullptr;
        EXPECT_EQ(1, g_bFrozenWhileOpen);
        EXPECT_EQ(bFrozenBefore, wnd.bFrozen) << "closed without a choice: as before";
        EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    }
}

// Once another program has the foreground, Escape goes to that program: the
// menu closes then, and the character goes on as before it opened.
TEST_F(MenuCommandTest, MenuClosesWhenAnotherProgramTakesTheForeground)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    for (BOOL bActivated : {FALSE, TRUE})
    {
        g_bActivated = bActivated;
        g_bMenuLeftOpen = 0;
        SetTimer(wnd.Window(), 99, 50, ActivationChangesInMenu);
        wnd.WindowProc(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
        KillTimer(wnd.Window(), 98);
        EXPECT_EQ(bActivated ? 1 : 0, g_bMenuLeftOpen) << bActivated;
        EXPECT_EQ(0, wnd.bMenuOpen);
        EXPECT_EQ(0, wnd.bFrozen) << bActivated;
    }
}

// The close waits until the menu's loop has let go of the manager, then runs
// in full.
TEST_F(MenuCommandTest, SessionEndingInsideTheMenuClosesAfterIt)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    wnd.SetTimerHandler();
    HWND hWnd = wnd.Window();
    SetTimer(hWnd, 99, 50, EndSessionInMenu);
    wnd.WindowProc(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
    EXPECT_EQ(nullptr, wnd.skin.pPicMain);
}

// The end item chosen: the manager's command closes the window only once the
// manager has returned from it and every handler has done with the window,
// and the close runs in full.
TEST_F(MenuCommandTest, EndChosenFromTheMenuClosesOnceTheCommandHasReturned)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    wnd.SetTimerHandler();
    WatchMenu(wnd, MENU_TEXT);
    HWND hWnd = wnd.Window();
    const HMENU hRoot = wnd.hMenuPopup;
    DeadWindowDefaults defaults;
    g_bDeletedWhileTranslating = 0;
    // "Quit", command 4, is the root's fourth item.
    SendMessageA(hWnd, WM_MENUCOMMAND, 3, reinterpret_cast<LPARAM>(hRoot));
    EXPECT_EQ(0, g_bDeletedWhileTranslating) << "the manager outlives its own call";
    EXPECT_EQ(0u, DeadWindowDefaults::uCalls) << "no handler goes on with the window gone";
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
    EXPECT_EQ(nullptr, wnd.skin.pPicMain);
    EXPECT_EQ(0u, wnd.skin.dwPicCount);
    EXPECT_EQ(1, wnd.bFrozen);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
}

// The same command sent on its own, from outside any menu handler.
TEST_F(MenuCommandTest, EndCommandSentOnItsOwnClosesAfterItsHandler)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    wnd.SetTimerHandler();
    HWND hWnd = wnd.Window();
    DeadWindowDefaults defaults;
    SendMessageA(hWnd, WM_MENUCUSTOMCMD, MAKEWPARAM(MENU_ROOT_ID, 4), MENU_ROOT_ID);
    EXPECT_EQ(0u, DeadWindowDefaults::uCalls);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
}

// While the character is carried the right button opens nothing, and the
// state saved when the drag began is the one restored when it ends.
TEST_F(MenuCommandTest, RightClickWhileCarriedLeavesItRunningAfterTheDrop)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT, true, false));
    wnd.RouteMessages();
    ASSERT_EQ(0, wnd.bFrozen);
    wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SetTimer(wnd.Window(), 99, 50, CloseMenu);
    wnd.WindowProc(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(2, 2));
    KillTimer(wnd.Window(), 99);
    wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(6, 4));
    EXPECT_EQ(0, wnd.bFrozen) << "running before the drag: running after it";
    const DWORD dwFrame = wnd.CurrentPicture(false, false)->dwCurFrame;
    wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
    EXPECT_NE(dwFrame, wnd.CurrentPicture(false, false)->dwCurFrame) << "and animating";
}

// A list picture chosen from the menu plays its own repeat count from the
// start, whatever the picture before it had counted.
TEST_F(MenuCommandTest, PictureChosenFromTheMenuPlaysItsWholeRepeat)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.skin.pPics[0].pConfig->dwRepeat = 4;
    wnd.skin.pPics[1].pConfig->dwRepeat = 4;
    Command(35);
    for (int i = 0; i < 3; ++i)
        wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
    ASSERT_EQ(0, wnd.ShownIndex());
    Command(36);
    for (int i = 0; i < 4; ++i)
    {
        wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
        EXPECT_EQ(1, wnd.ShownIndex()) << "step " << i;
    }
    wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
    EXPECT_NE(1, wnd.ShownIndex()) << "its repeat done, it hands over";
}

// A right click on the icon of a hidden character opens its menu at the
// cursor; a left click still brings it back.
TEST_F(MenuCommandTest, TheIconsRightClickOpensTheMenu)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    TrayRecorder tray;
    ASSERT_TRUE(wnd.HideToTray());
    for (UINT uMouse : {WM_RBUTTONUP, WM_LBUTTONUP})
    {
        g_pShown = &wnd;
        g_bMenuOpenSeen = 0;
        SetTimer(wnd.Window(), 99, 50, CloseMenu);
        SendMessageA(wnd.Window(), WM_TRAYICON, TRAY_ICON_ID, uMouse);
        KillTimer(wnd.Window(), 99);
        g_pShown = nullptr;
        EXPECT_EQ(uMouse == WM_RBUTTONUP ? 1 : 0, g_bMenuOpenSeen) << uMouse;
        EXPECT_EQ(uMouse == WM_RBUTTONUP ? 1 : 0, wnd.bInTray) << uMouse;
    }
    EXPECT_EQ(0, wnd.bMenuOpen);
}

// The icon's menu works on the hidden character as on the character itself:
// what it chooses shows when the character comes back, and it stays still
// until then.
TEST_F(MenuCommandTest, TheIconsMenuActsOnTheHiddenCharacter)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    TrayRecorder tray;
    ASSERT_TRUE(wnd.HideToTray());
    Command(1);
    EXPECT_EQ(1, wnd.bFrozen) << "hidden, it stands still";
    Command(3);
    EXPECT_EQ(0, wnd.bInTray);
    EXPECT_EQ(1, wnd.bFrozen) << "frozen from the icon's menu: frozen when it comes back";

    Command(1);
    ASSERT_EQ(0, wnd.bFrozen);
    ASSERT_TRUE(wnd.HideToTray());
    Command(2);
    EXPECT_EQ(1, wnd.bFrozen) << "set walking, it still waits while hidden";
    EXPECT_EQ(0, wnd.ShownIndex());
    const POINT ptHidden = wnd.ptPos;
    for (int i = 0; i < 5; ++i)
        wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    EXPECT_EQ(ptHidden, wnd.ptPos);
    Command(3);
    EXPECT_EQ(0, wnd.bFrozen) << "and walks when it comes back";
    wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    EXPECT_FALSE(ptHidden == wnd.ptPos);
}

// The session ends while the icon's menu is open: the close waits for the
// menu's loop, then runs in full, the icon going with it.
TEST_F(MenuCommandTest, SessionEndingInsideTheIconsMenuClosesAfterIt)
{
    ASSERT_TRUE(LoadCharacter(MENU_TEXT));
    wnd.RouteMessages();
    wnd.SetTimerHandler();
    TrayRecorder tray;
    ASSERT_TRUE(wnd.HideToTray());
    HWND hWnd = wnd.Window();
    SetTimer(hWnd, 99, 50, EndSessionInMenu);
    SendMessageA(hWnd, WM_TRAYICON, TRAY_ICON_ID, WM_RBUTTONUP);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.pMenuMgr);
    ASSERT_EQ(2u, TrayRecorder::calls.size());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), TrayRecorder::calls[1].dwMessage);
}

} // namespace
