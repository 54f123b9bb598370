// A byte stream over a Win32 file handle.
#pragma once

#include "Stream.h"

const DWORD MAX_WHOLE_FILE_BYTES = 64 * 1024 * 1024;

class CFileStream : public CStream
{
public:
    CFileStream() {}
    // One release point: the handle closes with the stream.
    ~CFileStream() override { Close(); }
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    bool CreateNew(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags);
    bool OpenExisting(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags);
    bool CreateAlways(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags);
    bool OpenAlways(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags);
    // A path in the system's wide form, which names any file: one outside the
    // ANSI code page, or (with the \\?\ prefix) one longer than MAX_PATH.
    // The stream keeps no name for it.
    bool OpenExistingW(const WCHAR* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags);

    DWORD GetPos() override;
    bool Seek(LONG lDistance, DWORD dwMoveMethod) override;
    bool Write(const void* pData, DWORD dwCount, DWORD* pdwWritten) override;
    bool Read(void* pData, DWORD dwCount, DWORD* pdwRead) override;
    bool Close() override;

    bool Truncate(DWORD dwLength);
    DWORD GetSize();
    const char* GetFileName() const { return strFileName.GetStr(); }
    bool HasFileName() const { return strFileName.HasData(); }
    void ClearError() { dwLastError = 0; }

    bool IsIncomplete() const { return dwLastError == STREAM_INCOMPLETE; }
    bool IsEndOfFile() const { return dwLastError == STREAM_END_OF_FILE; }
    bool IsAccessDenied() const { return dwLastError == ERROR_ACCESS_DENIED; }
    bool IsFileNotFound() const { return dwLastError == ERROR_FILE_NOT_FOUND; }
    bool IsFileExists() const { return dwLastError == ERROR_FILE_EXISTS; }
    bool IsSharingViolation() const { return dwLastError == ERROR_SHARING_VIOLATION; }
    bool IsDiskFull() const { return dwLastError == ERROR_DISK_FULL; }

    // Reads the whole file into a target that holds no buffer, with a zero
    // byte after the contents. A file larger than MAX_WHOLE_FILE_BYTES is
    // refused: a skin names the file it reads, and the name of a huge one
    // would ask for more memory than the process has.
    bool ReadWhole(CStrBuf& target);

private:
    bool Open(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, DWORD dwFlags);
};
