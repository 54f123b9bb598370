// Waiting for another process's window, as the tests that start the real
// player need it.
#pragma once

#include <windows.h>

// The top-level window of the class once it has a size, or null when the
// time is up first or, given its process, that process has ended. A window
// exists from inside its creation on; the player's is ready only once it has
// taken its picture's size.
HWND WaitForWindow(const char* pClassName, DWORD dwMs, HANDLE hProcess = nullptr);
