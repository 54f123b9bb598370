// Holds a manager's mutex for one operation.
#pragma once

#include <windows.h>

class CMemLock
{
public:
    explicit CMemLock(HANDLE hMutex) : hMutex(hMutex) { WaitForSingleObject(hMutex, INFINITE); }
    ~CMemLock() { ReleaseMutex(hMutex); }
    CMemLock(const CMemLock&) = delete;
    CMemLock& operator=(const CMemLock&) = delete;

private:
    HANDLE hMutex;
};
