#include "LargeMemManager.h"

#include "KQstLink.h"
#include "util/Alert.h"

#include <stdlib.h>

namespace
{
// Large requests report under the pool managers' unit.
const char* const MEM_MANAGER_UNIT = "memory\\MemManager.cpp";
const int LARGE_REQUEST_FAILED_LINE = 688;
} // namespace

CLargeMemManager::CLargeMemManager() : pLargeList(nullptr), hMutex(nullptr) {}

bool CLargeMemManager::Init()
{
    pLargeList = KQstLink::New();
    hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    if (!pLargeList || !hMutex)
    {
        if (hMutex)
            CloseHandle(hMutex);
        KQstLink::Delete(pLargeList);
        pLargeList = nullptr;
        hMutex = nullptr;
        return false;
    }
    pLargeList->SetPolicies(LINK_FREE_LARGEBLOCK, LINK_FIND_COMPARE, 0, LINK_DUMP_LARGE);
    return true;
}

void* CLargeMemManager::Alloc(DWORD dwSize, DWORD dwTag)
{
    WaitForSingleObject(hMutex, INFINITE);
    MEMNODE* pMem = static_cast<MEMNODE*>(malloc(sizeof(MEMNODE)));
    void* p = malloc(dwSize);
    if (pMem && p)
    {
        *pMem = MEMNODE{p, dwSize, dwTag};
        if (pLargeList->PushBack(pMem))
        {
            ReleaseMutex(hMutex);
            return p;
        }
    }
    free(p);
    free(pMem);
    AssertFailed(MEM_MANAGER_UNIT, LARGE_REQUEST_FAILED_LINE, "0");
    ReleaseMutex(hMutex);
    return nullptr;
}

bool CLargeMemManager::Owns(const void* p)
{
    WaitForSingleObject(hMutex, INFINITE);
    const bool bOwns = pLargeList->FindForward(p) != nullptr;
    ReleaseMutex(hMutex);
    return bOwns;
}

void CLargeMemManager::Free(void* p)
{
    WaitForSingleObject(hMutex, INFINITE);
    if (LINKNODE* pNode = pLargeList->FindForward(p))
        pLargeList->Remove(pNode);
    ReleaseMutex(hMutex);
}

void CLargeMemManager::Dump()
{
    WaitForSingleObject(hMutex, INFINITE);
    pLargeList->Dump();
    ReleaseMutex(hMutex);
}

void CLargeMemManager::Release()
{
    KQstLink::Delete(pLargeList);
    pLargeList = nullptr;
    if (hMutex)
        CloseHandle(hMutex);
    hMutex = nullptr;
}
