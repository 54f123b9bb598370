// The manager of requests of 512 KB and more: one runtime-heap allocation
// each, recorded in a MEMNODE of its list so that release by address and the
// usage report find it. Every operation but Release holds its own lock.
#pragma once

#include "MemLock.h"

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
    // As Free; true when p started one of its allocations. One lock for what
    // Owns and Free would take two.
    bool FreeOwned(void* p);
    void Dump();
    void Release();

    KQstLink* pLargeList;
    CMemLock lock;
};
