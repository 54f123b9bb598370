// Files for tests: a fresh directory per test program run, and whole-file
// reads and writes.
#pragma once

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
