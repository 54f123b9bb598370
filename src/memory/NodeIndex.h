// Finds the node of a block's list that starts at an address without
// walking the list: an open-addressing hash of the list's nodes keyed by
// their MEMNODE's start. Only nodes of non-zero size are held, so a lookup
// answers exactly as a walk under LINK_FIND_EXACT would. Its table comes
// from the runtime's malloc, like every other record of the managers.
#pragma once

#include <windows.h>

struct LINKNODE;

class CNodeIndex
{
public:
    // Null when the table cannot be had.
    static CNodeIndex* New();
    // Null is let be.
    static void Delete(CNodeIndex* pIndex);

    // False when the table cannot grow; the index then no longer holds
    // every node and must not be asked again.
    bool Add(LINKNODE* pNode);
    // A node the index does not hold is let be.
    void Erase(const LINKNODE* pNode);
    LINKNODE* Find(const void* p) const;

private:
    DWORD Home(const void* p) const;
    bool Grow();

    LINKNODE** apSlot;
    DWORD dwMask;  // slot count minus one; the count is a power of two
    DWORD dwShift; // 32 minus the bits of a slot number
    DWORD dwCount;
};
