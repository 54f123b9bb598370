#include "GapIndex.h"

#include "MemRecords.h"

#include <stdlib.h>

// The player is built for size; every allocation and release passes
// through here, and its small steps cost most as calls.
#pragma GCC optimize("O2")

namespace
{

// Leaves of 32 bytes to 1 KB, about 256 a block where that allows: no
// smaller than a 2 KB block's nodes need, and few nodes in a leaf of a large
// block even when it serves smaller requests than its size class has.
const DWORD LEAF_BITS = 8;
const DWORD MIN_LEAF_SHIFT = 5;
const DWORD MAX_LEAF_SHIFT = 10;
const DWORD GROUP_LEAVES = 16;

const MEMNODE* MemOf(const LINKNODE* pNode)
{
    return static_cast<const MEMNODE*>(pNode->pData);
}

UINT_PTR StartOf(const LINKNODE* pNode)
{
    return reinterpret_cast<UINT_PTR>(MemOf(pNode)->pMemNodeAddr);
}

UINT_PTR EndOf(const LINKNODE* pNode)
{
    const MEMNODE* pMem = MemOf(pNode);
    return reinterpret_cast<UINT_PTR>(pMem->pMemNodeAddr) + pMem->dwMemNodeSize;
}

// As the walk over the list reckons it, unsigned.
DWORD GapBetween(const LINKNODE* pLower, const LINKNODE* pUpper)
{
    const MEMNODE* pLow = MemOf(pLower);
    const MEMNODE* pHigh = MemOf(pUpper);
    return static_cast<DWORD>(static_cast<const BYTE*>(pHigh->pMemNodeAddr) -
                              static_cast<const BYTE*>(pLow->pMemNodeAddr)) -
           pLow->dwMemNodeSize;
}

// The last node has none.
DWORD GapAfter(const LINKNODE* pNode)
{
    return pNode->pNext->pData ? GapBetween(pNode, pNode->pNext) : 0;
}

DWORD GroupCount(DWORD dwLeaves)
{
    return (dwLeaves + GROUP_LEAVES - 1) / GROUP_LEAVES;
}

} // namespace

CGapIndex* CGapIndex::New(const void* pBase, DWORD dwSpan)
{
    DWORD dwShift = MIN_LEAF_SHIFT;
    while (dwShift < MAX_LEAF_SHIFT && (dwSpan >> dwShift) >= (DWORD(1) << LEAF_BITS))
        ++dwShift;
    // One leaf more for the end of the block, where the last node ends.
    const DWORD dwLeaves = (dwSpan >> dwShift) + 1;
    const DWORD dwGroups = GroupCount(dwLeaves);
    const size_t cb = sizeof(CGapIndex) + dwLeaves * (sizeof(DWORD) + 2 * sizeof(LINKNODE*)) +
                      dwGroups * sizeof(DWORD);
    CGapIndex* pIndex = static_cast<CGapIndex*>(calloc(1, cb));
    if (!pIndex)
        return nullptr;
    pIndex->pBase = static_cast<const BYTE*>(pBase);
    pIndex->dwShift = dwShift;
    pIndex->dwLeaves = dwLeaves;
    pIndex->apLeafTop = reinterpret_cast<LINKNODE**>(pIndex + 1);
    pIndex->apLeafFirst = pIndex->apLeafTop + dwLeaves;
    pIndex->adwLeafGap = reinterpret_cast<DWORD*>(pIndex->apLeafFirst + dwLeaves);
    pIndex->adwGroupGap = pIndex->adwLeafGap + dwLeaves;
    return pIndex;
}

void CGapIndex::Delete(CGapIndex* pIndex)
{
    free(pIndex);
}

// Nodes outside the block (a list not laid out as a block) count to the
// nearest end, which keeps the leaves in address order.
DWORD CGapIndex::LeafAt(UINT_PTR a) const
{
    const UINT_PTR b = reinterpret_cast<UINT_PTR>(pBase);
    if (a < b)
        return 0;
    const UINT_PTR dwLeaf = (a - b) >> dwShift;
    return dwLeaf < dwLeaves ? static_cast<DWORD>(dwLeaf) : dwLeaves - 1;
}

DWORD CGapIndex::LeafOf(const LINKNODE* pNode) const
{
    return LeafAt(EndOf(pNode));
}

DWORD CGapIndex::StartLeafOf(const LINKNODE* pNode) const
{
    return LeafAt(StartOf(pNode));
}

void CGapIndex::Enter(LINKNODE* pNode)
{
    const DWORD dwLeaf = LeafOf(pNode);
    const LINKNODE* pTop = apLeafTop[dwLeaf];
    // Equal ends come only from empty nodes; then the list order decides.
    if (!pTop || pTop == pNode->pPrev || EndOf(pTop) < EndOf(pNode))
        apLeafTop[dwLeaf] = pNode;
}

void CGapIndex::Leave(LINKNODE* pNode)
{
    const DWORD dwLeaf = LeafOf(pNode);
    if (apLeafTop[dwLeaf] != pNode)
        return;
    LINKNODE* pPrev = pNode->pPrev;
    apLeafTop[dwLeaf] = pPrev->pData && LeafOf(pPrev) == dwLeaf ? pPrev : nullptr;
}

void CGapIndex::Recount(DWORD dwLeaf)
{
    DWORD dwMax = 0;
    for (const LINKNODE* p = apLeafTop[dwLeaf]; p && p->pData && LeafOf(p) == dwLeaf; p = p->pPrev)
    {
        const DWORD dwGap = GapAfter(p);
        if (dwGap > dwMax)
            dwMax = dwGap;
    }
    adwLeafGap[dwLeaf] = dwMax;
    const DWORD dwGroup = dwLeaf / GROUP_LEAVES;
    const DWORD dwEnd = (dwGroup + 1) * GROUP_LEAVES < dwLeaves ? (dwGroup + 1) * GROUP_LEAVES
                                                               : dwLeaves;
    dwMax = 0;
    for (DWORD i = dwGroup * GROUP_LEAVES; i < dwEnd; ++i)
        dwMax = adwLeafGap[i] > dwMax ? adwLeafGap[i] : dwMax;
    adwGroupGap[dwGroup] = dwMax;
}

void CGapIndex::Raise(DWORD dwLeaf, DWORD dwGap)
{
    if (dwGap <= adwLeafGap[dwLeaf])
        return;
    adwLeafGap[dwLeaf] = dwGap;
    DWORD& dwGroup = adwGroupGap[dwLeaf / GROUP_LEAVES];
    if (dwGap > dwGroup)
        dwGroup = dwGap;
}

void CGapIndex::Lower(DWORD dwLeaf, DWORD dwOldGap)
{
    // Only the leaf's largest gap, going, changes what the leaf holds.
    if (dwOldGap != 0 && dwOldGap >= adwLeafGap[dwLeaf])
        Recount(dwLeaf);
}

// From dwOld to dwNew: the gap after a node of the leaf.
void CGapIndex::Change(DWORD dwLeaf, DWORD dwOld, DWORD dwNew)
{
    if (dwNew > dwOld)
        Raise(dwLeaf, dwNew);
    else if (dwNew < dwOld)
        Lower(dwLeaf, dwOld);
}

void CGapIndex::Linked(LINKNODE* pNode)
{
    Enter(pNode);
    LINKNODE* pPrev = pNode->pPrev;
    // Behind a node that starts in the same leaf it is not the leaf's first.
    const DWORD dwStartLeaf = StartLeafOf(pNode);
    if (!apLeafFirst[dwStartLeaf] || !pPrev->pData || StartLeafOf(pPrev) != dwStartLeaf)
        apLeafFirst[dwStartLeaf] = pNode;
    if (pPrev->pData)
    {
        // Before, the predecessor's gap reached the node's successor.
        const DWORD dwOld = pNode->pNext->pData ? GapBetween(pPrev, pNode->pNext) : 0;
        Change(LeafOf(pPrev), dwOld, GapAfter(pPrev));
    }
    Raise(LeafOf(pNode), GapAfter(pNode));
}

void CGapIndex::Unlinking(LINKNODE* pNode)
{
    Leave(pNode);
    const DWORD dwStartLeaf = StartLeafOf(pNode);
    if (apLeafFirst[dwStartLeaf] != pNode)
        return;
    LINKNODE* pNext = pNode->pNext;
    apLeafFirst[dwStartLeaf] =
        pNext->pData && StartLeafOf(pNext) == dwStartLeaf ? pNext : nullptr;
}

void CGapIndex::Unlinked(LINKNODE* pPrev, const LINKNODE* pGone)
{
    if (pPrev->pData)
        Change(LeafOf(pPrev), GapBetween(pPrev, pGone), GapAfter(pPrev));
    Lower(LeafOf(pGone), GapAfter(pGone));
}

void CGapIndex::Resize(LINKNODE* pNode, DWORD dwSize)
{
    const DWORD dwOldLeaf = LeafOf(pNode);
    const DWORD dwOldGap = GapAfter(pNode);
    Leave(pNode);
    static_cast<MEMNODE*>(pNode->pData)->dwMemNodeSize = dwSize;
    Enter(pNode);
    const DWORD dwLeaf = LeafOf(pNode);
    if (dwLeaf == dwOldLeaf)
    {
        Change(dwLeaf, dwOldGap, GapAfter(pNode));
        return;
    }
    Lower(dwOldLeaf, dwOldGap);
    Raise(dwLeaf, GapAfter(pNode));
}

LINKNODE* CGapIndex::Find(DWORD dwSize) const
{
    for (DWORD g = GroupCount(dwLeaves); g-- > 0;)
    {
        if (adwGroupGap[g] < dwSize)
            continue;
        const DWORD dwFirst = g * GROUP_LEAVES;
        for (DWORD dwLeaf = dwFirst + GROUP_LEAVES < dwLeaves ? dwFirst + GROUP_LEAVES : dwLeaves;
             dwLeaf-- > dwFirst;)
        {
            if (adwLeafGap[dwLeaf] < dwSize)
                continue;
            for (LINKNODE* p = apLeafTop[dwLeaf]; p && p->pData; p = p->pPrev)
            {
                if (GapAfter(p) >= dwSize)
                    return p;
            }
        }
    }
    return nullptr;
}

LINKNODE* CGapIndex::FindStart(const void* p) const
{
    const UINT_PTR a = reinterpret_cast<UINT_PTR>(p);
    // Nodes after the leaf's first start in it or later; past the address
    // none can start at it.
    for (LINKNODE* pNode = apLeafFirst[LeafAt(a)]; pNode && pNode->pData; pNode = pNode->pNext)
    {
        const UINT_PTR dwStart = StartOf(pNode);
        if (dwStart > a)
            break;
        if (dwStart == a && MemOf(pNode)->dwMemNodeSize != 0)
            return pNode;
    }
    return nullptr;
}
