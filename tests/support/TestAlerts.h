// Test stand-ins for the message box and the debugger break: every call is
// recorded, nothing is shown, nothing breaks.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

struct RecordedAlert
{
    std::string strText;
    std::string strCaption;
    UINT uType;
};

class TestAlerts
{
public:
    static void Install();
    static void Reset();
    static const std::vector<RecordedAlert>& Boxes();
    static int Breaks();
};
