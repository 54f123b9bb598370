#include "BenchWindow.h"

#include "character/MenuLook.h"

bool CBenchWnd::Open(const char* pPath, const char* pClass, DWORD dwExStyle)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = pClass;
    RegisterClassA(&wc);
    SetInstance(wc.hInstance, nullptr);
    hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | dwExStyle, pClass, "bench", WS_POPUP | WS_VISIBLE, 0,
                           0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    motion.nScreenW = GetSystemMetrics(SM_CXSCREEN);
    motion.nScreenH = GetSystemMetrics(SM_CYSCREEN);
    ReadMonitors();
    skin.pMenuLook = new MENULOOK;
    return hWnd && ReadSkinPackageFrom(pPath) && LoadConfig();
}

std::string WriteBenchCharacter(const skinkit::SKINPACKAGE& pkg, const char* pName)
{
    char szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szPath);
    const std::string strPath = std::string(szPath) + pName;
    const skinkit::Bytes file = skinkit::AppendPackage(skinkit::Bytes(4096, 'M'), pkg);
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &dw, nullptr);
    CloseHandle(h);
    return strPath;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}
