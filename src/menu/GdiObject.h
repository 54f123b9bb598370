// A GDI object the painter made for one paint request, deleted when the
// request's scope ends: one release point, whatever path the code takes.
#pragma once

#include <windows.h>

class CGdiObject
{
public:
    explicit CGdiObject(HGDIOBJ hObject) : h(hObject) {}
    ~CGdiObject()
    {
        if (h)
            DeleteObject(h);
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HBRUSH Brush() const { return static_cast<HBRUSH>(h); }
    HRGN Region() const { return static_cast<HRGN>(h); }

private:
    HGDIOBJ h;
};
