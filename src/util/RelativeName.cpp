#include "RelativeName.h"

#include <string.h>

namespace
{

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

bool IsForbiddenChar(unsigned char c)
{
    return c < 32 || strchr(":*?\"<>|", c) != nullptr;
}

bool IsPortDigit(unsigned char c)
{
    // Superscript one to three in the ANSI code page name ports too.
    return (c >= '0' && c <= '9') || c == 0xB9 || c == 0xB2 || c == 0xB3;
}

bool IsOnlyDotsAndSpaces(const char* pPart, DWORD dwLen)
{
    for (DWORD i = 0; i < dwLen; ++i)
    {
        if (pPart[i] != '.' && pPart[i] != ' ')
            return false;
    }
    return true;
}

bool IsPlainPart(const char* pPart, DWORD dwLen)
{
    return dwLen != 0 && !IsOnlyDotsAndSpaces(pPart, dwLen) && !IsDeviceName(pPart, dwLen);
}

} // namespace

bool IsDeviceName(const char* pPart, DWORD dwLen)
{
    static const char* const DEVICES[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    static const char* const PORTS[] = {"COM", "LPT"};
    DWORD dwBase = 0;
    while (dwBase < dwLen && pPart[dwBase] != '.')
        ++dwBase;
    while (dwBase > 0 && pPart[dwBase - 1] == ' ')
        --dwBase;
    for (const char* pDevice : DEVICES)
    {
        if (dwBase == strlen(pDevice) && _strnicmp(pPart, pDevice, dwBase) == 0)
            return true;
    }
    for (const char* pPort : PORTS)
    {
        if (dwBase == 4 && _strnicmp(pPart, pPort, 3) == 0 &&
            IsPortDigit(static_cast<unsigned char>(pPart[3])))
            return true;
    }
    return false;
}

bool IsRelativeNameInside(const char* pName, DWORD dwLen)
{
    if (!pName || dwLen == 0 || IsSlash(pName[0]))
        return false;
    DWORD dwStart = 0;
    for (DWORD i = 0; i <= dwLen; ++i)
    {
        if (i == dwLen || IsSlash(pName[i]))
        {
            if (!IsPlainPart(pName + dwStart, i - dwStart))
                return false;
            dwStart = i + 1;
        }
        else if (IsForbiddenChar(static_cast<unsigned char>(pName[i])))
            return false;
    }
    return true;
}
