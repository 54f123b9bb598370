// What the fuzz driver's parent and its child processes share: the outcomes
// of one input, the exit codes a child ends with, and the record in shared
// memory through which a child says which input it is on and what happened
// to it, so that whatever ends the child, the parent knows the input.
#pragma once

#include <windows.h>

namespace fuzz
{

enum OUTCOME
{
    // Allowed: the player plays the character, or ends silently.
    OUT_PLAYED,
    OUT_REFUSED, // the load failed
    OUT_FATAL,   // a fatal guard ended the process
                 // Findings.
    OUT_CRASH,   // a hard fault
    OUT_ALERT,   // a message box or a debugger break
    OUT_HANG,    // the input ran longer than the watchdog allows
    OUT_LEAK,    // memory still allocated after the release
    OUT_BROKEN,  // the loaded character breaks a rule drawing or stepping relies on
    OUT_LOST,    // the child ended without saying why
    OUT_SLOW,    // the input took longer than a user waits for a start, twice
    OUT_OUTSIDE, // the skin tool wrote a file outside the output folder asked for
    OUT_UNBUILT, // the skin tool ended 0, and build refuses what it wrote
    OUT_COUNT
};

inline const char* OutcomeName(OUTCOME o)
{
    static const char* const names[OUT_COUNT] = {"played", "refused", "fatal",   "crash",
                                                 "alert",  "hang",    "leak",    "broken",
                                                 "lost",   "slow",    "outside", "unbuilt"};
    return names[o];
}

inline bool IsFinding(OUTCOME o)
{
    return o >= OUT_CRASH;
}

// A child's exit codes; any other code is OUT_LOST.
const DWORD CHILD_DONE = 0;     // its range is done, or it was asked to stop
const DWORD CHILD_FATAL = 70;   // a fatal guard fired on the current input
const DWORD CHILD_FINDING = 71; // the current input is a finding, said in the record

const int MAX_TARGETS = 8;

struct FUZZSHARED
{
    volatile LONG nCurrent; // the input being run, -1 between inputs
    volatile LONG nBegun;   // inputs begun so far: a new value, a new input
    volatile LONG nNext;    // the next input the child would run
    volatile LONG nStop;    // set by the parent: stop after the current input
    volatile LONG nPlayed;  // counted by the children, over all of them
    volatile LONG nRefused;
    // The same per target of the run, in the order of its list; a tool
    // target's input is played when the tool ends 0 on it.
    volatile LONG anPlayed[MAX_TARGETS];
    volatile LONG anRefused[MAX_TARGETS];
    volatile LONG nOutcome; // of the input a child ended on
    char szDetail[2048];
};

} // namespace fuzz
