// The package's run-length format, decoding side: a stream of runs (a count
// and one unit value each) back into the stored pixel rows of a bitmap.
//
// For 8 bits and up a unit is one pixel and the stream holds only the pixel
// bytes of each row; the decoder inserts the filler that pads a row to a
// multiple of 4 bytes each time a row's pixel bytes are complete. For 1 and 4
// bits a unit is one byte and the stream carries whole stored rows, filler
// included. Counts 1 to 255 take one byte; 0 starts an extended count of k
// bytes 0xFF, b1 and b2 meaning (255k + b1) * 255 + b2.
//
// A run whose count or unit would run past the end of the stream is dropped:
// decoding stops there. A bit count the format does not have is a fatal
// guard once there is a run to decode.
//
// Pure logic: bytes and numbers in, bytes out.
#pragma once

#include <windows.h>

class CStrBuf;

// Where a stream's rows split: the unit size, the pixel bytes of one row and
// the filler after them (0 when no filler is ever inserted).
struct RUNLAYOUT
{
    DWORD dwUnit;
    DWORD dwRowBytes;
    DWORD dwFiller;
};

enum RUNLENGTHRESULT
{
    RUNLENGTH_DECODED,  // the stream is used up
    RUNLENGTH_TOO_LONG, // the rows would come out longer than the caller allows
    RUNLENGTH_BAD_WIDTH // 8 bits and up: a negative width, or a row beyond 32 bits
};

// Unit size for a bit count: 1 for 1, 4 and 8 bits, 2, 3 or 4 above; 0 for a
// bit count the format does not have.
DWORD GetRunUnitSize(WORD wBitCount);

// False for a bit count the format does not have and for the widths of
// RUNLENGTH_BAD_WIDTH.
bool GetRunLayout(LONG nWidth, WORD wBitCount, RUNLAYOUT* pLayout);

// Whether runs are written with 16-byte vector stores: where the processor
// has the shuffle they need, unless turned off. Either way the rows are the
// same; turning them off lets a test hold one path against the other.
bool VectorRunsInUse();
void UseVectorRuns(bool bUse);

// Decodes dwLen stream bytes straight into the dwRoom bytes at pOut and puts
// the rows' length in *pdwLength. RUNLENGTH_TOO_LONG when the rows would pass
// dwRoom; the bytes written then carry no meaning. Bytes past the rows may
// have been written over too: the caller clears what it keeps of them.
RUNLENGTHRESULT DecodeRunLengthInto(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                    BYTE* pOut, DWORD dwRoom, DWORD* pdwLength);

// The length the rows decode to, without writing them; RUNLENGTH_TOO_LONG
// beyond dwMaxOut. Outcomes as DecodeRunLengthInto with dwMaxOut bytes of room.
RUNLENGTHRESULT MeasureRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                 DWORD dwMaxOut, DWORD* pdwLength);

// Decodes into out (whose old contents are dropped). The output is reserved
// at 10 times the stream, but never beyond what dwMaxOut allows; rows that
// outgrow the reserve are measured and decoded again into a buffer of their
// size. After RUNLENGTH_TOO_LONG out holds nothing.
RUNLENGTHRESULT DecodeRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                DWORD dwMaxOut, CStrBuf& out);
