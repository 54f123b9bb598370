// Files for tests: a fresh directory per test program run, and whole-file
// reads and writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A directory under the system temp directory that exists for this process.
const std::string& TestDir();
// TestDir() plus a name.
std::string TestPath(const std::string& strName);
bool WriteWholeFile(const std::string& strPath, const std::vector<unsigned char>& data);
bool WriteWholeFile(const std::string& strPath, const std::string& strText);
// Opened with full sharing, so files that others hold open can be read.
std::vector<unsigned char> ReadWholeFile(const std::string& strPath);
std::string ReadWholeText(const std::string& strPath);
// A file of ullSize bytes with the given bytes at their offsets and holes
// (zeros the file system does not store) between them.
struct FILEPIECE
{
    unsigned long long ullAt;
    const unsigned char* p;
    size_t n;
};
bool WriteSparseFile(const std::string& strPath, const std::vector<FILEPIECE>& pieces,
                     unsigned long long ullSize);
