#include "CharacterFixture.h"

#include "character/MenuLook.h"

#include <string.h>

namespace
{

const char* const PLAIN_CLASS = "ZuvelCharacterTest";

void RegisterPlainClass()
{
    static bool bDone = false;
    if (bDone)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = PLAIN_CLASS;
    bDone = RegisterClassA(&wc) != 0;
}

} // namespace

TestCharacterWnd::TestCharacterWnd() {}

TestCharacterWnd::~TestCharacterWnd()
{
    if (hWnd && IsWindow(hWnd))
        DestroyWindow(hWnd);
    ReleaseAll(true);
    // A routed window posts the quit message when it is destroyed; the next
    // test must not find it.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
}

bool TestCharacterWnd::Open(const std::string& strPackagePath)
{
    RegisterPlainClass();
    SetInstance(GetModuleHandleA(nullptr), nullptr);
    hWnd = CreateWindowExA(WS_EX_TOOLWINDOW, PLAIN_CLASS, "test", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    nScreenW = 1024;
    nScreenH = 768;
    skin.pMenuLook = new MENULOOK;
    return hWnd && ReadSkinPackageFrom(strPackagePath.c_str());
}

bool TestCharacterWnd::Load(const std::string& strPackagePath)
{
    Open(strPackagePath);
    return LoadConfig();
}

bool TestCharacterWnd::LoadAsCreated(const std::string& strPackagePath)
{
    if (!Open(strPackagePath))
        return false;
    ReadMonitors();
    if (!LoadConfig())
        return false;
    RouteMessages();
    return true;
}

std::vector<RECT> TestCharacterWnd::WindowRegionRects() const
{
    std::vector<RECT> rects;
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(hWnd, hRgn) != ERROR)
    {
        const DWORD dwSize = GetRegionData(hRgn, 0, nullptr);
        std::vector<BYTE> data(dwSize);
        RGNDATA* pData = reinterpret_cast<RGNDATA*>(data.data());
        if (GetRegionData(hRgn, dwSize, pData))
        {
            const RECT* p = reinterpret_cast<const RECT*>(pData->Buffer);
            rects.assign(p, p + pData->rdh.nCount);
        }
    }
    DeleteObject(hRgn);
    return rects;
}

bool TestCharacterWnd::HasWindowRegion() const
{
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    const bool bHas = GetWindowRgn(hWnd, hRgn) != ERROR;
    DeleteObject(hRgn);
    return bHas;
}

std::vector<RECT> FakeMonitors::monitors;
std::vector<RECT> FakeMonitors::work;

namespace
{

void ReadFakeMonitors(MONITORTABLE& table)
{
    table.Clear(RECT{0, 0, 0, 0});
    for (size_t i = 0; i < FakeMonitors::monitors.size(); ++i)
        table.Add(FakeMonitors::monitors[i], i < FakeMonitors::work.size()
                                                 ? FakeMonitors::work[i]
                                                 : FakeMonitors::monitors[i]);
}

} // namespace

FakeMonitors::FakeMonitors(const std::vector<RECT>& rcMonitors, const std::vector<RECT>& rcWork)
    : pfnSystem(CCharacterWnd::pfnReadMonitors)
{
    Set(rcMonitors, rcWork);
    CCharacterWnd::pfnReadMonitors = ReadFakeMonitors;
}

FakeMonitors::~FakeMonitors()
{
    CCharacterWnd::pfnReadMonitors = pfnSystem;
}

void FakeMonitors::Set(const std::vector<RECT>& rcMonitors, const std::vector<RECT>& rcWork)
{
    monitors = rcMonitors;
    work = rcWork;
}

std::vector<TrayRecorder::CALL> TrayRecorder::calls;
BOOL TrayRecorder::bAddResult;

namespace
{

BOOL WINAPI RecordNotifyIcon(DWORD dwMessage, NOTIFYICONDATAA* pData)
{
    TrayRecorder::CALL call = {dwMessage, {}};
    memcpy(&call.data, pData, pData->cbSize < sizeof call.data ? pData->cbSize : sizeof call.data);
    TrayRecorder::calls.push_back(call);
    return dwMessage == NIM_ADD ? TrayRecorder::bAddResult : TRUE;
}

} // namespace

TrayRecorder::TrayRecorder(BOOL bAdd)
{
    calls.clear();
    bAddResult = bAdd;
    CCharacterWnd::pfnNotifyIcon = RecordNotifyIcon;
}

TrayRecorder::~TrayRecorder()
{
    CCharacterWnd::pfnNotifyIcon = Shell_NotifyIconA;
}

bool FakeCursorHook::bWorks;
HOOKPROC FakeCursorHook::pfnProc;
int FakeCursorHook::nLive;
int FakeCursorHook::nSets;

namespace
{

HHOOK WINAPI FakeSetHook(int idHook, HOOKPROC pfnProc, HINSTANCE, DWORD)
{
    ++FakeCursorHook::nSets;
    if (idHook != WH_MOUSE_LL || !FakeCursorHook::bWorks)
        return nullptr;
    FakeCursorHook::pfnProc = pfnProc;
    ++FakeCursorHook::nLive;
    return reinterpret_cast<HHOOK>(static_cast<INT_PTR>(FakeCursorHook::nSets));
}

BOOL WINAPI FakeUnhook(HHOOK)
{
    --FakeCursorHook::nLive;
    return TRUE;
}

} // namespace

FakeCursorHook::FakeCursorHook(bool bHookWorks)
    : pfnSet(CCharacterWnd::pfnSetWindowsHookEx), pfnUnhook(CCharacterWnd::pfnUnhookWindowsHookEx)
{
    bWorks = bHookWorks;
    pfnProc = nullptr;
    nLive = 0;
    nSets = 0;
    CCharacterWnd::pfnSetWindowsHookEx = FakeSetHook;
    CCharacterWnd::pfnUnhookWindowsHookEx = FakeUnhook;
}

FakeCursorHook::~FakeCursorHook()
{
    CCharacterWnd::pfnSetWindowsHookEx = pfnSet;
    CCharacterWnd::pfnUnhookWindowsHookEx = pfnUnhook;
}

void FakeCursorHook::Move(POINT pt) const
{
    if (!nLive || !pfnProc)
        return;
    MSLLHOOKSTRUCT move = {};
    move.pt = pt;
    pfnProc(HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&move));
}

std::vector<COLORREF> PaintedPixels(CCharacterWnd& wnd, int nWidth, int nHeight, COLORREF crBack)
{
    HDC hScreen = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    HBRUSH hBack = CreateSolidBrush(crBack);
    const RECT rcAll = {0, 0, nWidth, nHeight};
    FillRect(hDC, &rcAll, hBack);
    DeleteObject(hBack);
    wnd.Paint(hDC);
    GdiFlush();
    // Rows of a DIB are padded to whole DWORDs; each pixel is blue, green, red.
    const int nStride = (nWidth * 3 + 3) & ~3;
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(nWidth * nHeight));
    for (int y = 0; y < nHeight; ++y)
    {
        const BYTE* pRow = static_cast<const BYTE*>(pBits) + y * nStride;
        for (int x = 0; x < nWidth; ++x)
            pixels.push_back(RGB(pRow[x * 3 + 2], pRow[x * 3 + 1], pRow[x * 3]));
    }
    SelectObject(hDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

COLORREF PaintedPixel(CCharacterWnd& wnd, int x, int y)
{
    return PaintedPixels(wnd, 64, 64, RGB(255, 255, 255))[static_cast<size_t>(y * 64 + x)];
}
