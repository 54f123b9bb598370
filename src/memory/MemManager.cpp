#include "MemManager.h"

#include "MemLock.h"
#include "util/Alert.h"

namespace
{
const char* const MEM_MANAGER_UNIT = "memory\\MemManager.cpp";
const int MEM_MANAGER_EXHAUSTED_LINE = 266;
} // namespace

CMemManager::CMemManager() : dwBlockSize(0), hMutex(nullptr) {}

bool CMemManager::Init(DWORD dwSize)
{
    hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    dwBlockSize = dwSize;
    return hMutex != nullptr;
}

void* CMemManager::Alloc(DWORD dwSize, DWORD dwTag)
{
    CMemLock lock(hMutex);
    void* p = list.Alloc(dwSize, dwTag);
    if (!p)
        AssertFailed(MEM_MANAGER_UNIT, MEM_MANAGER_EXHAUSTED_LINE, "0");
    return p;
}

bool CMemManager::Owns(const void* p)
{
    CMemLock lock(hMutex);
    return list.Owns(p);
}

void CMemManager::Free(void* p)
{
    CMemLock lock(hMutex);
    list.Free(p);
}

void CMemManager::Dump()
{
    // The usage report arrives with the block pools; nothing is recorded yet.
}

void CMemManager::Release()
{
    list.FreeAll();
    if (hMutex)
        CloseHandle(hMutex);
    hMutex = nullptr;
}

DWORD CMemManager::GetLiveCount()
{
    CMemLock lock(hMutex);
    return list.GetLiveCount();
}
