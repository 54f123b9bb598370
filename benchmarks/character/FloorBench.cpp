// What a floor costs a walking character on a busy desk: 200 ordinary
// windows open, a 64x64 walker along the work area's bottom two pixels every
// 10 ms, timed over ticks of its movement timer with and without
// Floor="1" (the ground read from the window list every 100 ms of ticks).
// Each figure is the time per tick, taken several times: min, median, max.
#include "BenchWindow.h"

#include "DibSource.h"
#include "OutlineBuilder.h"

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

std::string WriteCharacter(const std::string& strKeys, LONG y)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicNum=\"1\"\nPic=\"walk,mask,,100," +
                      std::to_string(y) + ",64,64,0,0,,10,2,0,0\"\n" + strKeys;
    pkg.entries.push_back(Entry());
    const std::string strPath = WriteBenchCharacter(pkg, "zuvel-floor-bench.exe");
    return strPath;
}

// Microseconds per tick, RUNS times.
std::vector<double> TimeWalk(const std::string& strKeys, LONG y)
{
    const std::string strPath = WriteCharacter(strKeys, y);
    CBenchWnd* pWnd = new CBenchWnd;
    if (!pWnd->Open(strPath.c_str(), "ZuvelFloorBench", WS_EX_TOPMOST))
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
