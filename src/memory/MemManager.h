// A pool manager: serves one size class from large blocks that it obtains
// whole and keeps until shutdown. Allocations sit back to back inside a
// block with no header and no alignment step; each is a MEMNODE in the
// block's address-ordered list, found again by its address. Room is found by
// searching the gaps between allocations from the top of the block down, and
// up to six released allocations per block wait in a free cache for the next
// request of the same size or smaller.
//
// Every operation but Release holds the manager's own lock, once. A release
// finds its block through the block directory and its node through the
// block list's index, so neither walks a list.
#pragma once

#include "MemLock.h"
#include "OpenBlocks.h"
#include "RecordPool.h"

#include <windows.h>

class KQstLink;
struct LINKNODE;
struct MEMBLOCK;

class CMemManager
{
public:
    CMemManager();
    // Does nothing: Release must have run.
    ~CMemManager() {}

    // Creates the lock, the block list and the first block; false when any
    // of them cannot be made.
    bool Init(DWORD dwSize);
    // A request of 0 bytes is served as 1 byte, so that it has an address of
    // its own that a release finds again.
    void* Alloc(DWORD dwSize, DWORD dwTag);
    // True when p lies inside one of this manager's blocks.
    bool Owns(const void* p);
    // Asserts, releasing nothing, for an address in no block, or one that
    // starts no allocation still in use.
    void Free(void* p);
    // As Free for an address in one of this manager's blocks; false, with
    // nothing done and nothing asserted, for any other. One lock for what
    // Owns and Free would take two.
    bool FreeOwned(void* p);
    // Writes the usage report of every block to link.log.
    void Dump();
    // Unlocked, at shutdown: every block goes back where it came from.
    void Release();
    // Gives back blocks that hold no allocation while more than one remains.
    void Trim();

    // Block memory, its two boundary nodes, its list and its record; null
    // when any of them cannot be made.
    MEMBLOCK* CreateBlock();
    // A new node at the bottom of the highest gap that fits; null when none.
    LINKNODE* AllocInBlock(MEMBLOCK* pBlock, DWORD dwSize, DWORD dwTag);
    void FreeInBlock(MEMBLOCK* pBlock, void* p);

    KQstLink* pBlockList; // oldest block first
    DWORD dwBlockSize;
    CMemLock lock;
    COpenBlocks open; // the blocks an allocation's walk can stop at
    CRecordPool records; // the nodes and MEMNODEs of every block's list

private:
    // A new block at the end of the list, in the directory; null when any
    // step fails, with nothing left behind.
    MEMBLOCK* AppendBlock();
    // The block that holds p; the caller holds the lock.
    MEMBLOCK* FindBlock(const void* p) const;
    void ReleaseInBlock(MEMBLOCK* pBlock, void* p);
    // The node of the block's list whose allocation starts at p, or null.
    LINKNODE* FindInBlock(const MEMBLOCK* pBlock, const void* p) const;
    // Into the free cache, or out of the list when the cache is full; null,
    // or a node already cached, is asserted.
    void ReleaseNode(MEMBLOCK* pBlock, LINKNODE* pNode);
    // Open when not marked full, or when a walk would clear its mark.
    void UpdateOpen(const MEMBLOCK* pBlock);
};
