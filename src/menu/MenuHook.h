// Companion of the application object that the menu glue calls around
// building and destroying the character's menu. Both hooks do nothing. The
// application owns it and hands it to the character window at creation.
#pragma once

#include "memory/Mem.h"

class CMenuHook : public CMem
{
public:
    virtual ~CMenuHook() {}

    bool BeforeMenuBuilt() { return true; }
    bool AfterMenuDestroyed() { return true; }
};
