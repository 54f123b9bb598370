// The blocks of one pool manager that an allocation's walk, newest first,
// can stop at: those not marked full, and those marked full whose mark the
// walk clears (fewer than 60 nodes). Every other block the walk passes
// without doing anything, so leaving them out changes nothing but the time:
// with thousands of full blocks the walk no longer passes each of them.
//
// Blocks are numbered in the order they were made, which is the order of the
// manager's block list; one bit per number says whether the block is open,
// and one bit per 32 of those says whether any of them is.
#pragma once

#include <windows.h>

struct MEMBLOCK;

class COpenBlocks
{
public:
    static const DWORD NONE = 0xFFFFFFFF;

    COpenBlocks() : apBlock(nullptr), adwOpen(nullptr), adwAny(nullptr), dwCount(0), dwCapacity(0) {}
    COpenBlocks(const COpenBlocks&) = delete;
    COpenBlocks& operator=(const COpenBlocks&) = delete;

    // Numbers the block as the newest, open; false when the tables cannot
    // grow.
    bool Add(MEMBLOCK* pBlock);
    // The block is gone.
    void Remove(const MEMBLOCK* pBlock);
    void SetOpen(const MEMBLOCK* pBlock, bool bOpen);
    // The newest open block made before number dwBefore (End() for all of
    // them); NONE when there is none.
    DWORD Before(DWORD dwBefore) const;
    DWORD End() const { return dwCount; }
    MEMBLOCK* At(DWORD dwNumber) const { return apBlock[dwNumber]; }
    void Free();

private:
    bool Grow();

    MEMBLOCK** apBlock; // by number; null once removed
    DWORD* adwOpen;     // a bit per number
    DWORD* adwAny;      // a bit per word of adwOpen that has one set
    DWORD dwCount;
    DWORD dwCapacity; // a multiple of 1024, so that adwAny has whole words
};
