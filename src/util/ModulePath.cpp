#include "ModulePath.h"

#include "StrBuf.h"

#include <string.h>

namespace
{

// The longest path the wide functions take.
const DWORD MAX_WIDE_PATH = 32768;
const DWORD LONG_PREFIX_ROOM = 8; // L"\\?\UNC\" less the one backslash it replaces

} // namespace

CModulePath::~CModulePath()
{
    if (pszPath)
        Free(pszPath);
}

DWORD CModulePath::LongForm(const WCHAR* pszIn, DWORD dwLen, WCHAR* pszOut)
{
    const bool bPrefixed = dwLen >= 4 && wcsncmp(pszIn, L"\\\\?\\", 4) == 0;
    DWORD dwPrefix = 0;
    const WCHAR* pszRest = pszIn;
    if (dwLen >= MAX_PATH && !bPrefixed)
    {
        if (dwLen >= 2 && pszIn[0] == L'\\' && pszIn[1] == L'\\')
        {
            // \\server\share\... becomes \\?\UNC\server\share\...
            wcscpy(pszOut, L"\\\\?\\UNC");
            dwPrefix = 7;
            pszRest = pszIn + 1;
        }
        else
        {
            wcscpy(pszOut, L"\\\\?\\");
            dwPrefix = 4;
        }
    }
    const DWORD dwRest = dwLen - static_cast<DWORD>(pszRest - pszIn);
    memcpy(pszOut + dwPrefix, pszRest, dwRest * sizeof(WCHAR));
    pszOut[dwPrefix + dwRest] = 0;
    return dwPrefix;
}

bool CModulePath::Query(HMODULE hModule)
{
    // The system cuts a path that does not fit and says so only by filling
    // the buffer, so the buffer grows until the path fits with room to spare.
    for (DWORD dwCap = MAX_PATH; dwCap <= MAX_WIDE_PATH; dwCap *= 2)
    {
        WCHAR* pszRaw = static_cast<WCHAR*>(Alloc(dwCap * sizeof(WCHAR)));
        if (!pszRaw)
            return false;
        const DWORD n = GetModuleFileNameW(hModule, pszRaw, dwCap);
        if (n != 0 && n < dwCap - 1)
        {
            WCHAR* pszOut = static_cast<WCHAR*>(Alloc((n + LONG_PREFIX_ROOM + 1) * sizeof(WCHAR)));
            if (pszOut)
            {
                dwLen = n + LongForm(pszRaw, n, pszOut);
                if (pszPath)
                    Free(pszPath);
                pszPath = pszOut;
            }
            Free(pszRaw);
            return pszOut != nullptr;
        }
        Free(pszRaw);
        if (n == 0)
            return false;
    }
    return false;
}

bool CModulePath::ToAnsi(CStrBuf& target) const
{
    if (!pszPath)
        return false;
    const int n = WideCharToMultiByte(CP_ACP, 0, pszPath, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1 || !target.AllocBuffer(static_cast<DWORD>(n)))
        return false;
    WideCharToMultiByte(CP_ACP, 0, pszPath, -1, target.GetStr(), n, nullptr, nullptr);
    target.SetLength(static_cast<DWORD>(n - 1));
    return true;
}
