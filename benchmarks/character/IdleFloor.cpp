// The floor the idle benchmark compares a still character with: a program
// with one small topmost tool window and a message loop, doing nothing, for
// as many milliseconds as its argument says.
#include <windows.h>

#include <stdlib.h>

int main(int argc, char** argv)
{
    const UINT uMs = argc > 1 ? static_cast<UINT>(atoi(argv[1])) : 10000;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZuvelIdleFloor";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "floor",
                                WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr, nullptr,
                                wc.hInstance, nullptr);
    SetTimer(hWnd, 1, uMs, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
    {
        if (msg.message == WM_TIMER)
            break;
        DispatchMessageA(&msg);
    }
    return 0;
}
