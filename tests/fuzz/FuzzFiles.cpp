#include "FuzzFiles.h"

#include <algorithm>
#include <windows.h>

namespace fuzz
{

using skinkit::Bytes;
using skinkit::SPARSEPACKAGE;

bool ReadFileBytes(const std::string& strPath, Bytes& out)
{
    out.clear();
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const DWORD dwSize = GetFileSize(h, nullptr);
    out.resize(dwSize);
    DWORD dwRead = 0;
    const BOOL bOk = dwSize == 0 || ReadFile(h, out.data(), dwSize, &dwRead, nullptr);
    CloseHandle(h);
    return bOk && dwRead == dwSize;
}

bool WriteFileBytes(const std::string& strPath, const Bytes& data)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    const BOOL bOk =
        data.empty() || WriteFile(h, data.data(), DWORD(data.size()), &dwWritten, nullptr);
    CloseHandle(h);
    return bOk && dwWritten == data.size();
}

bool WriteFileText(const std::string& strPath, const std::string& strText)
{
    return WriteFileBytes(strPath, Bytes(strText.begin(), strText.end()));
}

bool MakeFolders(const std::string& strDir)
{
    for (std::string::size_type at = strDir.find_first_of("\\/", 3); at != std::string::npos;
         at = strDir.find_first_of("\\/", at + 1))
        CreateDirectoryA(strDir.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(strDir.c_str(), nullptr);
    const DWORD dwAttr = GetFileAttributesA(strDir.c_str());
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> FilesIn(const std::string& strDir)
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((strDir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do
    {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && fd.cFileName[0] != '.')
            files.push_back(strDir + "\\" + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(files.begin(), files.end());
    return files;
}

namespace
{

// Wide, so that a name in any script the tool wrote is removed too, and
// through the \\?\ prefix, which takes a name ending in a dot or a blank
// as it is.
void RemoveTreeW(const std::wstring& strDir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((strDir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring strName = fd.cFileName;
            if (strName == L"." || strName == L"..")
                continue;
            const std::wstring strPath = strDir + L"\\" + strName;
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTreeW(strPath);
            else
            {
                SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (!DeleteFileW(strPath.c_str()))
                    RemoveDirectoryW(strPath.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(strDir.c_str());
}

} // namespace

bool RemoveTree(const std::string& strDir)
{
    std::wstring strWide(strDir.size() + 1, L'\0');
    strWide.resize(MultiByteToWideChar(CP_ACP, 0, strDir.c_str(), int(strDir.size()), &strWide[0],
                                       int(strWide.size())));
    const bool bFull = strWide.size() > 2 && strWide[1] == L':' && strWide[2] == L'\\';
    RemoveTreeW(bFull ? L"\\\\?\\" + strWide : strWide);
    return GetFileAttributesA(strDir.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::string Hex64(unsigned long long v)
{
    std::string s;
    do
    {
        s.insert(s.begin(), "0123456789abcdef"[v & 15]);
        v >>= 4;
    } while (v);
    return s;
}

std::string UnixPath(std::string s)
{
    if (s.size() >= 2 && (s[0] == 'Z' || s[0] == 'z') && s[1] == ':')
        s.erase(0, 2);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string OwnPathA()
{
    char sz[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, sz, sizeof sz);
    return std::string(sz, n);
}

namespace
{

// A sparse package in a file of its own: the magic, the count of holes, each
// hole's place and length, then the stored bytes, all numbers little-endian
// 32-bit words.
const char SPARSE_MAGIC[] = "ZUVELSPARSE1";
// An input of a tool target: the magic, the target's name and a line feed,
// then the input's bytes.
const char TOOL_MAGIC[] = "ZUVELFUZZ1 ";

DWORD U32At(const Bytes& b, size_t at)
{
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

bool StartsWith(const Bytes& file, const char* pMagic, size_t n)
{
    return file.size() >= n && std::equal(pMagic, pMagic + n, file.begin());
}

bool ParseSparseFile(const Bytes& file, SPARSEPACKAGE& sparse)
{
    size_t at = sizeof SPARSE_MAGIC - 1;
    if (file.size() < at + 4)
        return false;
    const DWORD dwHoles = U32At(file, at);
    at += 4;
    if (dwHoles > (file.size() - at) / 8)
        return false;
    sparse.holes.clear();
    for (DWORD i = 0; i < dwHoles; ++i, at += 8)
        sparse.holes.push_back({U32At(file, at), U32At(file, at + 4)});
    sparse.bytes.assign(file.begin() + at, file.end());
    for (size_t i = 0; i < sparse.holes.size(); ++i)
        if (sparse.holes[i].dwAt > sparse.bytes.size() ||
            (i && sparse.holes[i].dwAt < sparse.holes[i - 1].dwAt))
            return false;
    return true;
}

// A whole character exe stands for the package after its player.
Bytes PackageOf(const Bytes& file)
{
    if (file.size() > skinkit::SKIN_PACKAGE_OFFSET && file[0] == 'M' && file[1] == 'Z')
        return Bytes(file.begin() + skinkit::SKIN_PACKAGE_OFFSET, file.end());
    return file;
}

} // namespace

Bytes SparseFileBytes(const SPARSEPACKAGE& sparse)
{
    skinkit::CByteWriter w;
    w.PutText(SPARSE_MAGIC);
    w.PutU32(DWORD(sparse.holes.size()));
    for (const skinkit::HOLE& h : sparse.holes)
    {
        w.PutU32(h.dwAt);
        w.PutU32(h.dwLen);
    }
    w.PutBytes(sparse.bytes);
    return w.Take();
}

bool ReadInputFile(const std::string& strPath, SPARSEPACKAGE& sparse)
{
    const std::string strExt =
        strPath.size() > 5 ? strPath.substr(strPath.find_last_of('.')) : std::string();
    Bytes b;
    if ((strExt != ".pkg" && strExt != ".exe" && strExt != ".spkg") || !ReadFileBytes(strPath, b))
        return false;
    if (StartsWith(b, SPARSE_MAGIC, sizeof SPARSE_MAGIC - 1))
        return ParseSparseFile(b, sparse);
    sparse = SPARSEPACKAGE{PackageOf(b), {}};
    return true;
}

Bytes ToolInputFileBytes(const std::string& strTarget, const Bytes& input)
{
    const std::string strHead = TOOL_MAGIC + strTarget + "\n";
    Bytes b(strHead.begin(), strHead.end());
    b.insert(b.end(), input.begin(), input.end());
    return b;
}

bool ReadToolInputFile(const std::string& strPath, std::string& strTarget, Bytes& input)
{
    Bytes b;
    if (!ReadFileBytes(strPath, b) || !StartsWith(b, TOOL_MAGIC, sizeof TOOL_MAGIC - 1))
        return false;
    const auto end = std::find(b.begin() + sizeof TOOL_MAGIC - 1, b.end(), '\n');
    if (end == b.end())
        return false;
    strTarget.assign(b.begin() + sizeof TOOL_MAGIC - 1, end);
    input.assign(end + 1, b.end());
    return true;
}

} // namespace fuzz
