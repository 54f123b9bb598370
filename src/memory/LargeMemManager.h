// The manager of requests of 512 KB and more: one runtime-heap block each.
#pragma once

#include "HeapList.h"

#include <windows.h>

class CLargeMemManager
{
public:
    CLargeMemManager();
    ~CLargeMemManager() {}

    bool Init();
    void* Alloc(DWORD dwSize, DWORD dwTag);
    // True when p starts one of this manager's allocations.
    bool Owns(const void* p);
    // Does nothing for an address it does not hold.
    void Free(void* p);
    void Dump();
    void Release();

    DWORD GetLiveCount();

private:
    CHeapList list;
    HANDLE hMutex;
};
