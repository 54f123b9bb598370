// Whether window events (SetWinEventHook, out of context) about the windows
// of other processes reach this one. Windows sends them. Wine sets the hooks
// and sends none across processes, so a program there must look at other
// programs' windows itself, from the start: a missed event there is no
// accident but the rule. Wine is known by an export of its ntdll that
// Windows lacks.
#pragma once

bool CrossProcessEventsCome();
