// High-DPI monitors. Art made for a 96-DPI screen would be a speck on a
// 200 % monitor, and a system that scales the window of a program unaware
// of DPI blurs it; so the player says it knows each monitor's DPI (WinMain)
// and draws every pixel of the art as a square of whole screen pixels
// itself, with an outline scaled the same way (ShownPicture.h). The
// pictures' places, sizes and steps are held in screen pixels of the scale
// in use, so the walk box, the ground, the walls and the monitors need no
// scale of their own; gravity and the chase radius are scaled where they
// are used. At 96 DPI without a Scale key the scale is 1 and nothing here
// changes anything.
#include "CharacterWnd.h"

#include "desktop/DpiScale.h"
#include "skin/PicConfig.h"
#include "util/SystemEntry.h"

namespace
{

// MDT_EFFECTIVE_DPI: the DPI the system scales a monitor's contents by.
const int EFFECTIVE_DPI = 0;

// shcore is loaded at the first look and kept for the next ones; a
// run-time value in a function-local static would bring the runtime's
// thread-safe guards.
HMODULE hShcore = nullptr;
BYTE bShcoreTried = 0;

// Each monitor's own DPI comes from shcore (Windows 8.1 on; Wine 8 has it
// and reports the prefix's LogPixels for every monitor). Older systems have
// one DPI for the whole screen: the screen DC's.
UINT SystemMonitorDpi(POINT pt)
{
    if (!bShcoreTried)
    {
        bShcoreTried = 1;
        hShcore = LoadLibraryA("shcore.dll");
    }
    typedef HRESULT(WINAPI * GETDPI)(HMONITOR, int, UINT*, UINT*);
    const GETDPI pfn = SystemEntry<GETDPI>(hShcore, "GetDpiForMonitor");
    UINT uX = 0, uY = 0;
    if (pfn && pfn(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), EFFECTIVE_DPI, &uX, &uY) == S_OK &&
        uX)
        return uX;
    HDC hDC = GetDC(nullptr);
    if (!hDC)
        return 0;
    const int n = GetDeviceCaps(hDC, LOGPIXELSX);
    ReleaseDC(nullptr, hDC);
    return n > 0 ? static_cast<UINT>(n) : 0;
}

} // namespace

UINT (*CCharacterWnd::pfnMonitorDpi)(POINT) = SystemMonitorDpi;

void CCharacterWnd::LoadScaleConfig(const CStrBuf& text)
{
    ParseScaleConfig(text, scaleConfig);
}

LONG CCharacterWnd::ScaleAt(POINT pt) const
{
    return ScaleForDpi(pfnMonitorDpi(pt), scaleConfig.nScale);
}

void CCharacterWnd::TakeScale(LONG nNew)
{
    if (nNew == motion.nScale || nNew < 1)
        return;
    PICSLOT* pSlot = shown.Slot();
    const PICCONFIG* pConfig = pSlot->pConfig;
    const SIZE sizeOld = pConfig ? SIZE{pConfig->dwWidth, pConfig->dwHeight} : SIZE{0, 0};
    // The window is about to take another region: the shown frame's slot
    // gets a copy of the one the window holds first.
    if (hWnd)
        shown.KeepWindowRegion(hWnd, pSlot);
    // Before the window moves: a move may bring WM_DPICHANGED, which then
    // finds the scale taken.
    motion.Rescale(nNew);
    ForceGroundRead();
    if (!hWnd || !pConfig)
        return;
    PlaceAt(motion.FeetAfterRescale(sizeOld));
    shown.GiveFrameRegion(hWnd);
    Invalidate(nullptr, FALSE);
}

namespace
{

// The bottom row of the window's feet: where a walk or a fall takes the
// character, and the one point a change of scale keeps in place (the middle
// would move up or down with the height, onto the monitor above and back).
POINT FeetRow(POINT pt, const PICCONFIG& config)
{
    return POINT{pt.x + config.dwWidth / 2, pt.y + config.dwHeight - 1};
}

} // namespace

void CCharacterWnd::FollowMonitorScale(bool bAgain)
{
    const PICCONFIG* pConfig = shown.Config();
    if (!pConfig)
        return;
    const POINT ptFeet = FeetRow(motion.ptPos, *pConfig);
    const LONG nMonitor = monitors.MonitorAt(ptFeet);
    // Over a dark place the character keeps the scale it has.
    if (!bAgain && (nMonitor == nScaleMonitor || nMonitor < 0))
        return;
    nScaleMonitor = nMonitor;
    TakeScale(ScaleAt(ptFeet));
}

// WM_DPICHANGED, to a window of a program aware of each monitor's DPI: a
// monitor's DPI changed, or most of the window came onto a monitor of
// another. The character's feet decide which monitor's scale it takes, not
// the DPI or the rectangle this suggests: a window that most of it judges
// could change its monitor with its size, and back.
LRESULT CCharacterWnd::OnDpiChanged(WPARAM, LPARAM)
{
    FollowMonitorScale(true);
    return 0;
}
