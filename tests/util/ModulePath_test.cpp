// The module's own path in the wide form, and the prefix that lets a path
// longer than MAX_PATH be opened.
#include "util/ModulePath.h"

#include "support/TempFile.h"
#include "util/FileStream.h"
#include "util/StrBuf.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks the path forms with which a module finds and opens a file. The helper runs
// CModulePath::LongForm on a buffer of its own and checks the returned prefix count, so the first
// test can compare plain strings. The other tests query the running program's own path and open a
// real file that lies too deep for the plain form.
std::wstring LongForm(const std::wstring& in)
{
    // The '#' filler is not zero, so a result without its own terminator would show up as stray
    // characters.
    std::wstring out(in.size() + 9, L'#');
    const DWORD dwPrefix =
        CModulePath::LongForm(in.c_str(), static_cast<DWORD>(in.size()), &out[0]);
    out.resize(wcslen(out.c_str()));
    // The UNC prefix has 7 characters but replaces one backslash of the share, so the text grows
    // by 6 and the 1 is added back; a drive path grows by the full 4.
    EXPECT_EQ(out.size() - in.size() + (out.compare(0, 7, L"\\\\?\\UNC") == 0 ? 1 : 0), dwPrefix);
    return out;
}

TEST(ModulePath, OnlyTooLongPathsGetThePrefix)
{
    const std::wstring deep = L"C:\\" + std::wstring(300, L'a') + L"\\zuvel.exe";
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'b') + L"\\z.exe";
    // 259 characters and the terminator fill MAX_PATH exactly, the longest path left unchanged.
    const std::wstring justFits(MAX_PATH - 1, L'c');
    EXPECT_EQ(L"C:\\chars\\zuvel.exe", LongForm(L"C:\\chars\\zuvel.exe"));
    EXPECT_EQ(justFits, LongForm(justFits));
    EXPECT_EQ(L"\\\\?\\" + deep, LongForm(deep));
    EXPECT_EQ(L"\\\\?\\UNC" + share.substr(1), LongForm(share));
    EXPECT_EQ(L"\\\\?\\" + deep, LongForm(L"\\\\?\\" + deep)) << "already prefixed";
}

TEST(ModulePath, NamesTheProgramsOwnFile)
{
    CModulePath path;
    ASSERT_TRUE(path.Query(nullptr));
    WCHAR szExpect[MAX_PATH];
    GetModuleFileNameW(nullptr, szExpect, MAX_PATH);
    EXPECT_STREQ(szExpect, path.OpenForm());
    CStrBuf ansi;
    ASSERT_TRUE(path.ToAnsi(ansi));
    char szAnsi[MAX_PATH];
    GetModuleFileNameA(nullptr, szAnsi, MAX_PATH);
    EXPECT_STREQ(szAnsi, ansi.GetStr());
}

// Wine cannot start a program from such a path, so the open is shown here:
// a file deeper than MAX_PATH opens in the long form.
TEST(ModulePath, LongFormOpensAFileDeeperThanMaxPath)
{
    std::wstring strDir;
    for (char c : TestDir())
        strDir += static_cast<WCHAR>(c);
    // Each pass adds one directory of 40 characters and a backslash, until the path passes 280;
    // the prefix lets CreateDirectoryW go that deep.
    while (strDir.size() < MAX_PATH + 20)
    {
        strDir += std::wstring(40, L'd');
        CreateDirectoryW((L"\\\\?\\" + strDir).c_str(), nullptr);
        strDir += L"\\";
    }
    const std::wstring strFile = strDir + L"package.bin";
    HANDLE h = CreateFileW((L"\\\\?\\" + strFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD dwWritten = 0;
    WriteFile(h, "skin", 4, &dwWritten, nullptr);
    CloseHandle(h);

    std::wstring strOpen(strFile.size() + 9, L'#');
    CModulePath::LongForm(strFile.c_str(), static_cast<DWORD>(strFile.size()), &strOpen[0]);
    CFileStream stream;
    ASSERT_TRUE(stream.OpenExistingW(strOpen.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_EQ(4u, stream.GetSize());
    stream.Close();
}

} // namespace
