// The fatal guard: a required pointer, handle or buffer is missing or a state
// is impossible. The process ends at once with exit code 0 and shows nothing.
#pragma once

[[noreturn]] void FatalExit();

inline void FatalGuard(bool bOk)
{
    if (!bOk)
        FatalExit();
}
