// Looks at the player's window from outside, as another program would.
//
//   window_probe count        prints how many "MyZuvelClass" windows exist
//   window_probe wait MS      waits up to MS milliseconds for one; exit 1 if none came
//   window_probe info         prints the first one's rectangle, styles and region
//   window_probe post MSG WPARAM LPARAM
//                             posts a message to the first one (numbers in C
//                             notation, 0x801E for instance); exit 1 if none
//   window_probe textwidth TEXT
//                             prints how many pixels wide TEXT is in the stock
//                             GUI font, the font of the skinned menu's items
//   window_probe monitors     prints the virtual screen and each monitor with
//                             its work area, as the system reports them
//   window_probe track MS     prints the first one's rectangle each time it
//                             changes, for MS milliseconds, with the
//                             milliseconds since the start
//   window_probe ledge L T W H MS [AT_MS L2 T2]
//                             opens an ordinary window at L, T of W x H for
//                             MS milliseconds (then closes it), moving it to
//                             L2, T2 AT_MS milliseconds after it opened
//   window_probe underfoot L T W H AT_MS MS
//                             the same ledge, open until AT_MS milliseconds
//                             after the first one came (waiting up to 15 s
//                             for it), tracking it meanwhile as track does
//                             for MS milliseconds from its coming; prints
//                             "open" once the ledge is, "closed MS" as it
//                             closes
//   window_probe crowd L T W H N MS
//                             the same ledge with N narrow windows (2 px wide,
//                             every 3 px from L + 1, from T - 20 to T + 20)
//                             standing across its top edge, above it in the
//                             z-order, for MS milliseconds
//   window_probe fullscreen MS
//                             opens a window of 300 x 200, makes it cover the
//                             primary monitor, then restores it, then closes
//                             it, MS milliseconds each; after each step it
//                             prints whether the first one is visible and
//                             its rectangle
//   window_probe input        prints who has the foreground, and the first
//                             one's thread's active, focus, capture and menu
//                             owner windows and whether it is in a menu
//   window_probe caption HEX OUT.bmp
//                             draws the UTF-8 text whose bytes HEX spells
//                             (the command line cannot carry it whole) in
//                             the stock GUI font, black on white, with the
//                             wide function the skinned menu uses, and saves
//                             it as a 24-bit bitmap
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{

const char* const CLASS_NAME = "MyZuvelClass";

BOOL CALLBACK CountOne(HWND hWnd, LPARAM lParam)
{
    char szClass[64];
    if (GetClassNameA(hWnd, szClass, sizeof szClass) && strcmp(szClass, CLASS_NAME) == 0)
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int CountWindows()
{
    int n = 0;
    EnumWindows(CountOne, reinterpret_cast<LPARAM>(&n));
    return n;
}

void PrintRegion(HWND hWnd)
{
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    const int nType = GetWindowRgn(hWnd, hRgn);
    printf("region_type %d\n", nType);
    if (nType != ERROR)
    {
        const DWORD dwSize = GetRegionData(hRgn, 0, nullptr);
        RGNDATA* pData = static_cast<RGNDATA*>(malloc(dwSize));
        if (pData && GetRegionData(hRgn, dwSize, pData))
        {
            const RECT& rc = pData->rdh.rcBound;
            printf("region_rects %lu\n", pData->rdh.nCount);
            printf("region_bound %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
            const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
            for (DWORD i = 0; i < pData->rdh.nCount; ++i)
                printf("region_rect %ld %ld %ld %ld\n", pRects[i].left, pRects[i].top,
                       pRects[i].right, pRects[i].bottom);
        }
        free(pData);
    }
    DeleteObject(hRgn);
}

int Info()
{
    HWND hWnd = FindWindowA(CLASS_NAME, nullptr);
    if (!hWnd)
    {
        printf("none\n");
        return 1;
    }
    RECT rc;
    GetWindowRect(hWnd, &rc);
    char szTitle[64] = "";
    GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    printf("title %s\n", szTitle);
    printf("rect %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
    printf("visible %d\n", IsWindowVisible(hWnd) ? 1 : 0);
    printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(hWnd, GWL_STYLE)));
    printf("exstyle 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(hWnd, GWL_EXSTYLE)));
    PrintRegion(hWnd);
    return 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR hMonitor, HDC, LPRECT, LPARAM)
{
    MONITORINFO mi;
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(hMonitor, &mi))
        printf("monitor %ld %ld %ld %ld work %ld %ld %ld %ld\n", mi.rcMonitor.left, mi.rcMonitor.top,
               mi.rcMonitor.right, mi.rcMonitor.bottom, mi.rcWork.left, mi.rcWork.top,
               mi.rcWork.right, mi.rcWork.bottom);
    return TRUE;
}

int Monitors()
{
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    printf("virtual %d %d %d %d\n", x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
           y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    return 0;
}

// "player", "popup" (a menu's window of the player's thread), "other" or "none".
const char* WhoIs(HWND hWnd, HWND hPlayer)
{
    if (!hWnd)
        return "none";
    if (hWnd == hPlayer)
        return "player";
    if (GetWindowThreadProcessId(hWnd, nullptr) == GetWindowThreadProcessId(hPlayer, nullptr))
        return "popup";
    return "other";
}

int Input()
{
    HWND hWnd = FindWindowA(CLASS_NAME, nullptr);
    if (!hWnd)
    {
        printf("none\n");
        return 1;
    }
    printf("foreground %s\n", WhoIs(GetForegroundWindow(), hWnd));
    GUITHREADINFO gti;
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, nullptr), &gti))
        return 1;
    printf("active %s\n", WhoIs(gti.hwndActive, hWnd));
    printf("focus %s\n", WhoIs(gti.hwndFocus, hWnd));
    printf("capture %s\n", WhoIs(gti.hwndCapture, hWnd));
    printf("menuowner %s\n", WhoIs(gti.hwndMenuOwner, hWnd));
    printf("inmenu %d\n", (gti.flags & GUI_INMENUMODE) ? 1 : 0);
    return 0;
}

// Sampling in one process: a probe started per sample would miss most of a
// fast walker's places.
struct TRACKER
{
    RECT rcLast = {0, 0, -1, -1};
    bool bVisibleLast = false;

    // One look at the first one, dwNow milliseconds into the track: a line
    // when it moved or was shown or hidden; false when it is gone.
    bool Look(DWORD dwNow)
    {
        HWND hWnd = FindWindowA(CLASS_NAME, nullptr);
        if (!hWnd)
        {
            printf("gone %lu\n", static_cast<unsigned long>(dwNow));
            fflush(stdout);
            return false;
        }
        RECT rc;
        GetWindowRect(hWnd, &rc);
        const bool bVisible = IsWindowVisible(hWnd) != FALSE;
        if (!EqualRect(&rc, &rcLast) || bVisible != bVisibleLast)
        {
            printf("at %lu %ld %ld %ld %ld %d\n", static_cast<unsigned long>(dwNow), rc.left,
                   rc.top, rc.right, rc.bottom, bVisible ? 1 : 0);
            // Line by line, so a check can see the track has begun.
            fflush(stdout);
        }
        rcLast = rc;
        bVisibleLast = bVisible;
        return true;
    }
};

int Track(DWORD dwMs)
{
    const DWORD dwStart = GetTickCount();
    TRACKER tracker;
    for (DWORD dwNow = 0; dwNow < dwMs; dwNow = GetTickCount() - dwStart)
    {
        if (!tracker.Look(dwNow))
            return 1;
        Sleep(2);
    }
    return 0;
}

// Runs the window's messages until the time is up; only this process's
// window is in its queue.
void RunFor(DWORD dwStart, DWORD dwMs)
{
    for (;;)
    {
        const DWORD dwNow = GetTickCount() - dwStart;
        if (dwNow >= dwMs)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, dwMs - dwNow, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

// An ordinary gray window of this program, visible at once.
HWND OpenProbeWindow(const char* pTitle, DWORD dwStyle, int x, int y, int w, int h)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "ZuvelProbeLedge";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, pTitle, WS_POPUP | WS_VISIBLE | dwStyle, x, y, w,
                           h, nullptr, nullptr, wc.hInstance, nullptr);
}

int Ledge(int argc, char** argv)
{
    HWND hWnd = OpenProbeWindow("ledge", WS_BORDER, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]),
                                atoi(argv[5]));
    if (!hWnd)
        return 1;
    const DWORD dwStart = GetTickCount();
    const DWORD dwLife = static_cast<DWORD>(atoi(argv[6]));
    if (argc >= 10)
    {
        const DWORD dwAt = static_cast<DWORD>(atoi(argv[7]));
        RunFor(dwStart, dwAt < dwLife ? dwAt : dwLife);
        SetWindowPos(hWnd, nullptr, atoi(argv[8]), atoi(argv[9]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        printf("moved %lu\n", static_cast<unsigned long>(GetTickCount() - dwStart));
        fflush(stdout);
    }
    RunFor(dwStart, dwLife);
    DestroyWindow(hWnd);
    return 0;
}

int Underfoot(char** argv)
{
    HWND hWnd = OpenProbeWindow("ledge", WS_BORDER, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]),
                                atoi(argv[5]));
    if (!hWnd)
        return 1;
    printf("open\n");
    fflush(stdout);
    const DWORD dwWaitEnd = GetTickCount() + 15000;
    while (CountWindows() == 0)
    {
        if (static_cast<LONG>(GetTickCount() - dwWaitEnd) >= 0)
            return 1;
        RunFor(GetTickCount(), 20);
    }
    const DWORD dwStart = GetTickCount();
    const DWORD dwClose = static_cast<DWORD>(atoi(argv[6]));
    const DWORD dwMs = static_cast<DWORD>(atoi(argv[7]));
    TRACKER tracker;
    for (DWORD dwNow = 0; dwNow < dwMs; dwNow = GetTickCount() - dwStart)
    {
        if (hWnd && dwNow >= dwClose)
        {
            DestroyWindow(hWnd);
            hWnd = nullptr;
            printf("closed %lu\n", static_cast<unsigned long>(dwNow));
            fflush(stdout);
        }
        if (!tracker.Look(dwNow))
            return 1;
        RunFor(GetTickCount(), 2);
    }
    return 0;
}

int Crowd(char** argv)
{
    const int x = atoi(argv[2]), y = atoi(argv[3]), n = atoi(argv[6]);
    if (!OpenProbeWindow("crowded ledge", 0, x, y, atoi(argv[4]), atoi(argv[5])))
        return 1;
    // Each window opened later lies above the ones before it.
    for (int k = 0; k < n; ++k)
        OpenProbeWindow("narrow", 0, x + 1 + 3 * k, y - 20, 2, 40);
    printf("open %d\n", n + 1);
    fflush(stdout);
    RunFor(GetTickCount(), static_cast<DWORD>(atoi(argv[7])));
    return 0;
}

void PrintCharacter(const char* pStep)
{
    HWND hWnd = FindWindowA(CLASS_NAME, nullptr);
    RECT rc = {};
    if (hWnd)
        GetWindowRect(hWnd, &rc);
    printf("%s visible %d rect %ld %ld %ld %ld\n", pStep, hWnd && IsWindowVisible(hWnd) ? 1 : 0,
           rc.left, rc.top, rc.right, rc.bottom);
    fflush(stdout);
}

int FullScreen(DWORD dwMs)
{
    HWND hWnd = OpenProbeWindow("full screen", 0, 100, 100, 300, 200);
    if (!hWnd)
        return 1;
    SetForegroundWindow(hWnd);
    RunFor(GetTickCount(), dwMs);
    PrintCharacter("windowed");
    SetWindowPos(hWnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    RunFor(GetTickCount(), dwMs);
    PrintCharacter("full");
    SetWindowPos(hWnd, HWND_TOP, 100, 100, 300, 200, 0);
    RunFor(GetTickCount(), dwMs);
    PrintCharacter("restored");
    SetWindowPos(hWnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), 0);
    RunFor(GetTickCount(), dwMs);
    PrintCharacter("full-again");
    DestroyWindow(hWnd);
    RunFor(GetTickCount(), dwMs);
    PrintCharacter("closed");
    return 0;
}

// The bytes HEX spells ("e382ad..."), or an empty text when HEX is not hex.
int HexBytes(const char* pHex, char* pOut, int nRoom)
{
    int n = 0;
    for (; pHex[0] && pHex[1] && n < nRoom; pHex += 2)
    {
        char sz[3] = {pHex[0], pHex[1], 0};
        char* pEnd = nullptr;
        pOut[n++] = static_cast<char>(strtoul(sz, &pEnd, 16));
        if (*pEnd)
            return 0;
    }
    return n;
}

int Caption(const char* pHex, const char* pPath)
{
    char szUtf8[512];
    WCHAR szWide[512];
    const int nBytes = HexBytes(pHex, szUtf8, sizeof szUtf8);
    const int nChars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, szUtf8, nBytes, szWide, 512);
    if (nChars <= 0)
        return 2;
    HDC hScreen = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreen);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldFont = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext = {0, 0};
    GetTextExtentPoint32W(hDC, szWide, nChars, &ext);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = ext.cx + 8;
    bmi.bmiHeader.biHeight = ext.cy + 8;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBmp = CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBmp)
        return 1;
    HGDIOBJ hOldBmp = SelectObject(hDC, hBmp);
    RECT rc = {0, 0, bmi.bmiHeader.biWidth, bmi.bmiHeader.biHeight};
    FillRect(hDC, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, RGB(0, 0, 0));
    ExtTextOutW(hDC, 4, 4, 0, nullptr, szWide, static_cast<UINT>(nChars), nullptr);
    GdiFlush();
    const DWORD dwStride = (static_cast<DWORD>(bmi.bmiHeader.biWidth) * 3 + 3) & ~3u;
    const DWORD dwBits = dwStride * static_cast<DWORD>(bmi.bmiHeader.biHeight);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof bmi.bmiHeader;
    file.bfSize = file.bfOffBits + dwBits;
    FILE* pFile = fopen(pPath, "wb");
    const bool bWritten = pFile && fwrite(&file, sizeof file, 1, pFile) == 1 &&
                          fwrite(&bmi.bmiHeader, sizeof bmi.bmiHeader, 1, pFile) == 1 &&
                          fwrite(pBits, 1, dwBits, pFile) == dwBits;
    if (pFile)
        fclose(pFile);
    SelectObject(hDC, hOldBmp);
    SelectObject(hDC, hOldFont);
    DeleteObject(hBmp);
    DeleteDC(hDC);
    printf("%ld %ld\n", ext.cx, ext.cy);
    return bWritten ? 0 : 1;
}

// The probe sees rectangles as the screen has them: Wine, like Windows,
// scales what a program unaware of DPI is told of other windows, so at
// 192 DPI the player's window would read half its size.
void SeeRealPixels()
{
    typedef BOOL(WINAPI * SETAWARE)();
    const SETAWARE pfn = reinterpret_cast<SETAWARE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDPIAware")));
    if (pfn)
        pfn();
}

} // namespace

int main(int argc, char** argv)
{
    SeeRealPixels();
    if (argc >= 2 && strcmp(argv[1], "count") == 0)
    {
        printf("%d\n", CountWindows());
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "wait") == 0)
    {
        const DWORD dwEnd = GetTickCount() + static_cast<DWORD>(atoi(argv[2]));
        while (CountWindows() == 0)
        {
            if (static_cast<LONG>(GetTickCount() - dwEnd) >= 0)
                return 1;
            Sleep(50);
        }
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "info") == 0)
        return Info();
    if (argc >= 5 && strcmp(argv[1], "post") == 0)
    {
        HWND hWnd = FindWindowA(CLASS_NAME, nullptr);
        const UINT uMsg = static_cast<UINT>(strtoul(argv[2], nullptr, 0));
        const WPARAM wParam = static_cast<WPARAM>(strtoul(argv[3], nullptr, 0));
        const LPARAM lParam = static_cast<LPARAM>(strtoul(argv[4], nullptr, 0));
        return hWnd && PostMessageA(hWnd, uMsg, wParam, lParam) ? 0 : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "textwidth") == 0)
    {
        HDC hDC = GetDC(nullptr);
        HGDIOBJ hOld = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
        SIZE ext = {0, 0};
        GetTextExtentPoint32A(hDC, argv[2], static_cast<int>(strlen(argv[2])), &ext);
        SelectObject(hDC, hOld);
        ReleaseDC(nullptr, hDC);
        printf("%ld\n", ext.cx);
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "monitors") == 0)
        return Monitors();
    if (argc >= 3 && strcmp(argv[1], "track") == 0)
        return Track(static_cast<DWORD>(atoi(argv[2])));
    if (argc >= 8 && strcmp(argv[1], "crowd") == 0)
        return Crowd(argv);
    if (argc >= 7 && strcmp(argv[1], "ledge") == 0)
        return Ledge(argc, argv);
    if (argc >= 8 && strcmp(argv[1], "underfoot") == 0)
        return Underfoot(argv);
    if (argc >= 3 && strcmp(argv[1], "fullscreen") == 0)
        return FullScreen(static_cast<DWORD>(atoi(argv[2])));
    if (argc >= 2 && strcmp(argv[1], "input") == 0)
        return Input();
    if (argc >= 4 && strcmp(argv[1], "caption") == 0)
        return Caption(argv[2], argv[3]);
    fprintf(stderr, "usage: window_probe count | wait MS | info | post MSG WPARAM LPARAM | "
                    "textwidth TEXT | monitors | track MS | ledge L T W H MS [AT_MS L2 T2] |\n"
                    "       underfoot L T W H AT_MS MS | crowd L T W H N MS | input |\n"
                    "       caption HEX OUT.bmp\n");
    return 2;
}
