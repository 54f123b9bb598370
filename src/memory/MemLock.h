// The lock of one memory manager, and the scoped hold that takes it.
//
// A critical section, not a mutex: a mutex wait is a kernel call on Windows
// and a round trip to the server under Wine, paid by every allocation, while
// an uncontended critical section stays in the process. Both let the thread
// that holds the lock take it again, which an assertion box needs: its
// message loop may allocate while the manager that raised it is held.
#pragma once

#include <windows.h>

class CMemLock
{
public:
    CMemLock() : bOpen(false) {}
    CMemLock(const CMemLock&) = delete;
    CMemLock& operator=(const CMemLock&) = delete;

    // False when the system cannot make the lock.
    bool Open()
    {
        // A short spin lets a second thread wait out a holder that is
        // about to leave instead of going to sleep; single processors
        // ignore it.
        bOpen = InitializeCriticalSectionAndSpinCount(&cs, SPIN_COUNT) != FALSE;
        return bOpen;
    }
    // A lock that was never opened is let be.
    void Close()
    {
        if (bOpen)
            DeleteCriticalSection(&cs);
        bOpen = false;
    }
    bool IsOpen() const { return bOpen; }

private:
    friend class CMemLockHold;
    static const DWORD SPIN_COUNT = 1000;

    CRITICAL_SECTION cs;
    bool bOpen;
};

// Holds a manager's lock from its construction to its destruction, so that
// every way out of an operation lets it go.
class CMemLockHold
{
public:
    explicit CMemLockHold(CMemLock& lock) : cs(lock.cs) { EnterCriticalSection(&cs); }
    ~CMemLockHold() { LeaveCriticalSection(&cs); }
    CMemLockHold(const CMemLockHold&) = delete;
    CMemLockHold& operator=(const CMemLockHold&) = delete;

private:
    CRITICAL_SECTION& cs;
};
