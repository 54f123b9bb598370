// Every key the player searches main.conf for, with its equals sign: those
// every character has, in the order the main parse reads them, then the
// extra keys from their table.
#pragma once

#include "character/ExtraKeys.h"

#include <string>
#include <vector>

inline std::vector<std::string> MainConfKeys()
{
    std::vector<std::string> keys = {
        "VerMajor=", "VerMinor=", "Menu=", "Top=", "PicMain=", "PicCap=", "PicNum=", "Pic="};
    for (const EXTRAKEY& key : EXTRA_KEYS)
        keys.push_back(key.pKey);
    return keys;
}
