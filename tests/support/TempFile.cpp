#include "TempFile.h"

#include <windows.h>

const std::string& TestDir()
{
    static std::string strDir;
    if (strDir.empty())
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        char szName[64];
        wsprintfA(szName, "zuvel-test-%lu-%lu\\", GetCurrentProcessId(), GetTickCount());
        strDir = std::string(szTemp) + szName;
        CreateDirectoryA(strDir.c_str(), nullptr);
    }
    return strDir;
}

std::string TestPath(const std::string& strName)
{
    return TestDir() + strName;
}

bool WriteWholeFile(const std::string& strPath, const std::vector<unsigned char>& data)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    const BOOL bOk = data.empty() || WriteFile(h, data.data(), static_cast<DWORD>(data.size()),
                                               &dwWritten, nullptr);
    CloseHandle(h);
    return bOk && dwWritten == data.size();
}

bool WriteWholeFile(const std::string& strPath, const std::string& strText)
{
    return WriteWholeFile(strPath, std::vector<unsigned char>(strText.begin(), strText.end()));
}

std::vector<unsigned char> ReadWholeFile(const std::string& strPath)
{
    std::vector<unsigned char> data;
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return data;
    data.resize(GetFileSize(h, nullptr));
    DWORD dwRead = 0;
    if (!data.empty())
        ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &dwRead, nullptr);
    data.resize(dwRead);
    CloseHandle(h);
    return data;
}

std::string ReadWholeText(const std::string& strPath)
{
    const std::vector<unsigned char> data = ReadWholeFile(strPath);
    return std::string(data.begin(), data.end());
}

bool WriteSparseFile(const std::string& strPath, const std::vector<FILEPIECE>& pieces,
                     unsigned long long ullSize)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    for (const FILEPIECE& piece : pieces)
    {
        LARGE_INTEGER li;
        li.QuadPart = static_cast<LONGLONG>(piece.ullAt);
        DWORD dwWritten = 0;
        bOk = bOk && SetFilePointerEx(h, li, nullptr, FILE_BEGIN) &&
              WriteFile(h, piece.p, static_cast<DWORD>(piece.n), &dwWritten, nullptr) &&
              dwWritten == piece.n;
    }
    LARGE_INTEGER liEnd;
    liEnd.QuadPart = static_cast<LONGLONG>(ullSize);
    bOk = bOk && SetFilePointerEx(h, liEnd, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return bOk;
}
