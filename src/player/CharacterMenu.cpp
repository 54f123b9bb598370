// The character's skinned menu: built from the menu configuration, popped up
// at the mouse, the messages the system sends about it, and the commands its
// items send back.
#include "CharacterWnd.h"

#include "character/MenuConfig.h"
#include "menu/MenuCustomMgr.h"
#include "character/MenuRes.h"
#include "menu/MenuHook.h"
#include "skin/PicConfig.h"
#include "report/Fatal.h"

#include <windowsx.h>

bool CCharacterWnd::LoadMenuConfig(const CStrBuf& text)
{
    return skin.ParseMenu(text);
}

bool CCharacterWnd::CreateMenu(const CStrBuf& menuText)
{
    DestroyMenu();
    if (pMenuHook)
        pMenuHook->BeforeMenuBuilt();
    // A menu text the player cannot use leaves the character without a menu.
    if (!LoadMenuConfig(menuText))
        return true;
    pMenuMgr = new CMenuCustomMgr;
    if (!pMenuMgr)
    {
        skin.FreeMenuTree();
        return true;
    }
    pMenuMgr->Create(hInstance, hWnd, skin.pMenuRes, 0);
    hMenuPopup = pMenuMgr->GetMenuHandle();
    if (hMenuPopup)
        pMenuMgr->SetLook(skin.pMenuLook);
    return true;
}

bool CCharacterWnd::DestroyMenu()
{
    // Never while a handler is still inside the manager or about to use it:
    // a close asked for then waits (EndMenuUse).
    FatalGuard(uMenuUsers == 0);
    if (pMenuMgr)
    {
        // The manager owns the record tree and releases it here.
        pMenuMgr->Destroy();
        pMenuMgr->FreeMetrics();
        pMenuMgr.Reset(nullptr);
        skin.pMenuRes = nullptr;
        if (pMenuHook)
            pMenuHook->AfterMenuDestroyed();
    }
    hMenuPopup = nullptr;
    return true;
}

bool CCharacterWnd::ShowMenu(POINT pt)
{
    ClientToScreen(hWnd, &pt);
    return TrackMenu(pt);
}

bool CCharacterWnd::TrackMenu(POINT ptScreen)
{
    FatalGuard(pMenuMgr != nullptr);
    BeginMenuUse();
    bMenuOpen = 1;
    pMenuMgr->Show(MENU_ROOT_ID, &ptScreen, MENU_ROOT_ID);
    bMenuOpen = 0;
    return EndMenuUse();
}

void CCharacterWnd::BeginMenuUse()
{
    ++uMenuUsers;
}

// A close asked for meanwhile (the session ending inside the menu's loop, the
// end item's command inside the manager's TranslateCommand) waited for the
// outermost user to let go of the manager and the window; it runs now.
bool CCharacterWnd::EndMenuUse()
{
    --uMenuUsers;
    if (uMenuUsers || !bCloseAfterMenu)
        return false;
    Close();
    return true;
}

// wParam FALSE: another program's window has taken the foreground. Its
// thread gets the keys from now on, so Escape can no longer reach an open
// menu, and Wine leaves the menu's loop running (the capture stays on the
// popup) with the character frozen until a click lands outside it. The menu
// closes instead, as though the user had left it.
LRESULT CCharacterWnd::OnActivateApp(WPARAM wParam, LPARAM lParam)
{
    if (!wParam && bMenuOpen)
        EndMenu();
    return Default(WM_ACTIVATEAPP, wParam, lParam);
}

// While a menu is open: its owner-drawn items are painted by the manager.
LRESULT CCharacterWnd::OnDrawItem(const DRAWITEMSTRUCT* pItem)
{
    if (pItem->CtlType == ODT_MENU && pMenuMgr)
        pMenuMgr->DrawItem(pItem);
    return 0;
}

// Before a menu first shows: every item has the size its popup measured.
LRESULT CCharacterWnd::OnMeasureItem(MEASUREITEMSTRUCT* pItem)
{
    if (pMenuMgr)
        pMenuMgr->MeasureItem(pItem);
    return 0;
}

// Posted after the menu closed on a choice: the popup in lParam, the item's
// position in wParam. The manager sends the item's command back to us.
LRESULT CCharacterWnd::OnMenuCommandMessage(WPARAM wParam, LPARAM lParam)
{
    BeginMenuUse();
    if (pMenuMgr)
        pMenuMgr->TranslateCommand(reinterpret_cast<HMENU>(lParam), static_cast<UINT>(wParam));
    const LRESULT lResult = Default(WM_MENUCOMMAND, wParam, lParam);
    EndMenuUse();
    return lResult;
}

// The menu runs modally in here; the character stands still while it is
// open and goes back to its earlier state afterwards. A choice arrives later
// as WM_MENUCOMMAND, so each command acts on the restored state.
//
// While the character is carried the right button does nothing: the menu
// would take the mouse from the drag, and the state saved when the drag
// began must be the one restored when it ends.
LRESULT CCharacterWnd::OnRightButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (pMenuMgr && !motion.bDragging)
    {
        bWasFrozen = motion.bFrozen;
        Freeze();
        if (ShowMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        Resume(KEEP_GEOMETRY, USE_POSITION);
        motion.bFrozen = bWasFrozen;
        SyncTimers();
        SyncWatches();
    }
    return Default(WM_RBUTTONDOWN, wParam, lParam);
}

// WM_MENUCUSTOMCMD, sent by the manager: the command in the high word of
// wParam, the context in lParam.
LRESULT CCharacterWnd::OnMenuCustomCommand(WPARAM wParam, LPARAM lParam)
{
    BeginMenuUse();
    if (pMenuMgr)
        OnMenuCommand(wParam, lParam);
    const LRESULT lResult = Default(WM_MENUCUSTOMCMD, wParam, lParam);
    EndMenuUse();
    return lResult;
}

// WM_MENUCUSTOMCMD from the manager: the command in the high word of wParam,
// the menu's context (MENU_ROOT_ID) in lParam.
LRESULT CCharacterWnd::OnMenuCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != static_cast<LPARAM>(MENU_ROOT_ID))
        return 0;
    const WORD wCmd = HIWORD(wParam);
    switch (wCmd)
    {
    case MENU_CMD_FREEZE:
        ToggleFreeze();
        break;
    case MENU_CMD_WALK:
        ToggleWalk();
        break;
    case MENU_CMD_HIDE:
        ToggleHidden();
        break;
    case MENU_CMD_CLOSE:
        Close();
        break;
    case MENU_CMD_SHOW_MAIN:
        ShowChosenPicture(PIC_MAIN);
        break;
    case MENU_CMD_SHOW_DRAG:
        ShowChosenPicture(PIC_DRAG);
        break;
    default:
        if (wCmd >= MENU_CMD_SHOW_LIST)
            ShowChosenPicture(static_cast<LONG>(wCmd - MENU_CMD_SHOW_LIST));
        break;
    }
    // A command chosen from the icon's menu that set the character going
    // leaves it still while it is hidden, to go on when it comes back.
    if (bInTray && !motion.bFrozen)
    {
        Freeze();
        bFrozenBeforeTray = 0;
    }
    return 0;
}

void CCharacterWnd::ToggleFreeze()
{
    // Hidden, the character stands still anyway: the item chooses whether it
    // goes on when it comes back.
    if (bInTray)
        bFrozenBeforeTray = bFrozenBeforeTray ? 0 : 1;
    else if (!motion.bFrozen)
        FreezeShown();
    else
        ResumeShown();
}

// The motion's: the walk, and a picture a menu item names.
void CCharacterWnd::ToggleWalk()
{
    motion.ToggleWalk();
}

// From the icon's menu the same item brings the character back.
void CCharacterWnd::ToggleHidden()
{
    if (!bInTray)
        HideToTray();
    else
        RestoreFromTray();
}

void CCharacterWnd::ShowChosenPicture(LONG nIndex)
{
    motion.ChoosePicture(nIndex);
}
