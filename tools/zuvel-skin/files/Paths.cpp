#include "Paths.h"

#include "Diagnostics.h"
#include "util/ModulePath.h"
#include "util/RelativeName.h"
#include "util/SystemEntry.h"
#include "util/TextCoding.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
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

// The full form of a path, relative parts and .. resolved by name; the
// long-form prefix is taken off first, as it would keep the .. parts.
std::wstring FullName(std::wstring w)
{
    if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        w.erase(2, 6);
    else if (w.compare(0, 4, L"\\\\?\\") == 0)
        w.erase(0, 4);
    const DWORD n = GetFullPathNameW(w.empty() ? L"." : w.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    if (n == 0 || GetFullPathNameW(w.empty() ? L"." : w.c_str(), n, &full[0], nullptr) != n - 1)
        return std::wstring();
    full.resize(n - 1);
    return full;
}

// The path as the system resolves it, every link followed (Wine follows the
// Unix symbolic links too); empty when it cannot be opened, or on a system
// before Vista, which has no such call.
std::wstring RealName(const std::wstring& w)
{
    using FINALPATH = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const FINALPATH pfnFinal =
        SystemEntry<FINALPATH>(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW");
    if (!pfnFinal)
        return std::wstring();
    // Attributes only, and backup semantics so a folder opens too.
    const HANDLE h = CreateFileW(LongPath(fs::path(w)).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring real(MAX_PATH, L'\0');
    DWORD n = pfnFinal(h, &real[0], DWORD(real.size()), 0);
    if (n >= real.size())
    {
        real.resize(n);
        n = pfnFinal(h, &real[0], n, 0);
    }
    CloseHandle(h);
    real.resize(n < real.size() ? n : 0);
    return real;
}

// Whether path names something below dir, both in one form.
bool Below(std::wstring dir, const std::wstring& path, bool bIgnoreCase)
{
    while (dir.size() > 1 && dir.back() == L'\\')
        dir.pop_back();
    if (dir.empty() || path.size() <= dir.size() + 1 || path[dir.size()] != L'\\')
        return false;
    return (bIgnoreCase ? _wcsnicmp(dir.c_str(), path.c_str(), dir.size())
                        : wcsncmp(dir.c_str(), path.c_str(), dir.size())) == 0;
}

} // namespace

bool InFolder(const fs::path& dir, const fs::path& path)
{
    // By name: the case as the author typed it may differ from the disk's.
    const std::wstring fullDir = FullName(dir.native()), fullPath = FullName(path.native());
    if (!Below(fullDir, fullPath, true))
        return false;
    // By the real names, which come in the disk's own case: a folder may
    // hold names that differ only in case (under Wine it often does).
    const std::wstring realDir = RealName(fullDir), realPath = RealName(fullPath);
    return realDir.empty() || realPath.empty() || Below(realDir, realPath, false);
}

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

bool NamesADevice(const std::string& strName)
{
    // The player's rule reads a code page, where a superscript digit is one
    // byte; UTF-8 spells it in two, and the system takes it as a port digit.
    std::string s = strName;
    if (s.size() >= 5 && s[3] == '\xC2' && (s[4] == '\xB9' || s[4] == '\xB2' || s[4] == '\xB3'))
        s.erase(3, 1);
    return ::IsDeviceName(s.data(), DWORD(s.size()));
}

std::string NonDeviceName(const std::string& strName)
{
    if (!NamesADevice(strName))
        return strName;
    // Right after the part the system reads as the device, before any
    // extension: com1.x-picture would still be COM1.
    std::size_t n = std::min(strName.find('.'), strName.size());
    while (n > 0 && strName[n - 1] == ' ')
        --n;
    return strName.substr(0, n) + "-picture" + strName.substr(n);
}

std::string FileNameFault(const std::string& strName)
{
    if (strName.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return "holds a character no file name may hold (\\ / : * ? \" < > |)";
    if (NamesADevice(strName))
        return "is a device name: Windows opens the device in place of any file of that name, "
               "whatever its extension";
    // File names are read as UTF-8: bytes that are none would become
    // stand-in characters, and another name's file could be taken.
    if (SoundUtf8Length(strName.data(), DWORD(strName.size())) != strName.size())
        return "is not UTF-8 text, in which the tool names files: its image would be looked "
               "for under another name";
    return std::string();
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
