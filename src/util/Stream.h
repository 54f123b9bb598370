// The abstract byte stream. Operations report true/false and keep the last
// failure code, which callers test with the predicates of the file stream.
#pragma once

#include "StrBuf.h"
#include "memory/Mem.h"

#include <windows.h>

// Stream codes kept in dwLastError, borrowed from the Win32 numbering.
const DWORD STREAM_INCOMPLETE = 997; // ERROR_IO_PENDING: short transfer before the end
const DWORD STREAM_END_OF_FILE = 38; // ERROR_HANDLE_EOF: short read at the end

class CStream : public CMem
{
public:
    CStream() : hFile(INVALID_HANDLE_VALUE), dwPos(0), dwLastError(0) {}
    virtual ~CStream() {}

    virtual DWORD GetPos() { return dwPos; }
    virtual bool Seek(LONG lDistance, DWORD dwMoveMethod) = 0;
    virtual bool Write(const void* pData, DWORD dwCount, DWORD* pdwWritten) = 0;
    virtual bool Read(void* pData, DWORD dwCount, DWORD* pdwRead) = 0;
    virtual bool Close() = 0;

    HANDLE GetHandle() const { return hFile; }
    DWORD GetLastErrorCode() const { return dwLastError; }

protected:
    HANDLE hFile;
    DWORD dwPos;
    CStrBuf strFileName;
    DWORD dwLastError;
};
