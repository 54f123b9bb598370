#include "ToolSandbox.h"

#include "FuzzFiles.h"

#include <algorithm>
#include <set>
#include <windows.h>

namespace fuzz
{

namespace
{

// Deeper than the ".." runs of the hostile names climb.
const int DEPTH = 8;
// Every absolute path among the hostile names starts with this name.
const wchar_t* const OUTSIDE_NAME = L"zuvel-fuzz-outside";
const wchar_t* const OUTSIDE_ROOTS[] = {L"C:\\", L"Z:\\tmp\\"};

std::wstring Wide(const std::string& s)
{
    std::wstring w(s.size() + 1, L'\0');
    w.resize(MultiByteToWideChar(CP_ACP, 0, s.c_str(), int(s.size()), &w[0], int(w.size())));
    return w;
}

std::string Utf8(const std::wstring& w)
{
    std::string s(w.size() * 3 + 1, '\0');
    s.resize(WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), &s[0], int(s.size()),
                                 nullptr, nullptr));
    return s;
}

std::wstring Lower(std::wstring s)
{
    CharLowerBuffW(&s[0], DWORD(s.size()));
    return s;
}

// Every file and folder under dir, as paths relative to it, folders
// ending in a backslash.
void Walk(const std::wstring& dir, const std::wstring& rel, std::vector<std::wstring>& out)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\" + rel + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && out.size() < 100000)
        {
            out.push_back(rel + name + L"\\");
            Walk(dir, rel + name + L"\\", out);
        }
        else
            out.push_back(rel + name);
    } while (FindNextFileW(h, &fd) && out.size() < 100000);
    FindClose(h);
}

std::wstring After(const std::string& strPath, const std::string& strBox)
{
    return Lower(Wide(strPath.substr(strBox.size() + 1)) + L"\\");
}

} // namespace

bool CToolSandbox::Make(const std::string& strRoot)
{
    strBox = strRoot + "\\box";
    strDeep = strBox;
    for (int i = 1; i <= DEPTH; ++i)
        strDeep += "\\" + std::to_string(i);
    strIn = strDeep + "\\in";
    strOut = strDeep + "\\out";
    strTemp = strBox + "\\tmp";
    // The tool's temporary files go into the box too, and must be gone
    // after each run.
    SetEnvironmentVariableA("TMP", strTemp.c_str());
    SetEnvironmentVariableA("TEMP", strTemp.c_str());
    return MakeFolders(strRoot);
}

bool CToolSandbox::Prepare(const FILESET& set, std::string& strWhy)
{
    SetCurrentDirectoryA(strBox.substr(0, strBox.rfind('\\')).c_str());
    // What an earlier run wrote at the roots was told after that run.
    for (const wchar_t* pRoot : OUTSIDE_ROOTS)
    {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((std::wstring(pRoot) + OUTSIDE_NAME + L"*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            const std::wstring strPath = std::wstring(pRoot) + fd.cFileName;
            if (!DeleteFileW(strPath.c_str()))
                RemoveTree(Utf8(strPath));
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // A name the system cannot remove again is a fault of what wrote it,
    // told after that run; the next run gets a fresh box beside it.
    if (!RemoveTree(strBox) &&
        !MoveFileA(strBox.c_str(), (strBox + "-left-" + std::to_string(++nLeft)).c_str()))
        return strWhy = "the box " + strBox + " cannot be emptied", false;
    if (!MakeFolders(strIn) || !MakeFolders(strOut) || !MakeFolders(strTemp))
        return strWhy = "the box " + strBox + " cannot be made", false;
    if (!WriteFileSet(set, strIn))
        return strWhy = "the input cannot be written into " + strIn, false;
    return SetCurrentDirectoryA(strDeep.c_str()) ||
           (strWhy = "no current folder " + strDeep, false);
}

std::string CToolSandbox::Source(const FILESET& set) const
{
    std::string s = set.strSource;
    std::replace(s.begin(), s.end(), '/', '\\');
    return s.empty() ? strIn : strIn + "\\" + s;
}

std::string CToolSandbox::Outside(const FILESET& set) const
{
    const std::wstring in = After(strIn, strBox), out = After(strOut, strBox),
                       temp = After(strTemp, strBox);
    std::set<std::wstring> allowed = {in, out, temp};
    for (std::wstring::size_type at = in.find(L'\\'); at != std::wstring::npos;
         at = in.find(L'\\', at + 1))
        allowed.insert(in.substr(0, at + 1));
    for (const FUZZFILE& f : set.files)
    {
        std::wstring p = Lower(Wide(f.strPath));
        std::replace(p.begin(), p.end(), L'/', L'\\');
        allowed.insert(in + p);
        for (std::wstring::size_type at = p.find(L'\\'); at != std::wstring::npos;
             at = p.find(L'\\', at + 1))
            allowed.insert(in + p.substr(0, at + 1));
    }
    std::vector<std::wstring> all;
    Walk(Wide(strBox), L"", all);
    std::string strFound;
    int n = 0;
    auto note = [&](const std::string& s)
    {
        if (n++ < 6)
            strFound += (strFound.empty() ? "" : "; ") + s;
    };
    for (const std::wstring& rel : all)
    {
        const std::wstring low = Lower(rel);
        if (allowed.count(low) || low.compare(0, out.size(), out) == 0)
            continue;
        if (low.compare(0, temp.size(), temp) == 0)
            note("left in the temporary folder: " + Utf8(rel.substr(temp.size())));
        else if (low.compare(0, in.size(), in) == 0)
            note("written into the input folder: " + Utf8(rel.substr(in.size())));
        else
            note("written into the box beside the output folder: " + Utf8(rel));
    }
    for (const wchar_t* pRoot : OUTSIDE_ROOTS)
    {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((std::wstring(pRoot) + OUTSIDE_NAME + L"*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do
            note("written at " + Utf8(std::wstring(pRoot) + fd.cFileName));
        while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    if (n > 6)
        strFound += "; and " + std::to_string(n - 6) + " more";
    return strFound;
}

} // namespace fuzz
