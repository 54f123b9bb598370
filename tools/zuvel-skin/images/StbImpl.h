// stb_image's allocations, made through these so that the tool can tell a
// picture it ran out of memory for from a damaged one: stb often gives up
// on a failed allocation without a reason.
#pragma once

#include <cstddef>

namespace zskin
{

void* StbMalloc(std::size_t n);
void* StbRealloc(void* p, std::size_t n);
void StbFree(void* p);
// Whether an allocation of stb's failed since the last call; clears it.
bool StbRanOutOfMemory();

} // namespace zskin
