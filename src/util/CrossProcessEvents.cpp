#include "CrossProcessEvents.h"

#include "SystemEntry.h"

bool CrossProcessEventsCome()
{
    typedef const char*(__cdecl * WINEVERSION)();
    return !SystemEntry<WINEVERSION>(GetModuleHandleA("ntdll.dll"), "wine_get_version");
}
