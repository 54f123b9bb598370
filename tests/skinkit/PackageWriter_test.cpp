// Tests of the package writer: packages read back by a reference reader that
// follows the package format (absolute offsets, header at the package
// offset), padding and refusals of AppendPackage, and hand-crafted headers.
#include "PackageWriter.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>

using namespace skinkit;
using namespace skinkit_test;

namespace
{

struct READPACKAGE
{
    SKINHEADER header;
    std::string mainText;
    std::string menuText;
    std::vector<SKINENTRY> entries;
};

// Reads a package as the player does: header at headerAt, then each block at
// the absolute offset the header gives. Nothing when a check fails or a read
// runs past the end of the file.
std::optional<READPACKAGE> ReadPackage(const Bytes& file, std::uint32_t headerAt)
{
    auto fits = [&](std::uint64_t at, std::uint64_t len) { return at + len <= file.size(); };
    if (!fits(headerAt, SKIN_HEADER_SIZE))
        return std::nullopt;
    READPACKAGE p;
    SKINHEADER& h = p.header;
    h.dwMainConfOffset = U32At(file, headerAt);
    h.dwMainConfLen = U32At(file, headerAt + 4);
    h.dwMenuConfOffset = U32At(file, headerAt + 8);
    h.dwMenuConfLen = U32At(file, headerAt + 12);
    h.dwEntryTableOffset = U32At(file, headerAt + 16);
    h.dwEntryNum = U32At(file, headerAt + 20);
    std::copy(file.begin() + headerAt + 24, file.begin() + headerAt + 72, h.abReserved.begin());
    if (h.dwMainConfOffset == 0 || h.dwMainConfLen == 0 || h.dwEntryNum == 0 ||
        h.dwEntryTableOffset == 0)
        return std::nullopt;

    if (!fits(h.dwMainConfOffset, h.dwMainConfLen))
        return std::nullopt;
    p.mainText.assign(file.begin() + h.dwMainConfOffset,
                      file.begin() + h.dwMainConfOffset + h.dwMainConfLen);
    if (h.dwMenuConfLen != 0)
    {
        if (!fits(h.dwMenuConfOffset, h.dwMenuConfLen))
            return std::nullopt;
        p.menuText.assign(file.begin() + h.dwMenuConfOffset,
                          file.begin() + h.dwMenuConfOffset + h.dwMenuConfLen);
    }

    std::uint64_t at = h.dwEntryTableOffset;
    auto blob = [&](Bytes& out)
    {
        if (!fits(at, 4))
            return false;
        std::uint32_t len = U32At(file, at);
        at += 4;
        if (!fits(at, len))
            return false;
        out.assign(file.begin() + at, file.begin() + at + len);
        at += len;
        return true;
    };
    for (std::uint32_t k = 0; k < h.dwEntryNum; ++k)
    {
        SKINENTRY e;
        if (!blob(e.picture) || !blob(e.shape))
            return std::nullopt;
        p.entries.push_back(e);
    }
    return p;
}

SKINPACKAGE SamplePackage(bool withMenu)
{
    SKINPACKAGE pkg;
    // A zero byte inside a text block is kept like any other.
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\n";
    pkg.strMainConf += '\0';
    pkg.strMainConf += "PicNum=\"0\"\n";
    if (withMenu)
        pkg.strMenuConf = "menu text\n";
    pkg.entries.push_back({Bytes{1, 2, 3}, Bytes{4, 5}});
    pkg.entries.push_back({Bytes{}, Bytes{6}});
    pkg.entries.push_back({Bytes(300, 7), Bytes{}});
    return pkg;
}

struct LayoutCase
{
    const char* name;
    std::uint32_t base;
    bool withMenu;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c)
{
    return os << c.name;
}

class PackageLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(PackageLayout, PlacesBlocksBackToBackAtAbsoluteOffsets)
{
    const LayoutCase& c = GetParam();
    SKINPACKAGE pkg = SamplePackage(c.withMenu);
    Bytes package = BuildPackage(pkg, c.base);
    PACKAGELAYOUT layout = LayOutPackage(pkg, c.base);

    // Whatever lies before the package must not be mistaken for it.
    Bytes file = Cat({Fill(c.base, 0xCC), package});
    std::optional<READPACKAGE> read = ReadPackage(file, c.base);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->mainText, pkg.strMainConf);
    EXPECT_EQ(read->menuText, pkg.strMenuConf);
    ASSERT_EQ(read->entries.size(), pkg.entries.size());
    for (std::size_t k = 0; k < pkg.entries.size(); ++k)
    {
        EXPECT_EQ(read->entries[k].picture, pkg.entries[k].picture) << k;
        EXPECT_EQ(read->entries[k].shape, pkg.entries[k].shape) << k;
    }

    const SKINHEADER& h = read->header;
    const std::uint32_t mainLen = 46;
    const std::uint32_t menuLen = c.withMenu ? 10 : 0;
    ASSERT_EQ(pkg.strMainConf.size(), mainLen);
    EXPECT_EQ(h.dwMainConfOffset, c.base + 72);
    EXPECT_EQ(h.dwMainConfLen, mainLen);
    EXPECT_EQ(h.dwMenuConfOffset, c.withMenu ? c.base + 72 + mainLen : 0u);
    EXPECT_EQ(h.dwMenuConfLen, menuLen);
    EXPECT_EQ(h.dwEntryTableOffset, c.base + 72 + mainLen + menuLen);
    EXPECT_EQ(h.dwEntryNum, 3u);
    EXPECT_EQ(h.abReserved, (std::array<std::uint8_t, 48>{}));
    EXPECT_EQ(package.size(),
              72u + mainLen + menuLen + (4 + 3 + 4 + 2) + (4 + 0 + 4 + 1) + (4 + 300 + 4));

    // The layout names the words a hostile test would patch.
    EXPECT_EQ(Hex(BuildHeader(layout.header)), Hex(Bytes(package.begin(), package.begin() + 72)));
    EXPECT_EQ(layout.dwEndOffset, c.base + package.size());
    ASSERT_EQ(layout.picLenOffsets.size(), 3u);
    ASSERT_EQ(layout.shapeLenOffsets.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(U32At(file, layout.picLenOffsets[k]), pkg.entries[k].picture.size()) << k;
        EXPECT_EQ(U32At(file, layout.shapeLenOffsets[k]), pkg.entries[k].shape.size()) << k;
    }
    EXPECT_EQ(layout.picLenOffsets[0], h.dwEntryTableOffset);
}

INSTANTIATE_TEST_SUITE_P(Bases, PackageLayout,
                         ::testing::Values(LayoutCase{"AtPackageOffset", SKIN_PACKAGE_OFFSET, true},
                                           LayoutCase{"WithoutMenu", SKIN_PACKAGE_OFFSET, false},
                                           LayoutCase{"LowBase", 0x40, true}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info)
                         { return std::string(info.param.name); });

class AppendToPlayer : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(AppendToPlayer, PadsWithZerosUpToThePackageOffset)
{
    std::size_t playerSize = GetParam();
    Bytes player(playerSize);
    for (std::size_t i = 0; i < playerSize; ++i)
        player[i] = static_cast<std::uint8_t>(i % 251 + 1);
    SKINPACKAGE pkg = SamplePackage(true);

    Bytes file = AppendPackage(player, pkg);

    Bytes package = BuildPackage(pkg, SKIN_PACKAGE_OFFSET);
    ASSERT_EQ(file.size(), SKIN_PACKAGE_OFFSET + package.size());
    EXPECT_TRUE(std::equal(player.begin(), player.end(), file.begin()));
    EXPECT_TRUE(std::all_of(file.begin() + playerSize, file.begin() + SKIN_PACKAGE_OFFSET,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(package.begin(), package.end(), file.begin() + SKIN_PACKAGE_OFFSET));
    std::optional<READPACKAGE> read = ReadPackage(file, SKIN_PACKAGE_OFFSET);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->entries.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(PlayerSizes, AppendToPlayer,
                         ::testing::Values(0, 1, 1000, SKIN_PACKAGE_OFFSET - 1));

TEST(AppendPackage, RefusesAPlayerThatReachesThePackageOffset)
{
    for (std::size_t size :
         {std::size_t(SKIN_PACKAGE_OFFSET), std::size_t(SKIN_PACKAGE_OFFSET) + 1})
    {
        Bytes player(size, 0x90);
        EXPECT_THROW(AppendPackage(player, SamplePackage(false)), std::invalid_argument) << size;
        EXPECT_THROW(AppendPackage(player, Bytes{1}), std::invalid_argument) << size;
    }
}

TEST(BuildPackage, RefusesWhatThePlayerWouldRefuse)
{
    SKINPACKAGE noText = SamplePackage(true);
    noText.strMainConf.clear();
    SKINPACKAGE noEntries = SamplePackage(true);
    noEntries.entries.clear();
    EXPECT_THROW(BuildPackage(noText), std::invalid_argument);
    EXPECT_THROW(BuildPackage(noEntries), std::invalid_argument);

    // Laid out anyway, they give the zero fields a hostile test wants.
    EXPECT_EQ(LayOutPackage(noText).header.dwMainConfLen, 0u);
    EXPECT_EQ(LayOutPackage(noEntries).header.dwEntryNum, 0u);
    // An offset past 32 bits cannot be written.
    EXPECT_THROW(LayOutPackage(SamplePackage(true), 0xFFFFFF00), std::invalid_argument);
}

// Any header goes out exactly as given, in front of the usual body.
TEST(BuildPackageWithHeader, WritesEditedHeadersVerbatim)
{
    const std::function<void(SKINHEADER&)> edits[] = {
        [](SKINHEADER& h) { h.dwMainConfOffset = 0; },
        [](SKINHEADER& h) { h.dwMainConfLen = 0xFFFFFFFF; },
        [](SKINHEADER& h) { h.dwMainConfOffset = 72; }, // inside the executable image
        [](SKINHEADER& h) { h.dwMenuConfLen = 0xFFFFFFFF, h.dwMenuConfOffset = 0xFFFFFFF0; },
        [](SKINHEADER& h) { h.dwEntryTableOffset = 0, h.dwEntryNum = 0; },
        [](SKINHEADER& h) { h.abReserved.fill(0xAB); },
    };
    SKINPACKAGE pkg = SamplePackage(true);
    Bytes normal = BuildPackage(pkg);
    for (std::size_t i = 0; i < std::size(edits); ++i)
    {
        SKINHEADER h = LayOutPackage(pkg).header;
        edits[i](h);
        Bytes bent = BuildPackageWithHeader(pkg, h);

        ASSERT_EQ(bent.size(), normal.size()) << i;
        EXPECT_EQ(U32At(bent, 0), h.dwMainConfOffset) << i;
        EXPECT_EQ(U32At(bent, 4), h.dwMainConfLen) << i;
        EXPECT_EQ(U32At(bent, 8), h.dwMenuConfOffset) << i;
        EXPECT_EQ(U32At(bent, 12), h.dwMenuConfLen) << i;
        EXPECT_EQ(U32At(bent, 16), h.dwEntryTableOffset) << i;
        EXPECT_EQ(U32At(bent, 20), h.dwEntryNum) << i;
        EXPECT_TRUE(std::equal(h.abReserved.begin(), h.abReserved.end(), bent.begin() + 24)) << i;
        EXPECT_TRUE(std::equal(normal.begin() + 72, normal.end(), bent.begin() + 72)) << i;
    }
}

// A blob length that runs past the end of the file, made by patching the word
// the layout names.
TEST(BuildPackageWithHeader, LengthWordsCanBePatchedPastTheEnd)
{
    SKINPACKAGE pkg = SamplePackage(false);
    Bytes file = AppendPackage(Bytes(16, 0x90), pkg);
    PACKAGELAYOUT layout = LayOutPackage(pkg);
    ASSERT_TRUE(ReadPackage(file, SKIN_PACKAGE_OFFSET).has_value());

    std::uint32_t toEnd = layout.dwEndOffset - (layout.shapeLenOffsets.back() + 4);
    PatchU32(file, layout.shapeLenOffsets.back(), toEnd + 1);
    EXPECT_FALSE(ReadPackage(file, SKIN_PACKAGE_OFFSET).has_value());
    PatchU32(file, layout.shapeLenOffsets.back(), toEnd);
    EXPECT_TRUE(ReadPackage(file, SKIN_PACKAGE_OFFSET).has_value());
}

} // namespace
