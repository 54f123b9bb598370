// The floor of a playing character's memory: a program built as the player
// is, showing one small topmost tool window of the player's class with a
// message loop and a timer, and holding nothing else. What a player holds
// beyond this is its character.
#include <windows.h>

namespace
{

LRESULT CALLBACK FloorProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DESTROY)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "MyZuvelClass";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, "Zuvel",
                                WS_POPUP | WS_VISIBLE, 100, 100, 80, 80, nullptr, nullptr,
                                hInstance, nullptr);
    SetTimer(hWnd, 1, 10, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
