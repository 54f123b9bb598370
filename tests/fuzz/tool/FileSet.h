// An input of the skin tool's targets: the files of a folder, by their
// paths inside it, and what the tool is handed (the folder itself, or one
// file of it). Packed into one byte string, it travels as the driver's
// inputs do, and is written out as a folder for each run.
#pragma once

#include "ByteWriter.h"

#include <string>
#include <vector>

namespace fuzz
{

struct FUZZFILE
{
    std::string strPath; // inside the folder, parts parted by '/'
    skinkit::Bytes data;
};

struct FILESET
{
    std::string strSource; // what the tool is given: a file's path, or empty for the folder
    std::vector<FUZZFILE> files;

    FUZZFILE* Find(const std::string& strPath);
    void Put(const std::string& strPath, const std::string& strText);
    void Put(const std::string& strPath, const skinkit::Bytes& data);
};

skinkit::Bytes PackFileSet(const FILESET& set);
// False when the bytes are no packed file set.
bool UnpackFileSet(const skinkit::Bytes& bytes, FILESET& set);

// The files written into strDir (a Windows path that exists), folders made
// as their paths need; false when one cannot be written.
bool WriteFileSet(const FILESET& set, const std::string& strDir);

} // namespace fuzz
