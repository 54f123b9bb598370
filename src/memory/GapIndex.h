// Finds the highest gap of a block's list that holds a request without
// walking the list: the answer of the walk from the top of the block down,
// found through the block's address range cut into leaves.
//
// A node's gap is the room between its end and the start of its successor;
// a node belongs to the leaf its end lies in. Each leaf knows its highest
// node and the largest gap of its nodes, and each group of 16 leaves the
// largest of theirs, so a search looks at the groups from the top down, then
// at the leaves of the first group that has room, then walks the few nodes
// of one leaf. Nodes keep address order, so the first gap that fits in that
// order is the one the walk over the whole list would have returned.
//
// Each leaf also knows the first node that starts in it, so the node that
// starts at an address is found by walking the few nodes that start in its
// leaf: the leaf is read where a release reads it anyway, and no table of
// its own is kept for the lookup.
//
// The table is one allocation from the runtime's malloc, of a size fixed
// when the block is made.
#pragma once

#include <windows.h>

struct LINKNODE;

class CGapIndex
{
public:
    // For the list of a block of dwSpan bytes at pBase; null when the table
    // cannot be had.
    static CGapIndex* New(const void* pBase, DWORD dwSpan);
    // Null is let be.
    static void Delete(CGapIndex* pIndex);

    // The node has just been linked: it and its predecessor have new gaps.
    void Linked(LINKNODE* pNode);
    // The node is about to be unlinked; Unlinked follows once it is, with
    // its old predecessor, while the node and its record are still as they
    // were.
    void Unlinking(LINKNODE* pNode);
    void Unlinked(LINKNODE* pPrev, const LINKNODE* pGone);
    // Sets the size of the node's MEMNODE: its end moves, its start stays.
    void Resize(LINKNODE* pNode, DWORD dwSize);
    // The lower node of the highest gap of at least dwSize bytes (not 0);
    // null when none.
    LINKNODE* Find(DWORD dwSize) const;
    // The node of non-zero size that starts at p, as an exact lookup
    // walking the list finds it; null when none.
    LINKNODE* FindStart(const void* p) const;

private:
    DWORD LeafOf(const LINKNODE* pNode) const;
    DWORD LeafAt(UINT_PTR a) const;
    DWORD StartLeafOf(const LINKNODE* pNode) const;
    void Enter(LINKNODE* pNode);
    void Leave(LINKNODE* pNode);
    // A gap of the leaf has grown to dwGap, or one of dwOldGap has shrunk
    // or gone.
    void Raise(DWORD dwLeaf, DWORD dwGap);
    void Lower(DWORD dwLeaf, DWORD dwOldGap);
    void Change(DWORD dwLeaf, DWORD dwOld, DWORD dwNew);
    void Recount(DWORD dwLeaf);

    const BYTE* pBase;
    DWORD dwShift; // a leaf spans 1 << dwShift bytes
    DWORD dwLeaves;
    DWORD* adwLeafGap;  // the largest gap of each leaf's nodes
    DWORD* adwGroupGap; // the largest of each group's leaves
    LINKNODE** apLeafTop; // each leaf's highest node, or null
    LINKNODE** apLeafFirst; // each leaf's first node by start, or null
};
