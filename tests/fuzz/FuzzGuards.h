// The oracles that cannot wait for the end of an input: a hard fault, a
// message box or debugger break, and the fatal guard. Each one writes what
// happened into the shared record and ends the process with the matching
// exit code; the parent takes it from there. In a replay they print it.
#pragma once

#include "FuzzShared.h"

#include <string>

namespace fuzz
{

// bReplay: print the outcome and exit 0 (fatal guard) or 1 (finding)
// instead of handing it to a parent.
void InstallGuards(FUZZSHARED* pShared, bool bReplay);

// The box, break and fatal guard hooks set again, after code that set its
// own (the skin tool sets the ones it reports through).
void RestoreHooks();

// Marks the start and the end of one input.
void BeginInput(LONG nIndex);
void EndInput();

// A box or break met during the current input.
bool AlertSeen(std::string* pText);

// Writes the finding into the record and ends the process with
// CHILD_FINDING, or in a replay prints it and exits 1.
[[noreturn]] void ReportFinding(OUTCOME outcome, const std::string& strDetail);

} // namespace fuzz
