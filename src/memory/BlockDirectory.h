// Which pool block holds an address, without asking each manager to walk its
// blocks. The address space is cut into 2 KB units; each unit's entry names
// the block that holds the unit's first byte and that block's manager. A
// block is at least one unit long, so it holds the first byte of at least
// one unit; VirtualAlloc blocks start on unit bounds, heap blocks anywhere.
// An address is therefore held by the block of its own unit's entry or, when
// a heap block starts inside the unit, by that of the next unit.
//
// Entries are written under the lock of the manager whose block they name.
// The owner of an address may be read without any lock (it is a hint: the
// manager checks again under its own lock); the block itself only by its
// manager under that manager's lock.
#pragma once

#include <windows.h>

class CMemManager;
struct MEMBLOCK;

// The smallest block the directory can place.
const DWORD BLOCK_DIRECTORY_UNIT = 2048;

class CBlockDirectory
{
public:
    // False when the directory cannot grow to cover the block.
    static bool Add(CMemManager* pOwner, MEMBLOCK* pBlock);
    static void Remove(const MEMBLOCK* pBlock);
    // The block of pOwner that holds p, or null; under pOwner's lock.
    static MEMBLOCK* Find(const CMemManager* pOwner, const void* p);
    // The managers of the entries of p's unit and the next one (null where
    // none): if any pool block holds p, one of theirs does.
    static void Owners(const void* p, CMemManager** ppFirst, CMemManager** ppSecond);
};
