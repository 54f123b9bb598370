#include "FileSet.h"

#include "FuzzFiles.h"

#include <algorithm>
#include <cstring>

namespace fuzz
{

using skinkit::Bytes;

namespace
{

const char MAGIC[] = "ZFS1";

bool TakeU32(const Bytes& b, std::size_t& at, std::uint32_t& v)
{
    if (b.size() - at < 4 || at > b.size())
        return false;
    std::memcpy(&v, b.data() + at, 4);
    at += 4;
    return true;
}

bool TakeBytes(const Bytes& b, std::size_t& at, Bytes& out)
{
    std::uint32_t n = 0;
    if (!TakeU32(b, at, n) || b.size() - at < n)
        return false;
    out.assign(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
    at += n;
    return true;
}

bool TakeText(const Bytes& b, std::size_t& at, std::string& out)
{
    Bytes t;
    if (!TakeBytes(b, at, t))
        return false;
    out.assign(t.begin(), t.end());
    return true;
}

} // namespace

FUZZFILE* FILESET::Find(const std::string& strPath)
{
    for (FUZZFILE& f : files)
        if (f.strPath == strPath)
            return &f;
    return nullptr;
}

void FILESET::Put(const std::string& strPath, const std::string& strText)
{
    Put(strPath, Bytes(strText.begin(), strText.end()));
}

void FILESET::Put(const std::string& strPath, const Bytes& data)
{
    if (FUZZFILE* f = Find(strPath))
        f->data = data;
    else
        files.push_back({strPath, data});
}

Bytes PackFileSet(const FILESET& set)
{
    skinkit::CByteWriter w;
    w.PutText(MAGIC);
    w.PutU32(std::uint32_t(set.strSource.size()));
    w.PutText(set.strSource);
    w.PutU32(std::uint32_t(set.files.size()));
    for (const FUZZFILE& f : set.files)
    {
        w.PutU32(std::uint32_t(f.strPath.size()));
        w.PutText(f.strPath);
        w.PutU32(std::uint32_t(f.data.size()));
        w.PutBytes(f.data);
    }
    return w.Take();
}

bool UnpackFileSet(const Bytes& b, FILESET& set)
{
    set = FILESET();
    std::size_t at = sizeof MAGIC - 1;
    std::uint32_t n = 0;
    if (b.size() < at || !std::equal(MAGIC, MAGIC + at, b.begin()) ||
        !TakeText(b, at, set.strSource) || !TakeU32(b, at, n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        FUZZFILE f;
        if (!TakeText(b, at, f.strPath) || !TakeBytes(b, at, f.data))
            return false;
        set.files.push_back(std::move(f));
    }
    return at == b.size();
}

bool WriteFileSet(const FILESET& set, const std::string& strDir)
{
    for (const FUZZFILE& f : set.files)
    {
        std::string strPath = strDir + "\\" + f.strPath;
        std::replace(strPath.begin(), strPath.end(), '/', '\\');
        const std::string::size_type slash = strPath.find_last_of('\\');
        if ((slash > strDir.size() && !MakeFolders(strPath.substr(0, slash))) ||
            !WriteFileBytes(strPath, f.data))
            return false;
    }
    return true;
}

} // namespace fuzz
