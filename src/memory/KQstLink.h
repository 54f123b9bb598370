// The node lists that hold all of the memory managers' bookkeeping: a pool
// manager's blocks, each block's allocations in address order, and the large
// allocations. One doubly linked list with a head and a tail sentinel; four
// policy values chosen per list say how a removed node's record is destroyed,
// how lookups match an address, whether gaps may be searched and how the list
// is written to the usage report in link.log.
//
// Nodes and records come from the runtime's malloc, never from the memory
// manager they describe. The lists take no lock: each belongs to one manager,
// which locks around them.
#pragma once

#include "MemRecords.h"

#include <windows.h>

class CGapIndex;
class CRecordPool;

// How a removed node's record is destroyed.
const DWORD LINK_FREE_HEAPBLOCK = 1;    // MEMBLOCK over runtime-heap memory
const DWORD LINK_FREE_VIRTUALBLOCK = 2; // MEMBLOCK over VirtualAlloc memory
const DWORD LINK_FREE_MEMNODE = 3;      // plain MEMNODE
const DWORD LINK_FREE_LARGEBLOCK = 4;   // MEMNODE that owns a runtime-heap allocation
// How lookups match an address.
const DWORD LINK_FIND_RANGE = 16;   // start <= address < start + size
const DWORD LINK_FIND_EXACT = 17;   // start == address and size != 0
const DWORD LINK_FIND_COMPARE = 18; // start == address
const DWORD LINK_GAP_SEARCH = 32;
// Report layout.
const DWORD LINK_DUMP_NODES = 48;
const DWORD LINK_DUMP_BLOCKS = 49;
const DWORD LINK_DUMP_LARGE = 50;

class KQstLink
{
public:
    // A list object from the runtime heap, initialised; null when it or a
    // sentinel cannot be made.
    static KQstLink* New();
    // Removes every node, frees the sentinels and the object; null is let be.
    static void Delete(KQstLink* pList);

    // False when a sentinel cannot be made. Clears the counts and policies.
    bool Init();
    void SetPolicies(DWORD dwFree, DWORD dwFind, DWORD dwGap, DWORD dwDump);
    // For the address-ordered list of a block of dwSpan bytes at pBase
    // searched by LINK_GAP_SEARCH: keeps its gaps in an index from then on,
    // so that a gap search takes no walk, nor, under LINK_FIND_EXACT, a
    // lookup of the node an address starts. False, with both found by
    // walking as before, when the index cannot be had.
    bool UseGapIndex(const void* pBase, DWORD dwSpan);
    // For a list of MEMNODEs, before its first node: its records come from
    // the pool, each with its node beside it, and go back to it, not to the
    // runtime's heap.
    void UseRecordPool(CRecordPool* pPool) { pRecords = pPool; }

    // Both return the new node, or null (after the assertion) when no node
    // can be made.
    LINKNODE* PushBack(void* pData);
    LINKNODE* InsertAfter(void* pData, LINKNODE* pNode);
    // Unlinks the node and destroys it with its record.
    void Remove(LINKNODE* pNode);
    // Sets the size of a node's MEMNODE; the node keeps its place.
    void SetNodeSize(LINKNODE* pNode, DWORD dwSize);
    void RemoveAll();
    // Destroys a record as Remove would, for one that never got a node.
    void DestroyData(void* pData);
    // Before the list object itself goes: only after RemoveAll.
    void FreeSentinels();

    // The neighbouring real node, or null at a sentinel.
    LINKNODE* GetFirst() const;
    LINKNODE* GetLast() const;
    LINKNODE* GetNext(const LINKNODE* pNode) const;
    LINKNODE* GetPrev(const LINKNODE* pNode) const;
    DWORD GetCount() const { return dwNodeNum; }

    LINKNODE* FindForward(const void* p) const;
    LINKNODE* FindBackward(const void* p) const;
    // From the top of the list down, the lower node of the first gap between
    // two consecutive records that holds dwSize bytes; null when none does.
    LINKNODE* FindGap(DWORD dwSize) const;

    // Writes the list to link.log in its report layout.
    void Dump();

    LINKNODE* pLinkNodeBeg;
    LINKNODE* pLinkNodeEnd;
    DWORD dwNodeNum;
    DWORD dwMaxNodeNum; // the peak of dwNodeNum; never decreases
    DWORD dwFreeType;
    DWORD dwFindType;
    DWORD dwGapType;
    DWORD dwDumpType;
    CGapIndex* pGaps; // null: gap searches and lookups walk the list
    CRecordPool* pRecords; // null: nodes and records come from malloc

private:
    void DropGapIndex();
    void FreeRecord(void* p);
    LINKNODE* Link(void* pData, LINKNODE* pAfter);
    bool Matches(const void* pData, const void* p) const;
    void DumpNodes();
    void DumpBlocks();
    void DumpLarge();
};

// Formats into one shared 512-byte buffer and returns it; longer output is
// cut. Only the usage reports use it, one after another.
char* MemFormat(const char* pFormat, ...);
