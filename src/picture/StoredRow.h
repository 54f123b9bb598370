// Bytes in one stored row of a bitmap: its pixel bits padded to a multiple
// of 4 bytes, as Windows lays rows out. 64-bit, so no width can wrap it.
#pragma once

#include <windows.h>

inline ULONGLONG StoredRowSize(ULONGLONG ullWidth, WORD wBitCount)
{
    return (ullWidth * wBitCount + 31) / 32 * 4;
}
