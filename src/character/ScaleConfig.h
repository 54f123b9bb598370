// The main configuration's key for the author's scale: Scale="2" draws every
// pixel of the art as 2 by 2 screen pixels on a 96-DPI monitor, and twice
// the monitor's own scale on others (DpiScale.h). Searched from the start of
// the text, ignoring case, and read like the desktop keys: a value the player
// cannot use leaves the author's scale at 1.
//
// No key of the main configuration ends in "cale=" or holds "Scale=", and
// "Scale=" holds no other key, so no other key's search can stop inside
// this one, nor this one's inside another.
#pragma once

#include "DesktopConfig.h"
#include "ExtraKeys.h"

#include <windows.h>

class CStrBuf;

// What the key may ask for.
const LONG MIN_AUTHOR_SCALE = 1;
const LONG MAX_AUTHOR_SCALE = 4;

struct SCALECONFIG
{
    SCALECONFIG() : nScale(1), fault(DESK_FAULT_NONE), dwFaultAt(0) {}

    LONG nScale;     // MIN_AUTHOR_SCALE to MAX_AUTHOR_SCALE
    DESKFAULT fault; // DESK_FAULT_VALUE for anything but one digit in that range
    DWORD dwFaultAt; // offset of the value from the text's start
};

// Never fails the character: false when the key is there with a bad value.
bool ParseScaleConfig(const CStrBuf& text, SCALECONFIG& out);
