// A pool manager: serves the requests of one size class.
#pragma once

#include "HeapList.h"

#include <windows.h>

class CMemManager
{
public:
    CMemManager();
    ~CMemManager() {}

    // Creates the lock; false when it cannot be made.
    bool Init(DWORD dwBlockSize);
    void* Alloc(DWORD dwSize, DWORD dwTag);
    bool Owns(const void* p);
    void Free(void* p);
    // Writes the usage report.
    void Dump();
    // Returns everything to the system; the manager is unusable afterwards.
    void Release();

    DWORD GetBlockSize() const { return dwBlockSize; }
    DWORD GetLiveCount();

private:
    CHeapList list;
    DWORD dwBlockSize;
    HANDLE hMutex;
};
