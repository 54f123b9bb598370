// Companion of the application object that the menu glue calls around
// building and destroying the character's menu. Both hooks do nothing.
#pragma once

#include "memory/Mem.h"

class CMenuHook : public CMem
{
public:
    virtual ~CMenuHook() {}

    bool BeforeMenuBuilt() { return true; }
    bool AfterMenuDestroyed() { return true; }
};
