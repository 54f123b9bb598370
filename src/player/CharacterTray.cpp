// Hiding the character to an icon in the notification area and bringing it
// back with a click on the icon. The window has no task-bar button, so the
// icon is the only way back: when it cannot be added (no notification area
// yet, as at log-on before the shell is up) the character stays on screen,
// and when the shell restarts while it is hidden the icon is added again.
#include "CharacterWnd.h"

#include <string.h>

namespace
{

// The record's first form: the tip is 64 bytes, and nothing after it exists.
const DWORD TRAY_RECORD_SIZE = NOTIFYICONDATAA_V1_SIZE;
const char TRAY_TIP[] = " Click to show ";
const int SMALL_ICON = 16;
const int LARGE_ICON = 32;

static_assert(TRAY_RECORD_SIZE == 88, "the first form of the record is 88 bytes");
static_assert(sizeof TRAY_TIP == 16, "the tip is copied as 16 bytes");

HICON LoadTrayIcon(HINSTANCE hInstance)
{
    HICON hIcon = static_cast<HICON>(LoadImageA(hInstance, MAKEINTRESOURCEA(TRAY_ICON_ID),
                                                IMAGE_ICON, SMALL_ICON, SMALL_ICON, 0));
    if (!hIcon)
        hIcon = static_cast<HICON>(LoadImageA(hInstance, MAKEINTRESOURCEA(TRAY_ICON_ID), IMAGE_ICON,
                                              LARGE_ICON, LARGE_ICON, 0));
    return hIcon;
}

// The part of the record that names the icon: the window and the id.
void NameIcon(NOTIFYICONDATAA& nid, HWND hWnd)
{
    memset(&nid, 0, sizeof nid);
    nid.cbSize = TRAY_RECORD_SIZE;
    nid.hWnd = hWnd;
    nid.uID = TRAY_ICON_ID;
}

} // namespace

BOOL(WINAPI* CCharacterWnd::pfnNotifyIcon)(DWORD, NOTIFYICONDATAA*) = Shell_NotifyIconA;

bool CCharacterWnd::AddTrayIcon()
{
    NOTIFYICONDATAA nid;
    NameIcon(nid, hWnd);
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_TRAYICON;
    nid.hIcon = LoadTrayIcon(hInstance);
    if (!nid.hIcon)
        nid.uFlags &= ~NIF_ICON;
    memcpy(nid.szTip, TRAY_TIP, sizeof TRAY_TIP);
    const bool bAdded = pfnNotifyIcon(NIM_ADD, &nid) != FALSE;
    // The notification area keeps a copy of its own.
    if (nid.hIcon)
        DestroyIcon(nid.hIcon);
    return bAdded;
}

void CCharacterWnd::DeleteTrayIcon()
{
    NOTIFYICONDATAA nid;
    NameIcon(nid, hWnd);
    pfnNotifyIcon(NIM_DELETE, &nid);
}

bool CCharacterWnd::HideToTray()
{
    const bool bWasRunning = !motion.bFrozen;
    if (bWasRunning)
        FreezeShown();
    bFrozenBeforeTray = bWasRunning ? 0 : 1;
    if (!AddTrayIcon())
    {
        // Nowhere to come back from: the character stays and goes on.
        if (bWasRunning)
            ResumeShown();
        return false;
    }
    bInTray = 1;
    SyncWatches();
    Hide();
    return true;
}

bool CCharacterWnd::RestoreFromTray()
{
    // A character that was frozen before it was hidden stays frozen.
    if (motion.bFrozen && !bFrozenBeforeTray)
        ResumeShown();
    DeleteTrayIcon();
    // The display may have changed while the character was away.
    KeepInReach();
    Show(SW_SHOW);
    bInTray = 0;
    SyncWatches();
    return true;
}

// A right click on the icon: the character's own menu at the cursor.
LRESULT CCharacterWnd::OnTrayMenu()
{
    if (!pMenuMgr || bMenuOpen)
        return 0;
    POINT pt;
    GetCursorPos(&pt);
    // A popup whose owner is not the foreground window stays open when the
    // user clicks elsewhere.
    SetForegroundWindow(hWnd);
    if (TrackMenu(pt))
        return 0;
    // Without a message after it, the next popup may close at once: the
    // switch to the foreground finishes only with the next message.
    PostMessageA(hWnd, WM_NULL, 0, 0);
    return 0;
}

// The shell (re)started and has forgotten the icon of a hidden character.
LRESULT CCharacterWnd::OnTaskbarCreated()
{
    if (bInTray && !AddTrayIcon())
        RestoreFromTray();
    return 0;
}

// The icon's callback: lParam is the mouse message over the icon, wParam the
// icon's id. A left-button release brings the character back; a
// right-button release opens its menu there.
LRESULT CCharacterWnd::OnTrayIcon(LPARAM lParam)
{
    if (!bInTray)
        return 0;
    if (lParam == WM_LBUTTONUP)
        RestoreFromTray();
    else if (lParam == WM_RBUTTONUP)
        return OnTrayMenu();
    return 0;
}
