#include "KQstLink.h"

#include "GapIndex.h"
#include "RecordPool.h"
#include "report/AssertSite.h"
#include "report/LogFile.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static_assert(offsetof(MEMBLOCK, pBlockAddr) == offsetof(MEMNODE, pMemNodeAddr) &&
                  offsetof(MEMBLOCK, dwBlockSize) == offsetof(MEMNODE, dwMemNodeSize),
              "a range lookup reads a block's start and size where a node has them");

namespace
{

// Node creation is the header's inline step in the assertion's wording.

const DWORD FORMAT_BUFFER_SIZE = 512;
// With -fdata-sections GCC puts zero-filled arrays into .data sections that
// take room in the exe; named .bss, the buffer takes none.
__attribute__((section(".bss"))) char g_szFormat[FORMAT_BUFFER_SIZE];

// Start and size of a MEMNODE, or of a MEMBLOCK in the same places. Read
// byte-wise so the two record types may share the lookup.
void ReadRange(const void* pData, const BYTE** ppStart, DWORD* pSize)
{
    memcpy(ppStart, pData, sizeof *ppStart);
    memcpy(pSize, static_cast<const BYTE*>(pData) + offsetof(MEMNODE, dwMemNodeSize),
           sizeof *pSize);
}

bool StartsAt(const void* pData, const void* p)
{
    return static_cast<const MEMNODE*>(pData)->pMemNodeAddr == p;
}

bool IsFindType(DWORD dwType)
{
    return dwType == LINK_FIND_RANGE || dwType == LINK_FIND_EXACT || dwType == LINK_FIND_COMPARE;
}

void WriteLine(const char* pText)
{
    g_LinkLog.Write(pText, 0);
}

void ReleaseBlockMemory(const MEMBLOCK* pBlock, bool bVirtual)
{
    if (!bVirtual)
    {
        free(pBlock->pBlockAddr);
        return;
    }
    if (!VirtualFree(pBlock->pBlockAddr, 0, MEM_RELEASE))
        WriteLine("Warning:Failed, at VirtualFree\r\n");
}

} // namespace

char* MemFormat(const char* pFormat, ...)
{
    g_szFormat[0] = 0;
    va_list args;
    va_start(args, pFormat);
    // The runtime's formatter leaves a cut text unterminated.
    _vsnprintf(g_szFormat, FORMAT_BUFFER_SIZE - 1, pFormat, args);
    va_end(args);
    g_szFormat[FORMAT_BUFFER_SIZE - 1] = 0;
    return g_szFormat;
}

KQstLink* KQstLink::New()
{
    KQstLink* pList = static_cast<KQstLink*>(malloc(sizeof(KQstLink)));
    if (pList && pList->Init())
        return pList;
    if (pList)
    {
        // Init leaves a sentinel it could not pair null; free(nullptr) is harmless.
        free(pList->pLinkNodeBeg);
        free(pList->pLinkNodeEnd);
        free(pList);
    }
    return nullptr;
}

void KQstLink::Delete(KQstLink* pList)
{
    if (!pList)
        return;
    pList->RemoveAll();
    pList->FreeSentinels();
    pList->DropGapIndex();
    free(pList);
}

bool KQstLink::Init()
{
    dwNodeNum = 0;
    dwMaxNodeNum = 0;
    SetPolicies(0, 0, 0, 0);
    pGaps = nullptr;
    pRecords = nullptr;
    pLinkNodeBeg = static_cast<LINKNODE*>(calloc(1, sizeof(LINKNODE)));
    pLinkNodeEnd = static_cast<LINKNODE*>(calloc(1, sizeof(LINKNODE)));
    if (!pLinkNodeBeg || !pLinkNodeEnd)
        return false;
    pLinkNodeBeg->pNext = pLinkNodeEnd;
    pLinkNodeEnd->pPrev = pLinkNodeBeg;
    return true;
}

void KQstLink::SetPolicies(DWORD dwFree, DWORD dwFind, DWORD dwGap, DWORD dwDump)
{
    dwFreeType = dwFree;
    dwFindType = dwFind;
    dwGapType = dwGap;
    dwDumpType = dwDump;
}

bool KQstLink::UseGapIndex(const void* pBase, DWORD dwSpan)
{
    if (pGaps)
        return true;
    pGaps = CGapIndex::New(pBase, dwSpan);
    if (!pGaps)
        return false;
    for (LINKNODE* pNode = GetFirst(); pNode; pNode = GetNext(pNode))
        pGaps->Linked(pNode);
    return true;
}

void KQstLink::DropGapIndex()
{
    CGapIndex::Delete(pGaps);
    pGaps = nullptr;
}

LINKNODE* KQstLink::Link(void* pData, LINKNODE* pAfter)
{
    // A pooled record came with its node beside it.
    LINKNODE* pNode = pRecords ? CRecordPool::NodeOf(static_cast<MEMNODE*>(pData))
                               : static_cast<LINKNODE*>(malloc(sizeof(LINKNODE)));
    if (!pNode)
    {
        AssertAt(ASSERT_LINK_NO_NODE);
        return nullptr;
    }
    pNode->pData = pData;
    pNode->pPrev = pAfter;
    pNode->pNext = pAfter->pNext;
    pAfter->pNext->pPrev = pNode;
    pAfter->pNext = pNode;
    if (++dwNodeNum > dwMaxNodeNum)
        dwMaxNodeNum = dwNodeNum;
    if (pGaps)
        pGaps->Linked(pNode);
    return pNode;
}

LINKNODE* KQstLink::PushBack(void* pData)
{
    return Link(pData, pLinkNodeEnd->pPrev);
}

LINKNODE* KQstLink::InsertAfter(void* pData, LINKNODE* pNode)
{
    return Link(pData, pNode);
}

void KQstLink::DestroyData(void* pData)
{
    switch (dwFreeType)
    {
    case LINK_FREE_HEAPBLOCK:
    case LINK_FREE_VIRTUALBLOCK:
    {
        MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(pData);
        Delete(pBlock->pNodeList);
        ReleaseBlockMemory(pBlock, dwFreeType == LINK_FREE_VIRTUALBLOCK);
        memset(pBlock, 0, sizeof *pBlock);
        break;
    }
    case LINK_FREE_LARGEBLOCK:
    case LINK_FREE_MEMNODE:
    {
        MEMNODE* pMem = static_cast<MEMNODE*>(pData);
        if (dwFreeType == LINK_FREE_LARGEBLOCK)
            free(pMem->pMemNodeAddr);
        memset(pMem, 0, sizeof *pMem);
        if (dwFreeType == LINK_FREE_MEMNODE)
        {
            FreeRecord(pMem);
            return;
        }
        break;
    }
    }
    free(pData);
}

void KQstLink::FreeRecord(void* p)
{
    if (pRecords)
        pRecords->Give(static_cast<MEMNODE*>(p));
    else
        free(p);
}

void KQstLink::Remove(LINKNODE* pNode)
{
    if (pGaps)
        pGaps->Unlinking(pNode);
    pNode->pPrev->pNext = pNode->pNext;
    pNode->pNext->pPrev = pNode->pPrev;
    if (pGaps)
        pGaps->Unlinked(pNode->pPrev, pNode);
    DestroyData(pNode->pData);
    --dwNodeNum;
    // A pooled node went back with its record.
    if (!pRecords)
        free(pNode);
}

void KQstLink::SetNodeSize(LINKNODE* pNode, DWORD dwSize)
{
    if (pGaps)
        pGaps->Resize(pNode, dwSize);
    else
        static_cast<MEMNODE*>(pNode->pData)->dwMemNodeSize = dwSize;
}

void KQstLink::RemoveAll()
{
    while (LINKNODE* pNode = GetFirst())
        Remove(pNode);
}

void KQstLink::FreeSentinels()
{
    if (!pLinkNodeBeg || !pLinkNodeEnd)
        return;
    free(pLinkNodeBeg);
    free(pLinkNodeEnd);
    pLinkNodeBeg = nullptr;
    pLinkNodeEnd = nullptr;
}

LINKNODE* KQstLink::GetFirst() const
{
    return GetNext(pLinkNodeBeg);
}

LINKNODE* KQstLink::GetLast() const
{
    return GetPrev(pLinkNodeEnd);
}

LINKNODE* KQstLink::GetNext(const LINKNODE* pNode) const
{
    return pNode->pNext == pLinkNodeEnd ? nullptr : pNode->pNext;
}

LINKNODE* KQstLink::GetPrev(const LINKNODE* pNode) const
{
    return pNode->pPrev == pLinkNodeBeg ? nullptr : pNode->pPrev;
}

bool KQstLink::Matches(const void* pData, const void* p) const
{
    if (dwFindType == LINK_FIND_COMPARE)
        return StartsAt(pData, p);
    const BYTE* pStart;
    DWORD dwSize;
    ReadRange(pData, &pStart, &dwSize);
    if (dwFindType == LINK_FIND_EXACT)
        return pStart == p && dwSize != 0;
    // One unsigned comparison: an address below the start wraps high.
    return static_cast<UINT_PTR>(static_cast<const BYTE*>(p) - pStart) < dwSize;
}

LINKNODE* KQstLink::FindForward(const void* p) const
{
    if (!IsFindType(dwFindType))
    {
        AssertAt(ASSERT_LINK_FIND_FORWARD);
        return nullptr;
    }
    if (pGaps && dwFindType == LINK_FIND_EXACT)
        return pGaps->FindStart(p);
    for (LINKNODE* pNode = GetFirst(); pNode; pNode = GetNext(pNode))
    {
        if (Matches(pNode->pData, p))
            return pNode;
    }
    return nullptr;
}

LINKNODE* KQstLink::FindBackward(const void* p) const
{
    if (!IsFindType(dwFindType))
    {
        AssertAt(ASSERT_LINK_FIND_BACKWARD);
        return nullptr;
    }
    if (pGaps && dwFindType == LINK_FIND_EXACT)
        return pGaps->FindStart(p);
    for (LINKNODE* pNode = GetLast(); pNode; pNode = GetPrev(pNode))
    {
        if (Matches(pNode->pData, p))
            return pNode;
    }
    return nullptr;
}

LINKNODE* KQstLink::FindGap(DWORD dwSize) const
{
    if (dwGapType != LINK_GAP_SEARCH)
    {
        AssertAt(ASSERT_LINK_GAP);
        return nullptr;
    }
    // Every gap holds a request of nothing: the walk answers at its first step.
    if (pGaps && dwSize != 0)
        return pGaps->Find(dwSize);
    LINKNODE* pUpper = pLinkNodeEnd->pPrev;
    if (pUpper == pLinkNodeBeg)
        return nullptr;
    for (LINKNODE* pLower = pUpper->pPrev; pLower != pLinkNodeBeg;
         pUpper = pLower, pLower = pLower->pPrev)
    {
        const MEMNODE* pHigh = static_cast<const MEMNODE*>(pUpper->pData);
        const MEMNODE* pLow = static_cast<const MEMNODE*>(pLower->pData);
        const DWORD dwGap = static_cast<DWORD>(static_cast<const BYTE*>(pHigh->pMemNodeAddr) -
                                               static_cast<const BYTE*>(pLow->pMemNodeAddr)) -
                            pLow->dwMemNodeSize;
        if (dwGap >= dwSize)
            return pLower;
    }
    return nullptr;
}

void KQstLink::Dump()
{
    switch (dwDumpType)
    {
    case LINK_DUMP_NODES:
        DumpNodes();
        break;
    case LINK_DUMP_BLOCKS:
        DumpBlocks();
        break;
    case LINK_DUMP_LARGE:
        DumpLarge();
        break;
    }
}

void KQstLink::DumpNodes()
{
    for (LINKNODE* pNode = GetFirst(); pNode; pNode = GetNext(pNode))
    {
        const MEMNODE* pMem = static_cast<const MEMNODE*>(pNode->pData);
        if (pMem->dwMemNodeSize == 0)
            continue;
        WriteLine(MemFormat("addr: %p,\tsize:%d, file: %d, line: %d\r\n", pMem->pMemNodeAddr,
                            pMem->dwMemNodeSize, pMem->dwMemNodeTag & 0xFFFF,
                            pMem->dwMemNodeTag >> 16));
    }
}

void KQstLink::DumpBlocks()
{
    for (LINKNODE* pNode = GetFirst(); pNode; pNode = GetNext(pNode))
    {
        MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(pNode->pData);
        // Released memory waiting in the free cache is not in use: it leaves
        // the list before the list is reported.
        for (LINKNODE*& pFree : pBlock->apFreeNode)
        {
            if (pFree)
                pBlock->pNodeList->Remove(pFree);
            pFree = nullptr;
        }
        WriteLine("\r\n....Memory Block......\r\n");
        WriteLine(MemFormat("Memory Block size is:\t%d\r\n", pBlock->dwBlockSize));
        WriteLine(
            MemFormat("Memory Block Max Node Num at: %d\r\n", pBlock->pNodeList->dwMaxNodeNum));
        WriteLine("Memory Block Node Data:\r\n");
        pBlock->pNodeList->DumpNodes();
        WriteLine("....Memory Block......\r\n");
    }
}

void KQstLink::DumpLarge()
{
    WriteLine("\r\n......Large Memory Block.......\r\n");
    WriteLine(MemFormat("Memory Block Max Node Num at: %d\r\n", dwMaxNodeNum));
    DumpNodes();
    WriteLine("......Large Memory End..........\r\n");
}
