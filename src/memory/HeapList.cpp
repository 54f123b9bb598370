#include "HeapList.h"

#include <stdlib.h>

CHeapList::CHeapList() : pHead(nullptr), dwLive(0) {}

void* CHeapList::Alloc(DWORD dwSize, DWORD dwTag)
{
    // The record in front must not wrap the size into a tiny block.
    if (dwSize > 0xFFFFFFFFu - sizeof(HEAPNODE))
        return nullptr;
    HEAPNODE* pNode = static_cast<HEAPNODE*>(malloc(sizeof(HEAPNODE) + dwSize));
    if (!pNode)
        return nullptr;
    pNode->pPrev = nullptr;
    pNode->pNext = pHead;
    pNode->dwSize = dwSize;
    pNode->dwTag = dwTag;
    if (pHead)
        pHead->pPrev = pNode;
    pHead = pNode;
    ++dwLive;
    return pNode + 1;
}

CHeapList::HEAPNODE* CHeapList::Find(const void* p) const
{
    // Walk the list rather than read a record in front of p: p may be any
    // address at all, and nothing before it may be readable.
    for (HEAPNODE* pNode = pHead; pNode; pNode = pNode->pNext)
    {
        if (pNode + 1 == p)
            return pNode;
    }
    return nullptr;
}

bool CHeapList::Owns(const void* p) const
{
    return p && Find(p);
}

void CHeapList::Free(void* p)
{
    HEAPNODE* pNode = p ? Find(p) : nullptr;
    if (!pNode)
        return;
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        pHead = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    --dwLive;
    free(pNode);
}

void CHeapList::FreeAll()
{
    while (pHead)
    {
        HEAPNODE* pNext = pHead->pNext;
        free(pHead);
        pHead = pNext;
    }
    dwLive = 0;
}
