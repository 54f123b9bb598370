#include "WaitForWindow.h"

HWND WaitForWindow(const char* pClassName, DWORD dwMs, HANDLE hProcess)
{
    const DWORD dwEnd = GetTickCount() + dwMs;
    for (;;)
    {
        HWND hWnd = FindWindowA(pClassName, nullptr);
        RECT rc = {};
        if (hWnd && GetWindowRect(hWnd, &rc) && !IsRectEmpty(&rc))
            return hWnd;
        if (static_cast<LONG>(GetTickCount() - dwEnd) >= 0 ||
            (hProcess && WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0))
            return nullptr;
        Sleep(20);
    }
}
