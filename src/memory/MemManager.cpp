#include "MemManager.h"

#include "BlockDirectory.h"
#include "KQstLink.h"
#include "report/AssertSite.h"

#include <stdlib.h>

namespace
{


// Blocks this large come from VirtualAlloc, smaller ones from the heap.
const DWORD VIRTUAL_BLOCK_MIN = 65536;
// A full block is tried again once it holds fewer nodes than this.
const DWORD REOPEN_NODE_COUNT = 60;
const WORD CACHE_FULL = MEMBLOCK_CACHE_SLOTS;
// A VirtualAlloc block is reserved whole and committed in steps of a
// sixteenth of it, at least 16 KB, as allocations reach further up: a block
// that is never filled never counts against the system's commit limit.
const DWORD COMMIT_STEP_MIN = 16384;

MEMNODE* NewMemNode(CRecordPool& records, void* p, DWORD dwSize, DWORD dwTag)
{
    MEMNODE* pMem = records.Take();
    if (pMem)
        *pMem = MEMNODE{p, dwSize, dwTag};
    return pMem;
}

bool AddBoundary(CRecordPool& records, KQstLink* pList, void* p)
{
    MEMNODE* pMem = NewMemNode(records, p, 0, 0);
    if (pMem && pList->PushBack(pMem))
        return true;
    if (pMem)
        records.Give(pMem);
    return false;
}

MEMNODE* NodeMem(const LINKNODE* pNode)
{
    return static_cast<MEMNODE*>(pNode->pData);
}

// Into the highest-indexed empty slot; the caller knows one is empty.
void PutInSlot(LINKNODE** apSlots, LINKNODE* pNode)
{
    for (int i = MEMBLOCK_CACHE_SLOTS - 1; i >= 0; --i)
    {
        if (!apSlots[i])
        {
            apSlots[i] = pNode;
            return;
        }
    }
}

bool IsCached(const MEMBLOCK* pBlock, const LINKNODE* pNode)
{
    for (const LINKNODE* pFree : pBlock->apFreeNode)
    {
        if (pFree == pNode)
            return true;
    }
    return false;
}

// A released allocation of at least dwSize bytes becomes this one, with no
// change to the block's list; bytes it no longer covers become a gap.
void* TakeFromCache(MEMBLOCK* pBlock, DWORD dwSize, DWORD dwTag)
{
    if (pBlock->wFreeNodeNum == 0 || pBlock->wReuseNodeNum == CACHE_FULL)
        return nullptr;
    for (int i = MEMBLOCK_CACHE_SLOTS - 1; i >= 0; --i)
    {
        LINKNODE* pNode = pBlock->apFreeNode[i];
        if (!pNode || NodeMem(pNode)->dwMemNodeSize < dwSize)
            continue;
        PutInSlot(pBlock->apReuseNode, pNode);
        pBlock->apFreeNode[i] = nullptr;
        --pBlock->wFreeNodeNum;
        ++pBlock->wReuseNodeNum;
        pBlock->pNodeList->SetNodeSize(pNode, dwSize);
        MEMNODE* pMem = NodeMem(pNode);
        pMem->dwMemNodeTag = dwTag;
        return pMem->pMemNodeAddr;
    }
    return nullptr;
}

// True when the node was handed out from the free cache and is now back in
// it; false when the block's list has to release it. Slots are compared by
// node, not by the address each node's record holds: a release then reads
// no record it does not release.
bool ReturnReused(MEMBLOCK* pBlock, const LINKNODE* pNode)
{
    if (pBlock->wReuseNodeNum == 0 || !pNode)
        return false;
    for (int i = MEMBLOCK_CACHE_SLOTS - 1; i >= 0; --i)
    {
        LINKNODE* pReused = pBlock->apReuseNode[i];
        if (pReused != pNode)
            continue;
        pBlock->apReuseNode[i] = nullptr;
        --pBlock->wReuseNodeNum;
        if (pBlock->wFreeNodeNum == CACHE_FULL)
            return false;
        PutInSlot(pBlock->apFreeNode, pReused);
        ++pBlock->wFreeNodeNum;
        return true;
    }
    return false;
}

DWORD CommitStep(DWORD dwBlockSize)
{
    return dwBlockSize / 16 > COMMIT_STEP_MIN ? dwBlockSize / 16 : COMMIT_STEP_MIN;
}

// Commits a step more of the block at pCommitEnd, as much as pEnd needs;
// true when the bytes below pEnd are usable. A block from the heap always is.
bool CommitUpTo(MEMBLOCK* pBlock, const BYTE* pEnd)
{
    if (!pBlock->pCommitEnd || pEnd <= pBlock->pCommitEnd)
        return true;
    BYTE* const pBase = static_cast<BYTE*>(pBlock->pBlockAddr);
    const DWORD dwStep = CommitStep(pBlock->dwBlockSize);
    DWORD dwTo = static_cast<DWORD>(pEnd - pBase + dwStep - 1) / dwStep * dwStep;
    if (dwTo > pBlock->dwBlockSize)
        dwTo = pBlock->dwBlockSize;
    if (!VirtualAlloc(pBlock->pCommitEnd, static_cast<DWORD>(pBase + dwTo - pBlock->pCommitEnd),
                      MEM_COMMIT, PAGE_READWRITE))
        return false;
    pBlock->pCommitEnd = pBase + dwTo;
    return true;
}

} // namespace

CMemManager::CMemManager() : pBlockList(nullptr), dwBlockSize(0) {}

bool CMemManager::Init(DWORD dwSize)
{
    if (!lock.Open())
        return false;
    dwBlockSize = dwSize;
    pBlockList = KQstLink::New();
    if (pBlockList)
    {
        pBlockList->SetPolicies(dwSize < VIRTUAL_BLOCK_MIN ? LINK_FREE_HEAPBLOCK
                                                           : LINK_FREE_VIRTUALBLOCK,
                                LINK_FIND_RANGE, 0, LINK_DUMP_BLOCKS);
        if (AppendBlock())
            return true;
    }
    KQstLink::Delete(pBlockList);
    pBlockList = nullptr;
    records.Free();
    lock.Close();
    return false;
}

MEMBLOCK* CMemManager::AppendBlock()
{
    MEMBLOCK* pBlock = CreateBlock();
    if (!pBlock)
        return nullptr;
    LINKNODE* pNode = pBlockList->PushBack(pBlock);
    if (!pNode)
    {
        pBlockList->DestroyData(pBlock);
        return nullptr;
    }
    // Smaller blocks than a directory unit are found by walking the list.
    const bool bListed = dwBlockSize < BLOCK_DIRECTORY_UNIT || CBlockDirectory::Add(this, pBlock);
    if (bListed && open.Add(pBlock))
        return pBlock;
    if (bListed)
        CBlockDirectory::Remove(pBlock);
    pBlockList->Remove(pNode);
    return nullptr;
}

void CMemManager::UpdateOpen(const MEMBLOCK* pBlock)
{
    open.SetOpen(pBlock,
                 !pBlock->bFull || pBlock->pNodeList->GetCount() < REOPEN_NODE_COUNT);
}

MEMBLOCK* CMemManager::FindBlock(const void* p) const
{
    if (dwBlockSize >= BLOCK_DIRECTORY_UNIT)
        return CBlockDirectory::Find(this, p);
    LINKNODE* pNode = pBlockList->FindBackward(p);
    return pNode ? static_cast<MEMBLOCK*>(pNode->pData) : nullptr;
}

MEMBLOCK* CMemManager::CreateBlock()
{
    const bool bVirtual = dwBlockSize >= VIRTUAL_BLOCK_MIN;
    // Top down, away from the heap and the modules; reserved whole, its
    // first step committed at once and the rest as allocations reach it.
    BYTE* pMem = static_cast<BYTE*>(
        bVirtual ? VirtualAlloc(nullptr, dwBlockSize, MEM_RESERVE | MEM_TOP_DOWN, PAGE_READWRITE)
                 : malloc(dwBlockSize));
    const DWORD dwFirstCommit =
        CommitStep(dwBlockSize) < dwBlockSize ? CommitStep(dwBlockSize) : dwBlockSize;
    if (bVirtual && pMem && !VirtualAlloc(pMem, dwFirstCommit, MEM_COMMIT, PAGE_READWRITE))
    {
        VirtualFree(pMem, 0, MEM_RELEASE);
        pMem = nullptr;
    }
    if (!pMem)
    {
        AssertAt(bVirtual ? ASSERT_POOL_VIRTUAL_BLOCK : ASSERT_POOL_HEAP_BLOCK);
        return nullptr;
    }
    MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(calloc(1, sizeof(MEMBLOCK)));
    KQstLink* pList = KQstLink::New();
    if (pBlock && pList)
    {
        pList->SetPolicies(LINK_FREE_MEMNODE, LINK_FIND_EXACT, LINK_GAP_SEARCH, LINK_DUMP_NODES);
        pList->UseRecordPool(&records);
        if (AddBoundary(records, pList, pMem) && AddBoundary(records, pList, pMem + dwBlockSize))
        {
            // Without it the list is only slower to search: it finds gaps
            // and the node an address starts.
            pList->UseGapIndex(pMem, dwBlockSize);
            pBlock->pBlockAddr = pMem;
            pBlock->dwBlockSize = dwBlockSize;
            pBlock->pNodeList = pList;
            pBlock->pCommitEnd = bVirtual ? pMem + dwFirstCommit : nullptr;
            return pBlock;
        }
    }
    KQstLink::Delete(pList);
    free(pBlock);
    if (bVirtual)
        VirtualFree(pMem, 0, MEM_RELEASE);
    else
        free(pMem);
    return nullptr;
}

LINKNODE* CMemManager::AllocInBlock(MEMBLOCK* pBlock, DWORD dwSize, DWORD dwTag)
{
    LINKNODE* pLower = pBlock->pNodeList->FindGap(dwSize);
    if (!pLower)
        return nullptr;
    const MEMNODE* pLow = NodeMem(pLower);
    BYTE* const pAt = static_cast<BYTE*>(pLow->pMemNodeAddr) + pLow->dwMemNodeSize;
    // Only the top gap reaches past the committed part; a system that
    // cannot commit more leaves the block as full as a missing gap would.
    if (!CommitUpTo(pBlock, pAt + dwSize))
        return nullptr;
    MEMNODE* pMem = NewMemNode(records, pAt, dwSize, dwTag);
    if (!pMem)
        return nullptr;
    LINKNODE* pNode = pBlock->pNodeList->InsertAfter(pMem, pLower);
    if (!pNode)
        records.Give(pMem);
    return pNode;
}

void* CMemManager::Alloc(DWORD dwSize, DWORD dwTag)
{
    // A 0-byte node would share its address with the next allocation and
    // could never be found again to be released.
    if (dwSize == 0)
        dwSize = 1;
    CMemLockHold hold(lock);
    void* pResult = nullptr;
    // Newest block first: that is where the free space of a block being
    // filled lies. Blocks that are not open would be passed untouched.
    for (DWORD n = open.Before(open.End()); n != COpenBlocks::NONE && !pResult;
         n = open.Before(n))
    {
        MEMBLOCK* pBlock = open.At(n);
        if (pBlock->bFull)
        {
            if (pBlock->pNodeList->GetCount() < REOPEN_NODE_COUNT)
                pBlock->bFull = 0;
            UpdateOpen(pBlock);
            continue;
        }
        pResult = TakeFromCache(pBlock, dwSize, dwTag);
        if (!pResult)
        {
            if (LINKNODE* pNew = AllocInBlock(pBlock, dwSize, dwTag))
                pResult = NodeMem(pNew)->pMemNodeAddr;
            else
            {
                pBlock->bFull = 1;
                UpdateOpen(pBlock);
            }
        }
    }
    if (!pResult)
    {
        MEMBLOCK* pBlock = AppendBlock();
        if (!pBlock)
            AssertAt(ASSERT_POOL_NO_NEW_BLOCK);
        else if (LINKNODE* pNew = AllocInBlock(pBlock, dwSize, dwTag))
            pResult = NodeMem(pNew)->pMemNodeAddr;
        else
            AssertAt(ASSERT_POOL_NEW_BLOCK_EMPTY);
    }
    return pResult;
}

bool CMemManager::Owns(const void* p)
{
    CMemLockHold hold(lock);
    return FindBlock(p) != nullptr;
}

void CMemManager::Free(void* p)
{
    CMemLockHold hold(lock);
    if (MEMBLOCK* pBlock = FindBlock(p))
        ReleaseInBlock(pBlock, p);
    else
        AssertAt(ASSERT_POOL_FREE_OUTSIDE);
}

bool CMemManager::FreeOwned(void* p)
{
    CMemLockHold hold(lock);
    MEMBLOCK* pBlock = FindBlock(p);
    if (pBlock)
        ReleaseInBlock(pBlock, p);
    return pBlock != nullptr;
}

// The address starts at most one allocation of the block, so the node a
// reuse slot would match by address is the one the list finds for it: found
// once, it serves both the slots and the release.
void CMemManager::ReleaseInBlock(MEMBLOCK* pBlock, void* p)
{
    LINKNODE* pNode = FindInBlock(pBlock, p);
    if (!ReturnReused(pBlock, pNode))
        ReleaseNode(pBlock, pNode);
}

void CMemManager::FreeInBlock(MEMBLOCK* pBlock, void* p)
{
    ReleaseNode(pBlock, FindInBlock(pBlock, p));
}

LINKNODE* CMemManager::FindInBlock(const MEMBLOCK* pBlock, const void* p) const
{
    const KQstLink* pList = pBlock->pNodeList;
    const bool bUpperHalf = static_cast<const BYTE*>(p) >=
                            static_cast<const BYTE*>(pBlock->pBlockAddr) + pBlock->dwBlockSize / 2;
    return bUpperHalf ? pList->FindBackward(p) : pList->FindForward(p);
}

void CMemManager::ReleaseNode(MEMBLOCK* pBlock, LINKNODE* pNode)
{
    // An address that starts no allocation in use - never handed out, or
    // released already and waiting in the cache - has nothing to release; a
    // cached missing node would hand out memory that is not there.
    if (!pNode || IsCached(pBlock, pNode))
    {
        AssertAt(ASSERT_POOL_FREE_UNKNOWN);
        return;
    }
    if (pBlock->wFreeNodeNum != CACHE_FULL)
    {
        PutInSlot(pBlock->apFreeNode, pNode);
        ++pBlock->wFreeNodeNum;
        return;
    }
    pBlock->pNodeList->Remove(pNode);
    UpdateOpen(pBlock);
}

void CMemManager::Dump()
{
    CMemLockHold hold(lock);
    pBlockList->Dump();
    // The report took the cached nodes out of the blocks' lists.
    for (LINKNODE* pNode = pBlockList->GetFirst(); pNode; pNode = pBlockList->GetNext(pNode))
        UpdateOpen(static_cast<MEMBLOCK*>(pNode->pData));
}

void CMemManager::Release()
{
    if (pBlockList)
    {
        for (LINKNODE* pNode = pBlockList->GetFirst(); pNode; pNode = pBlockList->GetNext(pNode))
            CBlockDirectory::Remove(static_cast<MEMBLOCK*>(pNode->pData));
    }
    KQstLink::Delete(pBlockList);
    pBlockList = nullptr;
    // Only once no list holds a record.
    records.Free();
    open.Free();
    lock.Close();
}

void CMemManager::Trim()
{
    CMemLockHold hold(lock);
    LINKNODE* pNode = pBlockList->GetFirst();
    while (pNode && pBlockList->GetCount() > 1)
    {
        LINKNODE* pNext = pBlockList->GetNext(pNode);
        MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(pNode->pData);
        // Two nodes are the block's boundaries: nothing lives in it.
        if (pBlock->pNodeList->GetCount() <= 2)
        {
            CBlockDirectory::Remove(pBlock);
            open.Remove(pBlock);
            pBlockList->Remove(pNode);
        }
        pNode = pNext;
    }
}
