// Hostile variations of skin packages, for the fuzz driver. Each input is a
// seed package bent by a few steps that know the package layout - header
// fields, entry lengths, bitmap header fields, run-length runs, shape counts
// and rectangles, configuration keys, values, quotes and line ends, lines
// and entries multiplied by the thousand, entries of gigabytes written
// sparse - and by plain byte flips, inserts and cuts. Everything follows from the run's seed
// and the input's number, so any input can be made again on its own.
#pragma once

#include "ByteWriter.h"
#include "PackageWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skinkit
{

// splitmix64: small, fast and the same on every platform and compiler.
class CRandom
{
public:
    explicit CRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    // Uniform in [0, n); 0 when n is 0.
    std::uint32_t Below(std::uint32_t n);
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }

private:
    std::uint64_t state;
};

// The parts of a package laid out for file offset base, found by following
// its header. False when the header or any text or entry lies outside the
// bytes; pkg and header then hold what was found before.
bool ParsePackage(const Bytes& package, SKINPACKAGE& pkg, SKINHEADER& header,
                  std::uint32_t base = SKIN_PACKAGE_OFFSET);

// What a step works on. The first group edits the package's parts and lays
// the package out again, so every offset and length stays true; the second
// works on the laid-out bytes and leaves the rest as it is.
enum MUTATIONSTEP
{
    STEP_MAIN_TEXT,      // numbers, entry fields, quotes, line ends, lines, keys, bytes
    STEP_MENU_TEXT,      // the same on the menu text
    STEP_PICTURE_HEADER, // bfSize, bfOffBits, biSize, width, height, bit count, compression...
    STEP_PICTURE_RUNS,   // run counts, extended counts, unit bytes, cut streams
    STEP_SHAPE,          // rectangle total, frame counts, rectangles, cut shapes
    STEP_ENTRIES,        // entries doubled, dropped, swapped, emptied, taken from other seeds
    STEP_HEADER_FIELD,   // a package header field set to a telling value
    STEP_LENGTH_WORD,    // a blob's length word set to a telling value
    STEP_BYTE_FLIP,      // a few bits flipped anywhere
    STEP_BYTE_INSERT,    // bytes inserted anywhere
    STEP_BYTE_CUT,       // a span cut out, or the tail
    STEP_HUGE_BLOBS,     // entries of the largest length a block may have, many, as holes
    STEP_COUNT
};

struct MUTANT
{
    Bytes package;        // laid out for SKIN_PACKAGE_OFFSET
    std::size_t nSeed;    // the seed it was made from
    std::string strSteps; // what was done, one step a line
    std::vector<HOLE> holes = {}; // zeros the package holds but does not store
};

class CPackageMutator
{
public:
    // Packages laid out for SKIN_PACKAGE_OFFSET; at least one. A seed that
    // does not parse is bent by the byte steps only.
    explicit CPackageMutator(std::vector<Bytes> seeds);

    std::size_t SeedCount() const { return seeds.size(); }
    const Bytes& Seed(std::size_t i) const { return seeds[i].bytes; }

    // Input number index of the run with runSeed: the first SeedCount()
    // inputs are the seeds unchanged, every later one a mutant.
    MUTANT Make(std::uint64_t runSeed, std::uint64_t index) const;
    // One mutant of seed nSeed made by exactly these steps, in this order
    // (part steps before byte steps), with choices drawn from rng.
    MUTANT MakeWith(CRandom& rng, std::size_t nSeed, const std::vector<MUTATIONSTEP>& steps) const;

private:
    struct SEED
    {
        Bytes bytes;
        bool bParsed = false;
        SKINPACKAGE pkg;
        SKINHEADER header;
    };
    // The entries of every seed but nSeed, for steps that swap parts in.
    std::vector<SKINENTRY> OtherEntries(std::size_t nSeed) const;

    std::vector<SEED> seeds;
};

} // namespace skinkit
