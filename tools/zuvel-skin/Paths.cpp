#include "Paths.h"

#include "Diagnostics.h"
#include "util/ModulePath.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cwchar>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

std::wstring Wide(const std::string& s)
{
    if (s.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0], n);
    return w;
}

// The launcher says so: its arguments came as Unix paths.
bool UnderLauncher()
{
    const char* p = std::getenv("ZUVEL_SKIN_UNIX_PATHS");
    return p && *p == '1';
}

} // namespace

fs::path PathOf(const std::string& strUtf8)
{
    return fs::path(Wide(strUtf8));
}

std::wstring LongPath(const fs::path& path)
{
    const std::wstring& w = path.native();
    if (w.compare(0, 4, L"\\\\?\\") == 0 || w.compare(0, 4, L"\\\\.\\") == 0)
        return w;
    // A short relative path can still name a long one from a deep folder.
    const DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    if (n == 0 || GetFullPathNameW(w.c_str(), n, &full[0], nullptr) != n - 1)
        return w;
    full.resize(n - 1);
    if (full.size() < MAX_PATH)
        return w;
    std::wstring out(full.size() + 8, L'\0');
    CModulePath::LongForm(full.c_str(), DWORD(full.size()), &out[0]);
    out.resize(std::wcslen(out.c_str()));
    return out;
}

std::wstring LongPath(const std::string& strUtf8)
{
    return LongPath(PathOf(strUtf8));
}

std::string Utf8(const std::wstring& w)
{
    if (w.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string s(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

std::string TempFolder()
{
    wchar_t szDir[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, szDir);
    return n && n < MAX_PATH ? Utf8(std::wstring(szDir, n)) : ".\\";
}

std::string Utf8(const fs::path& path)
{
    return Utf8(path.wstring());
}

std::string Shown(const std::string& strUtf8)
{
    std::string s = Printable(strUtf8);
    if (s.compare(0, 8, "\\\\?\\UNC\\") == 0)
        s.erase(2, 6);
    else if (s.compare(0, 4, "\\\\?\\") == 0)
        s.erase(0, 4);
    if (UnderLauncher())
    {
        for (char& ch : s)
            if (ch == '\\')
                ch = '/';
        // The launcher gave /home/x as Z:/home/x.
        if (s.size() >= 3 && (s[0] == 'Z' || s[0] == 'z') && s[1] == ':' && s[2] == '/')
            s.erase(0, 2);
    }
    else
    {
        for (char& ch : s)
            if (ch == '/')
                ch = '\\';
    }
    return s;
}

std::string Shown(const fs::path& path)
{
    return Shown(Utf8(path));
}

std::vector<std::string> CommandLineArgs()
{
    std::vector<std::string> args;
    int n = 0;
    LPWSTR* pArgs = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!pArgs)
        return args;
    for (int i = 1; i < n; ++i)
        args.push_back(Utf8(std::wstring(pArgs[i])));
    LocalFree(pArgs);
    return args;
}

std::string SystemReason(unsigned long dwError)
{
    LPWSTR p = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&p), 0, nullptr);
    std::string s = n && p ? Utf8(std::wstring(p, n)) : "";
    if (p)
        LocalFree(p);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' ||
                          s.back() == '.'))
        s.pop_back();
    if (s.empty())
        s = "system error " + std::to_string(dwError);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z')
        s[0] = char(s[0] - 'A' + 'a');
    return s;
}

} // namespace zskin
