// The memory managers seen from outside, for the fuzz driver's oracles: how
// many allocations are live, how large the one at an address is, and which
// they are. Reads the managers' own lists; single-threaded use only.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace fuzz
{

struct LIVEBLOCK
{
    const void* p;
    DWORD dwSize;
    DWORD dwTag;
};

// Allocations handed out and not yet released, over every manager.
DWORD LiveAllocations();
// The size of the live allocation that starts at p; false when none does.
bool AllocationSize(const void* p, DWORD* pdwSize);
// Every live allocation, in no particular order.
std::vector<LIVEBLOCK> LiveBlocks();
// Those of after that are not in before, as report lines.
std::string NewBlocks(const std::vector<LIVEBLOCK>& before, const std::vector<LIVEBLOCK>& after);

} // namespace fuzz
