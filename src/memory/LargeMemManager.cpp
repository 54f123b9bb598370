#include "LargeMemManager.h"

#include "MemLock.h"
#include "util/Alert.h"

namespace
{
const char* const MEM_MANAGER_UNIT = "memory\\MemManager.cpp";
const int LARGE_REQUEST_FAILED_LINE = 688;
} // namespace

CLargeMemManager::CLargeMemManager() : hMutex(nullptr) {}

bool CLargeMemManager::Init()
{
    hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    return hMutex != nullptr;
}

void* CLargeMemManager::Alloc(DWORD dwSize, DWORD dwTag)
{
    CMemLock lock(hMutex);
    void* p = list.Alloc(dwSize, dwTag);
    if (!p)
        AssertFailed(MEM_MANAGER_UNIT, LARGE_REQUEST_FAILED_LINE, "0");
    return p;
}

bool CLargeMemManager::Owns(const void* p)
{
    CMemLock lock(hMutex);
    return list.Owns(p);
}

void CLargeMemManager::Free(void* p)
{
    CMemLock lock(hMutex);
    list.Free(p);
}

void CLargeMemManager::Dump()
{
    // The usage report arrives with the block pools; nothing is recorded yet.
}

void CLargeMemManager::Release()
{
    list.FreeAll();
    if (hMutex)
        CloseHandle(hMutex);
    hMutex = nullptr;
}

DWORD CLargeMemManager::GetLiveCount()
{
    CMemLock lock(hMutex);
    return list.GetLiveCount();
}
