// What a started player holds: its committed private pages, counted region
// by region, and the wait for its window to take its size.
#pragma once

#include <windows.h>

namespace
{

const char* const PLAYER_CLASS = "MyZuvelClass";

struct COMMITTED
{
    SIZE_T cbPrivate;      // committed private pages
    SIZE_T cbPrivateLarge; // of which in regions of 64 KB and more
    SIZE_T cbImage;        // committed pages of the exe and DLLs
};

inline COMMITTED CountCommitted(HANDLE hProcess)
{
    COMMITTED c = {0, 0, 0};
    BYTE* p = nullptr;
    MEMORY_BASIC_INFORMATION mbi;
    while (VirtualQueryEx(hProcess, p, &mbi, sizeof mbi) == sizeof mbi)
    {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE)
        {
            c.cbPrivate += mbi.RegionSize;
            if (mbi.RegionSize >= 65536)
                c.cbPrivateLarge += mbi.RegionSize;
        }
        else if (mbi.State == MEM_COMMIT && mbi.Type == MEM_IMAGE)
            c.cbImage += mbi.RegionSize;
        BYTE* pNext = static_cast<BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
        if (pNext <= p)
            break;
        p = pNext;
    }
    return c;
}

inline HWND WaitForWindow(DWORD dwMs)
{
    const DWORD dwEnd = GetTickCount() + dwMs;
    for (;;)
    {
        HWND hWnd = FindWindowA(PLAYER_CLASS, nullptr);
        RECT rc = {};
        if (hWnd && GetWindowRect(hWnd, &rc) && !IsRectEmpty(&rc))
            return hWnd;
        if (static_cast<LONG>(GetTickCount() - dwEnd) >= 0)
            return nullptr;
        Sleep(1);
    }
}

} // namespace
