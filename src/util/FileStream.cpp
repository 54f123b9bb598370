#include "FileStream.h"

bool CFileStream::Open(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition,
                       DWORD dwFlags)
{
    // A stream holds one file: opening another over it would lose the handle.
    if (hFile != INVALID_HANDLE_VALUE)
        return false;
    hFile = CreateFileA(pName, dwAccess, dwShare, nullptr, dwDisposition, dwFlags, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        dwLastError = ::GetLastError();
        return false;
    }
    strFileName.AssignIfEmpty(pName, MEASURE);
    return true;
}

bool CFileStream::OpenExistingW(const WCHAR* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags)
{
    if (hFile != INVALID_HANDLE_VALUE)
        return false;
    hFile = CreateFileW(pName, dwAccess, dwShare, nullptr, OPEN_EXISTING, dwFlags, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        dwLastError = ::GetLastError();
        return false;
    }
    return true;
}

bool CFileStream::CreateNew(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags)
{
    return Open(pName, dwAccess, dwShare, CREATE_NEW, dwFlags);
}

bool CFileStream::OpenExisting(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags)
{
    return Open(pName, dwAccess, dwShare, OPEN_EXISTING, dwFlags);
}

bool CFileStream::CreateAlways(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags)
{
    return Open(pName, dwAccess, dwShare, CREATE_ALWAYS, dwFlags);
}

bool CFileStream::OpenAlways(const char* pName, DWORD dwAccess, DWORD dwShare, DWORD dwFlags)
{
    return Open(pName, dwAccess, dwShare, OPEN_ALWAYS, dwFlags);
}

DWORD CFileStream::GetPos()
{
    return dwPos;
}

bool CFileStream::Seek(LONG lDistance, DWORD dwMoveMethod)
{
    const DWORD dwNew = SetFilePointer(hFile, lDistance, nullptr, dwMoveMethod);
    if (dwNew == INVALID_SET_FILE_POINTER)
        return false;
    dwPos = dwNew;
    return true;
}

bool CFileStream::Write(const void* pData, DWORD dwCount, DWORD* pdwWritten)
{
    if (!WriteFile(hFile, pData, dwCount, pdwWritten, nullptr))
        return false;
    dwPos += *pdwWritten;
    if (*pdwWritten == dwCount)
        return true;
    dwLastError = STREAM_INCOMPLETE;
    return false;
}

bool CFileStream::Read(void* pData, DWORD dwCount, DWORD* pdwRead)
{
    if (!ReadFile(hFile, pData, dwCount, pdwRead, nullptr))
    {
        dwLastError = ::GetLastError();
        return false;
    }
    dwPos += *pdwRead;
    if (*pdwRead == dwCount)
        return true;
    dwLastError = GetSize() == dwPos ? STREAM_END_OF_FILE : STREAM_INCOMPLETE;
    return false;
}

bool CFileStream::Close()
{
    if (hFile == INVALID_HANDLE_VALUE)
        return true;
    const bool bClosed = CloseHandle(hFile) != 0;
    // Forget the handle: a second Close must not close a handle value that
    // the system has since given to someone else.
    hFile = INVALID_HANDLE_VALUE;
    strFileName.Release();
    return bClosed;
}

bool CFileStream::Truncate(DWORD dwLength)
{
    if (SetFilePointer(hFile, static_cast<LONG>(dwLength), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER)
    {
        dwLastError = ::GetLastError();
        return false;
    }
    if (!SetEndOfFile(hFile))
    {
        dwLastError = ::GetLastError();
        return false;
    }
    return SetFilePointer(hFile, static_cast<LONG>(dwPos), nullptr, FILE_BEGIN) !=
           INVALID_SET_FILE_POINTER;
}

DWORD CFileStream::GetSize()
{
    return GetFileSize(hFile, nullptr);
}

bool CFileStream::ReadWhole(CStrBuf& target)
{
    DWORD dwHigh = 0;
    const DWORD dwSize = GetFileSize(hFile, &dwHigh);
    if (dwSize == INVALID_FILE_SIZE || dwHigh != 0 || dwSize > MAX_WHOLE_FILE_BYTES)
        return false;
    // A target that already holds a buffer is refused: its contents stay.
    if (!target.AllocBuffer(dwSize + 1))
        return false;
    DWORD dwRead = 0;
    if (ReadFile(hFile, target.GetStr(), dwSize, &dwRead, nullptr) && dwRead == dwSize)
    {
        target.SetLength(dwSize);
        return true;
    }
    target.Release();
    return false;
}
