// Skin package writer. A package is a 72-byte header followed by the main
// configuration text, the optional menu configuration text and the entry
// table (per entry: length and bytes of the picture blob, then of the shape
// blob). Every offset in the header is an absolute file offset, so a package
// is laid out for the offset it will sit at: SKIN_PACKAGE_OFFSET in a player.
//
// BuildPackage and AppendPackage make packages the player accepts;
// LayOutPackage, BuildPackageWithHeader and PatchU32 (ByteWriter.h) let a test
// write any header and any length word it likes.
#pragma once

#include "ByteWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skinkit
{

const std::uint32_t SKIN_PACKAGE_OFFSET = 0x30000;
const std::uint32_t SKIN_HEADER_SIZE = 72;

// The package header, field for field as the player reads it.
struct SKINHEADER
{
    std::uint32_t dwMainConfOffset = 0;
    std::uint32_t dwMainConfLen = 0;
    std::uint32_t dwMenuConfOffset = 0;
    std::uint32_t dwMenuConfLen = 0;
    std::uint32_t dwEntryTableOffset = 0;
    std::uint32_t dwEntryNum = 0;
    std::array<std::uint8_t, 48> abReserved{};
};

// The two blobs of one entry: a picture blob (BuildPictureBlob of DibSource.h)
// and a shape blob (BuildShapeBlob of OutlineBuilder.h).
struct SKINENTRY
{
    Bytes picture;
    Bytes shape;
};

struct SKINPACKAGE
{
    std::string strMainConf;
    std::string strMenuConf; // empty: the package has no second text block
    std::vector<SKINENTRY> entries;
};

// Where BuildPackage puts everything, as absolute file offsets.
struct PACKAGELAYOUT
{
    SKINHEADER header;                          // the header BuildPackage writes
    std::vector<std::uint32_t> picLenOffsets;   // length word of each entry's picture blob
    std::vector<std::uint32_t> shapeLenOffsets; // length word of each entry's shape blob
    std::uint32_t dwEndOffset = 0;              // one past the last byte of the package
};

// Lays the package out from base: header, main text, menu text (when not
// empty), entry table, back to back. dwMenuConfOffset is 0 when there is no
// menu text. Checks nothing but that every offset fits in 32 bits
// (std::invalid_argument otherwise), so it also lays out packages the player
// refuses.
PACKAGELAYOUT LayOutPackage(const SKINPACKAGE& pkg, std::uint32_t base = SKIN_PACKAGE_OFFSET);

// The 72 header bytes.
Bytes BuildHeader(const SKINHEADER& header);

// The entry table alone.
Bytes BuildEntryTable(const std::vector<SKINENTRY>& entries);

// The package bytes for a package placed at file offset base. Throws
// std::invalid_argument for a package the player would refuse: an empty main
// text or no entries.
Bytes BuildPackage(const SKINPACKAGE& pkg, std::uint32_t base = SKIN_PACKAGE_OFFSET);

// The package bytes laid out as BuildPackage lays them out, under a header
// written exactly as given, whatever it says.
Bytes BuildPackageWithHeader(const SKINPACKAGE& pkg, const SKINHEADER& header);

// A copy of player padded with zeros to SKIN_PACKAGE_OFFSET and followed by
// package (built for that offset). Throws std::invalid_argument when the
// player is SKIN_PACKAGE_OFFSET bytes or longer: its image would overlap the
// package.
Bytes AppendPackage(const Bytes& player, const Bytes& package);
Bytes AppendPackage(const Bytes& player, const SKINPACKAGE& pkg);

// A package that holds more than it stores: before package byte dwAt stand
// dwLen zero bytes that are not in the bytes, left to the file system as a
// hole when the package is written. Holes are in ascending order of dwAt.
struct HOLE
{
    std::uint32_t dwAt;
    std::uint32_t dwLen;
};

struct SPARSEPACKAGE
{
    Bytes bytes;
    std::vector<HOLE> holes;

    // The package's length as written, holes included.
    std::uint64_t Size() const;
};

// A stretch of stored bytes and where it starts in the written package.
struct STOREDRUN
{
    std::uint64_t ullAt;
    const std::uint8_t* p;
    std::size_t n;
};

// What a writer puts down, in order; everything between is a hole.
std::vector<STOREDRUN> StoredRuns(const SPARSEPACKAGE& sparse);

// The package with nBlobs blobs of dwLen declared bytes each appended to its
// entry table (two to an entry; an odd last one gets an empty shape), their
// contents holes, and the header's entry count raised to match. The table
// must end the package, as LayOutPackage lays it out.
SPARSEPACKAGE AddHugeBlobs(const Bytes& package, std::uint32_t nBlobs, std::uint32_t dwLen);

} // namespace skinkit
