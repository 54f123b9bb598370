// An object selected into a device context for a scope: the one it replaced
// goes back when the scope ends, so the context leaves as it came.
#pragma once

#include <windows.h>

class CGdiSelection
{
public:
    CGdiSelection(HDC hDC, HGDIOBJ hObject) : hDC(hDC), hOld(SelectObject(hDC, hObject)) {}
    ~CGdiSelection() { SelectObject(hDC, hOld); }
    CGdiSelection(const CGdiSelection&) = delete;
    CGdiSelection& operator=(const CGdiSelection&) = delete;

private:
    HDC hDC;
    HGDIOBJ hOld;
};
