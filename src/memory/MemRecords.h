// The records the memory managers' node lists are made of: a list's node,
// one allocation, one pool block. The lists (KQstLink.h) and the indexes
// beside them (GapIndex.h, RecordPool.h) all read them, so they
// stand apart from every one of those.
#pragma once

#include <windows.h>

class KQstLink;

struct LINKNODE
{
    LINKNODE* pPrev; // null in the head sentinel
    LINKNODE* pNext; // null in the tail sentinel
    void* pData;     // a MEMNODE or a MEMBLOCK; null in the sentinels
};

// One allocation, or a block boundary (size 0: never matched by exact
// address, never reported).
struct MEMNODE
{
    void* pMemNodeAddr;
    DWORD dwMemNodeSize;
    DWORD dwMemNodeTag; // file number in the low 16 bits, line in the high 16
};

const int MEMBLOCK_CACHE_SLOTS = 6;

// One block of a pool manager. The first two fields sit where a MEMNODE has
// its start and size, which is all a range lookup reads.
struct MEMBLOCK
{
    void* pBlockAddr;
    DWORD dwBlockSize;
    BYTE bFull; // a gap search in the block failed
    KQstLink* pNodeList;
    // Nodes still in pNodeList whose memory was released but stays reserved
    // for the next request of the same size or smaller.
    LINKNODE* apFreeNode[MEMBLOCK_CACHE_SLOTS];
    // Nodes handed out again from the free cache and still in use.
    LINKNODE* apReuseNode[MEMBLOCK_CACHE_SLOTS];
    WORD wReuseNodeNum;
    WORD wFreeNodeNum;
    // Where the committed part of a VirtualAlloc block ends; null for a
    // block from the runtime heap, which is usable whole.
    BYTE* pCommitEnd;
    DWORD dwOpenNumber; // the block's place among its manager's, oldest 0
};
