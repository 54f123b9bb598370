// File streams over real files: short reads and their codes, seeking,
// truncation, whole-file reads and closing.
#include "util/FileStream.h"

#include "support/TempFile.h"

#include <gtest/gtest.h>

namespace
{

std::vector<unsigned char> Bytes(size_t n)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 7 + 1);
    return v;
}

class FileStreamTest : public testing::Test
{
protected:
    std::string Make(const std::string& strName, size_t n)
    {
        const std::string strPath = TestPath(strName);
        EXPECT_TRUE(WriteWholeFile(strPath, Bytes(n)));
        return strPath;
    }
};

TEST_F(FileStreamTest, MissingFileIsReportedAndCloseIsHarmless)
{
    CFileStream s;
    EXPECT_FALSE(
        s.OpenExisting(TestPath("no-such-file").c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(s.IsFileNotFound());
    EXPECT_EQ(INVALID_HANDLE_VALUE, s.GetHandle());
    EXPECT_FALSE(s.HasFileName());
    EXPECT_TRUE(s.Close());
}

TEST_F(FileStreamTest, ShortReadAtTheEndIsEndOfFile)
{
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(Make("short.bin", 200).c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(s.HasFileName());
    ASSERT_TRUE(s.Seek(160, FILE_BEGIN));
    unsigned char buf[100];
    DWORD dwRead = 0;
    EXPECT_FALSE(s.Read(buf, sizeof buf, &dwRead));
    EXPECT_EQ(40u, dwRead);
    EXPECT_EQ(200u, s.GetPos());
    EXPECT_EQ(STREAM_END_OF_FILE, s.GetLastErrorCode());
    EXPECT_TRUE(s.IsEndOfFile());
    EXPECT_FALSE(s.IsIncomplete());
    EXPECT_EQ(Bytes(200)[160], buf[0]);
    s.Close();
}

TEST_F(FileStreamTest, ShortReadBeforeTheEndIsIncomplete)
{
    // The stream's position and the handle's can differ: after a Seek that
    // the stream did not make, a short read ends before the stream's idea of
    // the end.
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(Make("apart.bin", 50).c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    SetFilePointer(s.GetHandle(), 40, nullptr, FILE_BEGIN);
    unsigned char buf[20];
    DWORD dwRead = 0;
    EXPECT_FALSE(s.Read(buf, sizeof buf, &dwRead));
    EXPECT_EQ(10u, dwRead);
    EXPECT_EQ(10u, s.GetPos());
    EXPECT_TRUE(s.IsIncomplete());
    s.Close();
}

TEST_F(FileStreamTest, FailedSeekKeepsThePosition)
{
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(Make("seek.bin", 64).c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(s.Seek(16, FILE_BEGIN));
    EXPECT_EQ(16u, s.GetPos());
    EXPECT_FALSE(s.Seek(-100, FILE_BEGIN));
    EXPECT_EQ(16u, s.GetPos());
    EXPECT_EQ(0u, s.GetLastErrorCode());
    s.Close();
}

TEST_F(FileStreamTest, WriteAdvancesAndTruncateKeepsThePosition)
{
    CFileStream s;
    const std::string strPath = TestPath("write.bin");
    ASSERT_TRUE(s.CreateAlways(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0));
    DWORD dwWritten = 0;
    EXPECT_TRUE(s.Write("0123456789", 10, &dwWritten));
    EXPECT_EQ(10u, s.GetPos());
    EXPECT_EQ(10u, s.GetSize());
    EXPECT_TRUE(s.Truncate(0));
    EXPECT_EQ(0u, s.GetSize());
    EXPECT_EQ(10u, s.GetPos());
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(ReadWholeFile(strPath).empty());
}

TEST_F(FileStreamTest, CreateNewOnAnExistingFileReportsIt)
{
    CFileStream s;
    EXPECT_FALSE(s.CreateNew(Make("exists.bin", 1).c_str(), GENERIC_WRITE, 0, 0));
    EXPECT_TRUE(s.IsFileExists());
}

TEST_F(FileStreamTest, SecondOpenerWithoutSharingIsRefused)
{
    const std::string strPath = Make("locked.bin", 4);
    CFileStream first;
    ASSERT_TRUE(first.OpenExisting(strPath.c_str(), GENERIC_READ, 0, 0));
    CFileStream second;
    EXPECT_FALSE(second.OpenExisting(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(second.IsSharingViolation());
    first.Close();
}

class FileStreamWhole : public FileStreamTest, public testing::WithParamInterface<size_t>
{
};

TEST_P(FileStreamWhole, ReadsEverythingWithATerminator)
{
    const size_t n = GetParam();
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(Make("whole.bin", n).c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    CStrBuf buf;
    EXPECT_TRUE(s.ReadWhole(buf));
    EXPECT_EQ(n, buf.GetLength());
    EXPECT_EQ(n + 1, buf.GetBufSize());
    EXPECT_EQ(n != 0, buf.HasData());
    EXPECT_EQ(0, buf.GetStr()[n]);
    const std::vector<unsigned char> want = Bytes(n);
    EXPECT_EQ(want, std::vector<unsigned char>(buf.GetStr(), buf.GetStr() + n));
    EXPECT_EQ(0u, s.GetPos());
    s.Close();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileStreamWhole, testing::Values(0, 10, 70000));

// A skin's menu file name may name any file: one too large to hold is
// refused before anything is allocated for it.
TEST_F(FileStreamTest, AWholeFilePastTheCeilingIsRefused)
{
    const std::string strPath = Make("huge.bin", 0);
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0));
    for (const DWORD dwSize : {MAX_WHOLE_FILE_BYTES, MAX_WHOLE_FILE_BYTES + 1})
    {
        // Extended without writing: the file takes no room on disk.
        ASSERT_TRUE(s.Truncate(dwSize));
        ASSERT_TRUE(s.Seek(0, FILE_BEGIN));
        CStrBuf target;
        EXPECT_EQ(dwSize == MAX_WHOLE_FILE_BYTES, s.ReadWhole(target)) << dwSize;
        EXPECT_EQ(dwSize == MAX_WHOLE_FILE_BYTES ? dwSize : 0u, target.GetLength());
        EXPECT_EQ(dwSize == MAX_WHOLE_FILE_BYTES, target.GetBufSize() != 0);
    }
    s.Close();
}

TEST_F(FileStreamTest, AnOpenStreamRefusesASecondOpenAndAFilledTarget)
{
    const std::string strFirst = Make("first.bin", 3);
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(strFirst.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    const HANDLE hFirst = s.GetHandle();
    EXPECT_FALSE(s.OpenExisting(Make("second.bin", 5).c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_EQ(hFirst, s.GetHandle());
    EXPECT_EQ(3u, s.GetSize());

    CStrBuf target("kept", MEASURE);
    EXPECT_FALSE(s.ReadWhole(target));
    EXPECT_STREQ("kept", target.GetStr());
    s.Close();
}

TEST_F(FileStreamTest, CloseTwiceClosesOnce)
{
    const std::string strPath = Make("twice.bin", 4);
    CFileStream s;
    ASSERT_TRUE(s.OpenExisting(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(s.HasFileName());
    EXPECT_EQ(INVALID_HANDLE_VALUE, s.GetHandle());

    // The system hands the freed handle value out again; a second Close must
    // leave that new owner's handle open.
    HANDLE hOther = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hOther);
    EXPECT_TRUE(s.Close());
    char ch = 0;
    DWORD dwRead = 0;
    EXPECT_TRUE(ReadFile(hOther, &ch, 1, &dwRead, nullptr));
    EXPECT_EQ(1u, dwRead);
    CloseHandle(hOther);
}

} // namespace
