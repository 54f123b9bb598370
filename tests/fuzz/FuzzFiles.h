// Files for the fuzz driver, through the system's own calls: whole files
// read and written, folders listed, made and removed, and the file forms
// of an input - a package, a whole character exe, a sparse package (.spkg)
// or an input of the skin tool's targets (.fuzz).
#pragma once

#include "PackageWriter.h"

#include <string>
#include <vector>

namespace fuzz
{

bool ReadFileBytes(const std::string& strPath, skinkit::Bytes& out);
bool WriteFileBytes(const std::string& strPath, const skinkit::Bytes& data);
bool WriteFileText(const std::string& strPath, const std::string& strText);

// The folder and every missing one above it.
bool MakeFolders(const std::string& strDir);
// The files (not folders) directly in strDir, sorted, as full paths.
std::vector<std::string> FilesIn(const std::string& strDir);
// The folder and everything in it; true when nothing of it is left.
bool RemoveTree(const std::string& strDir);

std::string Hex64(unsigned long long v);
// A Windows path of the Z: drive as the Unix path it stands for.
std::string UnixPath(std::string s);
std::string OwnPathA();

// A sparse package in a file of its own: the package it stands for may be
// gigabytes.
skinkit::Bytes SparseFileBytes(const skinkit::SPARSEPACKAGE& sparse);

// A package, a whole character exe or a sparse package, by its name.
bool ReadInputFile(const std::string& strPath, skinkit::SPARSEPACKAGE& sparse);

// An input of one of the skin tool's targets, with the target's name.
const char* const TOOL_INPUT_EXT = ".fuzz";
skinkit::Bytes ToolInputFileBytes(const std::string& strTarget, const skinkit::Bytes& input);
// False when the file is no such input.
bool ReadToolInputFile(const std::string& strPath, std::string& strTarget, skinkit::Bytes& input);

} // namespace fuzz
