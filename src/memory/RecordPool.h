// The records of one manager's block lists, from chunks of the runtime's
// malloc, handed out and taken back through a free list. Each cell holds one
// allocation's MEMNODE and the list node that carries it, side by side: an
// allocation takes one cell and a release gives it back, a few instructions
// where the runtime's heap would be asked four times, and a step from a node
// to its record stays in the same cache line.
//
// Chunks stay with the manager until it is released, as its blocks do. The
// pool takes no lock: its manager's lock covers it.
#pragma once

#include "MemRecords.h"

#include <windows.h>

class CRecordPool
{
public:
    CRecordPool() : pFree(nullptr), pChunks(nullptr) {}
    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    // One record with room for its node beside it; null when no chunk can be
    // had.
    MEMNODE* Take();
    // A record from Take, done with; its node goes with it.
    void Give(MEMNODE* pMem);
    // The node that carries a record from Take.
    static LINKNODE* NodeOf(MEMNODE* pMem);
    // Every chunk back to the runtime's heap; every record goes with them.
    void Free();

private:
    struct CELL
    {
        LINKNODE node; // while free, node.pNext leads to the next free cell
        MEMNODE mem;
    };
    struct CHUNK;

    bool Grow();

    CELL* pFree;
    CHUNK* pChunks;
};
