// The main configuration's key for full-screen programs. By default a
// character steps aside (hides, its timers stopped) while a program's
// window covers its monitor; Fullscreen="stay" keeps it on top of that
// program too. Searched from the start of the text, ignoring case, and read
// like the desktop keys: a value the player cannot use leaves staying off,
// so the character steps aside as without the key.
//
// No key of the main configuration ends in "screen=" or holds "Fullscreen=",
// so no other key's search can stop inside this one, nor this one's inside
// another.
#pragma once

#include "DesktopConfig.h"
#include "ExtraKeys.h"

#include <windows.h>

class CStrBuf;

struct FULLSCREENCONFIG
{
    FULLSCREENCONFIG() : bStay(0), fault(DESK_FAULT_NONE), dwFaultAt(0) {}

    BYTE bStay;      // stays on top of full-screen programs
    DESKFAULT fault; // DESK_FAULT_VALUE for a value other than "stay" or "aside"
    DWORD dwFaultAt; // offset of the value from the text's start
};

// Never fails the character: false when the key is there with a bad value.
bool ParseFullScreenConfig(const CStrBuf& text, FULLSCREENCONFIG& out);
