// What a floor costs a walking character on a busy desk: 200 ordinary
// windows open, a 64x64 walker along the work area's bottom two pixels every
// 10 ms, timed over ticks of its movement timer with and without
// Floor="1" (the ground read from the window list every 100 ms of ticks).
// Each figure is the time per tick, taken several times: min, median, max.
#include "character/CharacterWnd.h"

#include "DibSource.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"
#include "menu/MenuLook.h"

#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>

namespace
{

const int FRAME = 64;
const int WINDOWS = 200;
const int TICKS = 1000;
const int RUNS = 7;

class BenchWnd : public CCharacterWnd
{
public:
    bool Open(const char* pPath)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZuvelFloorBench";
        RegisterClassA(&wc);
        SetInstance(wc.hInstance, nullptr);
        hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, "bench",
                               WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                               nullptr);
        nScreenW = GetSystemMetrics(SM_CXSCREEN);
        nScreenH = GetSystemMetrics(SM_CYSCREEN);
        ReadMonitors();
        skin.pMenuLook = new MENULOOK;
        return hWnd && ReadSkinPackageFrom(pPath) && LoadConfig();
    }
};

skinkit::SKINENTRY Entry()
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(FRAME, FRAME, 24);
    for (int x = 0; x < FRAME; ++x)
        for (int y = 0; y < FRAME; ++y)
            skinkit::SetPixel(dib, x, y, 0x40A040u);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    return entry;
}

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

std::string WriteCharacter(const std::string& strKeys, LONG y)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicNum=\"1\"\nPic=\"walk,mask,,100," +
                      std::to_string(y) + ",64,64,0,0,,10,2,0,0\"\n" + strKeys;
    pkg.entries.push_back(Entry());
    char szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szPath);
    const std::string strPath = std::string(szPath) + "zuvel-floor-bench.exe";
    const skinkit::Bytes file = skinkit::AppendPackage(skinkit::Bytes(4096, 'M'), pkg);
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &dw, nullptr);
    CloseHandle(h);
    return strPath;
}

// Microseconds per tick, RUNS times.
std::vector<double> TimeWalk(const std::string& strKeys, LONG y)
{
    const std::string strPath = WriteCharacter(strKeys, y);
    BenchWnd* pWnd = new BenchWnd;
    if (!pWnd->Open(strPath.c_str()))
    {
        printf("floor_bench: the character did not load\n");
        ExitProcess(1);
    }
    // Settle on the ground first.
    for (int i = 0; i < 200; ++i)
        pWnd->WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    std::vector<double> times;
    for (int r = 0; r < RUNS; ++r)
    {
        Pump();
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        for (int i = 0; i < TICKS; ++i)
        {
            pWnd->WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
            if (i % 64 == 0)
                Pump();
        }
        QueryPerformanceCounter(&t1);
        times.push_back(Seconds(t0, t1) * 1e6 / TICKS);
    }
    if (pWnd->bFalling)
        printf("floor_bench: the walker was falling\n");
    DestroyWindow(pWnd->GetHwnd());
    pWnd->ReleaseAll(true);
    delete pWnd;
    DeleteFileA(strPath.c_str());
    std::sort(times.begin(), times.end());
    return times;
}

// Ordinary windows scattered over the screen, overlapping, above the walker's path.
void OpenWindows(std::vector<HWND>& windows, int nScreenW, int nScreenH)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "ZuvelFloorBenchDesk";
    RegisterClassA(&wc);
    for (int i = 0; i < WINDOWS; ++i)
    {
        const int x = (i * 97) % (nScreenW - 200), y = 80 + (i * 53) % (nScreenH - 300);
        windows.push_back(CreateWindowExA(0, wc.lpszClassName, "desk", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                          x, y, 120 + i % 80, 60 + i % 50, nullptr, nullptr,
                                          wc.hInstance, nullptr));
    }
    Pump();
}

void Print(const char* pName, const std::vector<double>& t)
{
    printf("%-28s %8.1f %8.1f %8.1f us per tick\n", pName, t.front(), t[t.size() / 2], t.back());
}

} // namespace

int main()
{
    if (!MemInit())
        return 1;
    RECT rcWork;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    std::vector<HWND> windows;
    OpenWindows(windows, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const LONG y = rcWork.bottom - FRAME;
    const std::vector<double> plain = TimeWalk("", y);
    const std::vector<double> floor = TimeWalk("Floor=\"1\"\n", y);
    printf("%d windows open, %d ticks per run, %d runs; a 64x64 walker, 2 px per 10 ms\n",
           WINDOWS, TICKS, RUNS);
    printf("%-28s %8s %8s %8s\n", "", "min", "median", "max");
    Print("walking", plain);
    Print("walking with Floor=\"1\"", floor);
    printf("median ratio %.2f (goal: at most 1.30)\n", floor[RUNS / 2] / plain[RUNS / 2]);
    for (HWND h : windows)
        DestroyWindow(h);
    MemShutdown();
    return 0;
}
