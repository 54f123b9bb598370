// The live allocations of one manager, each a runtime-heap block with a small
// record in front, kept in a list so release by address can tell whether an
// address is one of them. The managers stand on this until the block pools
// replace it.
#pragma once

#include <windows.h>

class CHeapList
{
public:
    CHeapList();

    void* Alloc(DWORD dwSize, DWORD dwTag);
    // True when p is the start of a live allocation of this list.
    bool Owns(const void* p) const;
    // Releases p when it is one of the list's allocations; ignores it otherwise.
    void Free(void* p);
    void FreeAll();
    DWORD GetLiveCount() const { return dwLive; }

private:
    struct HEAPNODE
    {
        HEAPNODE* pPrev;
        HEAPNODE* pNext;
        DWORD dwSize;
        DWORD dwTag;
    };

    HEAPNODE* Find(const void* p) const;

    HEAPNODE* pHead;
    DWORD dwLive;
};
