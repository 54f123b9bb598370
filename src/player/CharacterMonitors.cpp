// The monitors the character walks across, read from the system into the
// window's fixed table. The character has no task-bar button: a window that
// no monitor shows could be neither seen, clicked nor ended, so wherever it
// takes a place of its own (its configured place, a drop, a way back from
// the notification area, a display that changed under it) it is brought
// onto the nearest monitor when no monitor shows any of it.
#include "CharacterWnd.h"

#include "skin/PicConfig.h"

namespace
{

BOOL CALLBACK AddMonitor(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    MONITORINFO mi;
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(hMonitor, &mi))
        reinterpret_cast<MONITORTABLE*>(lParam)->Add(mi.rcMonitor, mi.rcWork);
    return TRUE;
}

void ReadSystemMonitors(MONITORTABLE& table)
{
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    table.Clear(RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     y + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&table));
    if (table.dwCount)
        return;
    // No monitor reported: the primary screen is the one the system has.
    const RECT rcScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT rcWork;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
        rcWork = rcScreen;
    table.Add(rcScreen, rcWork);
}

} // namespace

void (*CCharacterWnd::pfnReadMonitors)(MONITORTABLE&) = ReadSystemMonitors;

void CCharacterWnd::ReadMonitors()
{
    pfnReadMonitors(monitors);
}

void CCharacterWnd::KeepInReach()
{
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    if (!pConfig)
        return;
    POINT pt = motion.ptPos;
    if (monitors.BringIntoReach(pt, SIZE{pConfig->dwWidth, pConfig->dwHeight}))
        PlaceAt(pt);
}
