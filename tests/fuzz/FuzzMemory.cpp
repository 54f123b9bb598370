/*
 * Answers what is allocated right now by walking the lists of the four pool managers and of the
 * large manager, without changing them. In a pool, each block has its own list of nodes, which
 * also holds two boundaries of size 0 and released nodes kept for reuse, so both have to be left
 * out. LiveAllocations gets there from the counters, while AllocationSize and LiveBlocks look at
 * the nodes themselves. A snapshot from LiveBlocks before a run and one after it go to NewBlocks,
 * which reports the difference.
 */
#include "FuzzMemory.h"

#include "memory/KQstLink.h"
#include "memory/LargeMemManager.h"
#include "memory/Mem.h"
#include "memory/MemManager.h"

#include <algorithm>

namespace fuzz
{

namespace
{

// The array is refilled from the globals on each call, so managers created anew since the last
// call are picked up. It is static because callers use it after the return.
CMemManager* const* Pools()
{
    static CMemManager* apPools[4];
    apPools[0] = g_pMemManager2K;
    apPools[1] = g_pMemManager64K;
    apPools[2] = g_pMemManager256K;
    apPools[3] = g_pMemManager2M;
    return apPools;
}

// Compares nodes, not addresses: a released node stays linked in pNodeList, and only its presence
// in apFreeNode tells it from a live one.
bool IsCached(const MEMBLOCK* pBlock, const LINKNODE* pNode)
{
    for (const LINKNODE* pFree : pBlock->apFreeNode)
        if (pFree == pNode)
            return true;
    return false;
}

// fn must leave the lists as they are, since the walk goes on from the node just passed to it.
template <class F> void ForEachLive(F fn)
{
    CMemManager* const* apPools = Pools();
    for (int i = 0; i < 4; ++i)
    {
        KQstLink* pBlocks = apPools[i]->pBlockList;
        for (LINKNODE* b = pBlocks->GetFirst(); b; b = pBlocks->GetNext(b))
        {
            const MEMBLOCK* pBlock = static_cast<const MEMBLOCK*>(b->pData);
            KQstLink* pNodes = pBlock->pNodeList;
            for (LINKNODE* n = pNodes->GetFirst(); n; n = pNodes->GetNext(n))
            {
                const MEMNODE* pMem = static_cast<const MEMNODE*>(n->pData);
                // The block's two boundaries have no size.
                if (pMem->dwMemNodeSize != 0 && !IsCached(pBlock, n))
                    fn(*pMem);
            }
        }
    }
    KQstLink* pLarge = g_pLargeMemManager->pLargeList;
    for (LINKNODE* n = pLarge->GetFirst(); n; n = pLarge->GetNext(n))
        fn(*static_cast<const MEMNODE*>(n->pData));
}

} // namespace

DWORD LiveAllocations()
{
    DWORD dwLive = 0;
    CMemManager* const* apPools = Pools();
    for (int i = 0; i < 4; ++i)
    {
        KQstLink* pBlocks = apPools[i]->pBlockList;
        for (LINKNODE* b = pBlocks->GetFirst(); b; b = pBlocks->GetNext(b))
        {
            const MEMBLOCK* pBlock = static_cast<const MEMBLOCK*>(b->pData);
            // The 2 are the boundaries: 7 nodes of which 2 are cached give 7 - 2 - 2 = 3 live
            // ones, and a fresh block gives 0.
            dwLive += pBlock->pNodeList->GetCount() - 2 - pBlock->wFreeNodeNum;
        }
    }
    return dwLive + g_pLargeMemManager->pLargeList->GetCount();
}

bool AllocationSize(const void* p, DWORD* pdwSize)
{
    CMemManager* const* apPools = Pools();
    for (int i = 0; i < 4; ++i)
    {
        KQstLink* pBlocks = apPools[i]->pBlockList;
        for (LINKNODE* b = pBlocks->GetFirst(); b; b = pBlocks->GetNext(b))
        {
            const MEMBLOCK* pBlock = static_cast<const MEMBLOCK*>(b->pData);
            const BYTE* pBase = static_cast<const BYTE*>(pBlock->pBlockAddr);
            if (p < pBase || p >= pBase + pBlock->dwBlockSize)
                continue;
            KQstLink* pNodes = pBlock->pNodeList;
            for (LINKNODE* n = pNodes->GetFirst(); n; n = pNodes->GetNext(n))
            {
                const MEMNODE* pMem = static_cast<const MEMNODE*>(n->pData);
                // The boundary at the block's start can share its address with the first
                // allocation, so the size decides between them.
                if (pMem->pMemNodeAddr == p && pMem->dwMemNodeSize != 0)
                {
                    if (IsCached(pBlock, n))
                        return false;
                    *pdwSize = pMem->dwMemNodeSize;
                    return true;
                }
            }
            // Blocks do not overlap, so no other one can hold p. An address inside an allocation
            // but not at its start ends here too, with *pdwSize untouched.
            return false;
        }
    }
    KQstLink* pLarge = g_pLargeMemManager->pLargeList;
    for (LINKNODE* n = pLarge->GetFirst(); n; n = pLarge->GetNext(n))
    {
        const MEMNODE* pMem = static_cast<const MEMNODE*>(n->pData);
        if (pMem->pMemNodeAddr == p)
        {
            *pdwSize = pMem->dwMemNodeSize;
            return true;
        }
    }
    return false;
}

std::vector<LIVEBLOCK> LiveBlocks()
{
    std::vector<LIVEBLOCK> blocks;
    ForEachLive(
        [&](const MEMNODE& m) {
            blocks.push_back({m.pMemNodeAddr, m.dwMemNodeSize, m.dwMemNodeTag});
        });
    return blocks;
}

std::string NewBlocks(const std::vector<LIVEBLOCK>& before, const std::vector<LIVEBLOCK>& after)
{
    std::string s;
    for (const LIVEBLOCK& a : after)
    {
        // Address and size together make a block old; a different tag alone does not make it new.
        const bool bOld =
            std::any_of(before.begin(), before.end(),
                        [&](const LIVEBLOCK& b) { return b.p == a.p && b.dwSize == a.dwSize; });
        if (bOld)
            continue;
        // wsprintfA is given no buffer size; the longest line is 43 characters and a terminator.
        char sz[96];
        wsprintfA(sz, "  %08lX: %lu bytes, tag %08lX\n",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(a.p)),
                  static_cast<unsigned long>(a.dwSize), static_cast<unsigned long>(a.dwTag));
        s += sz;
    }
    return s;
}

} // namespace fuzz
