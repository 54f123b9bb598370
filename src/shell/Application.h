// The process-wide application object: brackets the run with OLE
// initialisation and carries the instance handle.
#pragma once

#include "memory/Mem.h"

#include <windows.h>

class CMenuHook;

class CApplication : public CMem
{
public:
    CApplication() : hInstance(nullptr), pMenuHook(nullptr) {}
    virtual ~CApplication() {}

    void Init(HINSTANCE hInst);
    void Shutdown();

    // Fatal guard when not set.
    HINSTANCE GetInstance() const;
    CMenuHook* GetMenuHook() const;

private:
    HINSTANCE hInstance;
    CMenuHook* pMenuHook;
};

extern CApplication* g_pApplication;

bool CreateApplication(HINSTANCE hInstance);
bool DestroyApplication();
// Fatal guard when no application exists.
CApplication* GetApplication();
