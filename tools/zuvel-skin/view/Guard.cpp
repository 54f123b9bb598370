#include "Guard.h"

#include "memory/Mem.h"
#include "report/Alert.h"
#include "report/Fatal.h"

#include <setjmp.h>

#include <cstdio>
#include <cstdlib>

namespace zskin
{

namespace
{

jmp_buf* g_pJump;
std::string g_strFault;
std::string g_strLastAlert;

[[noreturn]] void Fault(const std::string& strText)
{
    g_strFault = strText;
    if (g_pJump)
    {
        // A manager that asserts holds its lock; the jump skips the hold's
        // release, and the next allocation on another thread would wait for
        // ever.
        MemLeaveHeldLocks();
        longjmp(*g_pJump, 1);
    }
    // Outside a guarded call nothing can be judged any more.
    std::fprintf(stderr, "zuvel-skin: %s\n", strText.c_str());
    std::exit(3);
}

[[noreturn]] void OnFatal()
{
    Fault("the player's fatal guard fired: the player would end here, silently");
}

int OnMessageBox(HWND, const char* pText, const char* pCaption, UINT)
{
    g_strLastAlert = std::string(pCaption ? pCaption : "") + ": " + (pText ? pText : "");
    return IDOK;
}

void OnDebugBreak()
{
    // Without a debugger the break ends the player.
    Fault("the player would stop at an assertion (" + g_strLastAlert + ")");
}

} // namespace

void InstallGuards()
{
    static const ALERTHOOKS hooks = {OnMessageBox, OnDebugBreak};
    SetAlertHooks(&hooks);
    SetFatalHook(OnFatal);
}

void RunGuarded(void (*pfn)(void*), void* pContext)
{
    jmp_buf jump;
    jmp_buf* const pOuter = g_pJump;
    if (setjmp(jump))
    {
        g_pJump = pOuter;
        throw PlayerFault(g_strFault);
    }
    g_pJump = &jump;
    pfn(pContext);
    g_pJump = pOuter;
}

} // namespace zskin
