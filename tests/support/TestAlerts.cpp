#include "TestAlerts.h"

#include "util/Alert.h"

namespace
{

std::vector<RecordedAlert> g_Boxes;
int g_nBreaks;

int RecordBox(HWND, const char* pText, const char* pCaption, UINT uType)
{
    g_Boxes.push_back({pText ? pText : "", pCaption ? pCaption : "", uType});
    return IDOK;
}

void RecordBreak()
{
    ++g_nBreaks;
}

} // namespace

void TestAlerts::Install()
{
    static const ALERTHOOKS hooks = {RecordBox, RecordBreak};
    SetAlertHooks(&hooks);
}

void TestAlerts::Reset()
{
    g_Boxes.clear();
    g_nBreaks = 0;
}

const std::vector<RecordedAlert>& TestAlerts::Boxes()
{
    return g_Boxes;
}

int TestAlerts::Breaks()
{
    return g_nBreaks;
}
