#include "RecordPool.h"

#include <stddef.h>
#include <stdlib.h>

namespace
{

// A chunk of about 4 KB.
const DWORD CHUNK_CELLS = 170;

} // namespace

struct CRecordPool::CHUNK
{
    CHUNK* pNext;
    CELL aCells[CHUNK_CELLS];
};

bool CRecordPool::Grow()
{
    CHUNK* pChunk = static_cast<CHUNK*>(malloc(sizeof(CHUNK)));
    if (!pChunk)
        return false;
    pChunk->pNext = pChunks;
    pChunks = pChunk;
    // Handed out from the lowest address up, so records made in a row lie
    // together.
    for (DWORD i = CHUNK_CELLS; i-- > 0;)
    {
        pChunk->aCells[i].node.pNext = reinterpret_cast<LINKNODE*>(pFree);
        pFree = &pChunk->aCells[i];
    }
    return true;
}

MEMNODE* CRecordPool::Take()
{
    if (!pFree && !Grow())
        return nullptr;
    CELL* pCell = pFree;
    pFree = reinterpret_cast<CELL*>(pCell->node.pNext);
    return &pCell->mem;
}

void CRecordPool::Give(MEMNODE* pMem)
{
    CELL* pCell = reinterpret_cast<CELL*>(NodeOf(pMem));
    pCell->node.pNext = reinterpret_cast<LINKNODE*>(pFree);
    pFree = pCell;
}

LINKNODE* CRecordPool::NodeOf(MEMNODE* pMem)
{
    static_assert(offsetof(CELL, node) == 0, "a cell starts with its node");
    return reinterpret_cast<LINKNODE*>(reinterpret_cast<BYTE*>(pMem) - offsetof(CELL, mem));
}

void CRecordPool::Free()
{
    while (pChunks)
    {
        CHUNK* pNext = pChunks->pNext;
        free(pChunks);
        pChunks = pNext;
    }
    pFree = nullptr;
}
