// Hostile variations of the skin tool's inputs: a seed's folder bent by a
// few steps that know what its files are - texts (numbers, values, words
// of the seeds, names the system treats apart, paths that leave the folder,
// lines and elements repeated by the thousand, cuts), PNG images (header
// fields with their checksum made true again, chunk lengths, chunks doubled
// or dropped), GIF images (screen and frame sizes, frames repeated, code
// sizes, cuts), the PNG inside a pet's XML file - and by plain byte flips,
// files dropped, emptied or swapped. Everything follows from the run's
// seed and the input's number.
#pragma once

#include "FileSet.h"
#include "ToolSeeds.h"

#include "Mutator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{

struct FILESETMUTANT
{
    FILESET set;
    std::size_t nSeed;
    std::string strSteps; // what was done, one step a line
};

class CFileSetMutator
{
public:
    // words: what text steps put in besides the seeds' own words.
    CFileSetMutator(std::vector<TOOLSEED> seeds, std::vector<std::string> words);

    std::size_t SeedCount() const { return seeds.size(); }
    const TOOLSEED& Seed(std::size_t i) const { return seeds[i]; }
    // Input index of the run: the first SeedCount() are the seeds unchanged.
    FILESETMUTANT Make(std::uint64_t runSeed, std::uint64_t index) const;

private:
    std::string MutateFile(skinkit::CRandom& rng, FUZZFILE& f) const;
    std::string MutateText(skinkit::CRandom& rng, std::string& s) const;
    std::string MutateSet(skinkit::CRandom& rng, FILESET& set) const;

    std::vector<TOOLSEED> seeds;
    std::vector<std::string> words; // the given ones and those of the seeds' texts
};

// Names that the system treats apart or that lead out of a folder, for
// every target's texts.
const std::vector<std::string>& HostileNames();

} // namespace fuzz
