// The manager of requests of 512 KB and more: one runtime-heap allocation
// each, recorded in a MEMNODE of its list so that release by address and the
// usage report find it. Every operation but Release holds its own mutex.
#pragma once

#include <windows.h>

class KQstLink;

class CLargeMemManager
{
public:
    CLargeMemManager();
    // Does nothing: Release must have run.
    ~CLargeMemManager() {}

    bool Init();
    void* Alloc(DWORD dwSize, DWORD dwTag);
    // True when p starts one of this manager's allocations.
    bool Owns(const void* p);
    // Does nothing for an address it does not hold.
    void Free(void* p);
    void Dump();
    void Release();

    KQstLink* pLargeList;
    HANDLE hMutex;
};
