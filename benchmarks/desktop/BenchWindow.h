// What the character benchmarks share: a character window on a plain window
// of its own, loaded from a package written to the temp folder, and the
// message pump the timings use (the clock is bench::Now).
#pragma once

#include "player/CharacterWnd.h"

#include "PackageWriter.h"

#include <string>

class CBenchWnd : public CCharacterWnd
{
public:
    BYTE& bFalling = motion.bFalling;
    POINT& ptPos = motion.ptPos;

    // A visible popup of class pClass with the extra style dwExStyle, its
    // monitors read, then the character loaded from pPath.
    bool Open(const char* pPath, const char* pClass, DWORD dwExStyle);
};

// Writes a fake player with the package after it into the temp folder as
// pName; returns the path.
std::string WriteBenchCharacter(const skinkit::SKINPACKAGE& pkg, const char* pName);

// Dispatches every message waiting, as the player's loop would.
void Pump();
