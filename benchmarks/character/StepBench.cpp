// Measures what one animation tick costs in the real window code: a frame
// step (region copied back, next region handed over, repaint requested) and a
// movement step (one-pixel moves of the window), on a loaded 64x64 character
// with an outlined shape.
#include "character/CharacterWnd.h"

#include "DibImage.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"
#include "menu/MenuLook.h"

#include <stdio.h>
#include <string>

namespace
{

const int FRAME = 64;
const int FRAMES = 8;

class BenchWnd : public CCharacterWnd
{
public:
    bool Open(const char* pPath)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZuvelStepBench";
        RegisterClassA(&wc);
        SetInstance(wc.hInstance, nullptr);
        hWnd = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE,
                               0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        nScreenW = GetSystemMetrics(SM_CXSCREEN);
        nScreenH = GetSystemMetrics(SM_CYSCREEN);
        pMenuLook = new MENULOOK;
        return hWnd && ReadSkinPackageFrom(pPath) && LoadConfig();
    }
};

skinkit::SKINENTRY Entry()
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(FRAME * FRAMES, FRAME, 24);
    for (int x = 0; x < FRAME * FRAMES; ++x)
        for (int y = 0; y < FRAME; ++y)
        {
            const int dx = x % FRAME - FRAME / 2, dy = y - FRAME / 2;
            skinkit::SetPixel(dib, x, y, dx * dx + dy * dy < 900 ? 0x40A040u + x : 0xFF00FFu);
        }
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape = skinkit::BuildShapeBlob(skinkit::BuildOutlines(
        skinkit::SplitFrames(skinkit::MaskFromPixels(dib, 0xFF00FF), FRAME)));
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

} // namespace

int main()
{
    if (!MemInit())
        return 1;
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicNum=\"1\"\n"
                      "Pic=\"walk,,,300,300,64,64,10,0,,10,1,0,180\"\n";
    pkg.entries.push_back(Entry());
    char szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szPath);
    const std::string strPath = std::string(szPath) + "zuvel-step-bench.exe";
    const skinkit::Bytes file = skinkit::AppendPackage(skinkit::Bytes(4096, 'M'), pkg);
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &dw, nullptr);
    CloseHandle(h);

    BenchWnd* pWnd = new BenchWnd;
    if (!pWnd->Open(strPath.c_str()))
    {
        printf("step_bench: the character did not load\n");
        return 1;
    }
    const int STEPS = 2000;
    LARGE_INTEGER t0, t1, t2;
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < STEPS; ++i)
    {
        pWnd->WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
        if (i % 64 == 0)
            Pump();
    }
    QueryPerformanceCounter(&t1);
    for (int i = 0; i < STEPS; ++i)
    {
        pWnd->WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
        if (i % 64 == 0)
            Pump();
    }
    QueryPerformanceCounter(&t2);
    printf("frame step:    %.1f us (region copy-back, hand-over, repaint request; %d steps)\n",
           Seconds(t0, t1) * 1e6 / STEPS, STEPS);
    printf("movement step: %.1f us (one one-pixel window move; %d steps)\n",
           Seconds(t1, t2) * 1e6 / STEPS, STEPS);
    printf("both fit a 10 ms tick %.0f times over\n",
           10e-3 / ((Seconds(t0, t2)) / STEPS));
    DeleteFileA(strPath.c_str());
    return 0;
}
