// Skin package layout and writing.
#include "PackageWriter.h"

#include <limits>
#include <stdexcept>

namespace skinkit
{

namespace
{

// Adds size to an absolute offset, refusing to wrap past 32 bits.
std::uint32_t Advance(std::uint32_t offset, std::uint64_t size, const char* what)
{
    std::uint64_t end = std::uint64_t(offset) + size;
    if (end > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument(std::string("skinkit: the package's ") + what +
                                    " ends past the 32-bit offset range");
    return static_cast<std::uint32_t>(end);
}

std::uint32_t Length32(std::uint64_t size, const char* what)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument(std::string("skinkit: the package's ") + what +
                                    " is longer than 32 bits can count");
    return static_cast<std::uint32_t>(size);
}

Bytes BuildBody(const SKINPACKAGE& pkg)
{
    CByteWriter w;
    w.PutText(pkg.strMainConf);
    w.PutText(pkg.strMenuConf);
    w.PutBytes(BuildEntryTable(pkg.entries));
    return w.Take();
}

} // namespace

PACKAGELAYOUT LayOutPackage(const SKINPACKAGE& pkg, std::uint32_t base)
{
    PACKAGELAYOUT layout;
    SKINHEADER& h = layout.header;
    std::uint32_t at = Advance(base, SKIN_HEADER_SIZE, "header");

    h.dwMainConfOffset = at;
    h.dwMainConfLen = Length32(pkg.strMainConf.size(), "main configuration");
    at = Advance(at, h.dwMainConfLen, "main configuration");

    if (!pkg.strMenuConf.empty())
    {
        h.dwMenuConfOffset = at;
        h.dwMenuConfLen = Length32(pkg.strMenuConf.size(), "menu configuration");
        at = Advance(at, h.dwMenuConfLen, "menu configuration");
    }

    h.dwEntryTableOffset = at;
    h.dwEntryNum = Length32(pkg.entries.size(), "entry count");
    for (const SKINENTRY& entry : pkg.entries)
    {
        layout.picLenOffsets.push_back(at);
        at = Advance(at, 4 + std::uint64_t(Length32(entry.picture.size(), "picture blob")),
                     "entry table");
        layout.shapeLenOffsets.push_back(at);
        at = Advance(at, 4 + std::uint64_t(Length32(entry.shape.size(), "shape blob")),
                     "entry table");
    }
    layout.dwEndOffset = at;
    return layout;
}

Bytes BuildHeader(const SKINHEADER& header)
{
    CByteWriter w;
    w.PutU32(header.dwMainConfOffset);
    w.PutU32(header.dwMainConfLen);
    w.PutU32(header.dwMenuConfOffset);
    w.PutU32(header.dwMenuConfLen);
    w.PutU32(header.dwEntryTableOffset);
    w.PutU32(header.dwEntryNum);
    w.PutBytes(header.abReserved.data(), header.abReserved.size());
    return w.Take();
}

Bytes BuildEntryTable(const std::vector<SKINENTRY>& entries)
{
    CByteWriter w;
    for (const SKINENTRY& entry : entries)
    {
        w.PutU32(Length32(entry.picture.size(), "picture blob"));
        w.PutBytes(entry.picture);
        w.PutU32(Length32(entry.shape.size(), "shape blob"));
        w.PutBytes(entry.shape);
    }
    return w.Take();
}

Bytes BuildPackage(const SKINPACKAGE& pkg, std::uint32_t base)
{
    // The player refuses a header with a zero main length or entry count.
    if (pkg.strMainConf.empty())
        throw std::invalid_argument("skinkit: the main configuration text is empty");
    if (pkg.entries.empty())
        throw std::invalid_argument("skinkit: the package has no entries");
    return BuildPackageWithHeader(pkg, LayOutPackage(pkg, base).header);
}

Bytes BuildPackageWithHeader(const SKINPACKAGE& pkg, const SKINHEADER& header)
{
    CByteWriter w;
    w.PutBytes(BuildHeader(header));
    w.PutBytes(BuildBody(pkg));
    return w.Take();
}

Bytes AppendPackage(const Bytes& player, const Bytes& package)
{
    if (player.size() >= SKIN_PACKAGE_OFFSET)
        throw std::invalid_argument("skinkit: the player is " + std::to_string(player.size()) +
                                    " bytes; it must end before the package offset 0x30000 (" +
                                    std::to_string(SKIN_PACKAGE_OFFSET) + ")");
    CByteWriter w;
    w.PutBytes(player);
    w.PutFill(0, SKIN_PACKAGE_OFFSET - player.size());
    w.PutBytes(package);
    return w.Take();
}

Bytes AppendPackage(const Bytes& player, const SKINPACKAGE& pkg)
{
    return AppendPackage(player, BuildPackage(pkg, SKIN_PACKAGE_OFFSET));
}

std::uint64_t SPARSEPACKAGE::Size() const
{
    std::uint64_t size = bytes.size();
    for (const HOLE& h : holes)
        size += h.dwLen;
    return size;
}

std::vector<STOREDRUN> StoredRuns(const SPARSEPACKAGE& sparse)
{
    std::vector<STOREDRUN> runs;
    std::uint64_t gap = 0;
    std::size_t from = 0;
    for (const HOLE& h : sparse.holes)
    {
        if (h.dwAt > from)
            runs.push_back({from + gap, sparse.bytes.data() + from, h.dwAt - from});
        from = h.dwAt;
        gap += h.dwLen;
    }
    if (sparse.bytes.size() > from)
        runs.push_back({from + gap, sparse.bytes.data() + from, sparse.bytes.size() - from});
    return runs;
}

SPARSEPACKAGE AddHugeBlobs(const Bytes& package, std::uint32_t nBlobs, std::uint32_t dwLen)
{
    SPARSEPACKAGE sparse{package, {}};
    Bytes& b = sparse.bytes;
    if (b.size() < SKIN_HEADER_SIZE)
        return sparse;
    const std::uint32_t nEntries = (nBlobs + 1) / 2;
    std::uint32_t count = 0;
    for (int i = 0; i < 4; ++i)
        count |= std::uint32_t(b[20 + i]) << (8 * i);
    PatchU32(b, 20, count + nEntries);
    for (std::uint32_t k = 0; k < 2 * nEntries; ++k)
    {
        const std::uint32_t len = k < nBlobs ? dwLen : 0;
        const std::size_t at = b.size();
        b.resize(at + 4);
        PatchU32(b, at, len);
        if (len)
            sparse.holes.push_back({static_cast<std::uint32_t>(b.size()), len});
    }
    return sparse;
}

} // namespace skinkit
