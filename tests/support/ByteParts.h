// Byte buffers put together from parts, and little-endian words read back,
// for every test that builds or checks raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_bytes
{

using Bytes = std::vector<std::uint8_t>;

inline Bytes Fill(std::size_t n, std::uint8_t v)
{
    return Bytes(n, v);
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    std::size_t total = 0;
    for (const Bytes& p : parts)
        total += p.size();
    Bytes out;
    out.reserve(total);
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::uint32_t U32At(const Bytes& b, std::size_t pos)
{
    return std::uint32_t(b.at(pos)) | std::uint32_t(b.at(pos + 1)) << 8 |
           std::uint32_t(b.at(pos + 2)) << 16 | std::uint32_t(b.at(pos + 3)) << 24;
}

} // namespace test_bytes
