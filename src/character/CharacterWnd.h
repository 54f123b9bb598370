// The character window: the program's one window and the owner of nearly all
// run-time state.
#pragma once

#include "window/KQWindow.h"

class CCharacterWnd : public KQWindow
{
public:
    CCharacterWnd();
    ~CCharacterWnd() override;

    bool ReservedOp1() override { return true; }
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool ReservedOp3() override { return true; }
    DWORD ReservedOp4(DWORD, DWORD) override { return 1; }

    bool OnCreate();

private:
    LRESULT OnCreateMessage();
};
