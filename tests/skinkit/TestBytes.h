// Byte-buffer helpers shared by the skinkit tests: building buffers by
// concatenation, reading little-endian words back, and a hex dump that keeps
// failure messages short.
#pragma once

#include "ByteWriter.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace skinkit_test
{

using skinkit::Bytes;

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

inline std::uint16_t U16At(const Bytes& b, std::size_t pos)
{
    return static_cast<std::uint16_t>(b.at(pos) | b.at(pos + 1) << 8);
}

inline std::int32_t I32At(const Bytes& b, std::size_t pos)
{
    return static_cast<std::int32_t>(U32At(b, pos));
}

// At most 64 bytes, then the total length.
inline std::string Hex(const Bytes& b)
{
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < b.size() && i < 64; ++i)
    {
        std::snprintf(buf, sizeof buf, "%02X ", unsigned(b[i]));
        s += buf;
    }
    if (b.size() > 64)
        s += "... ";
    return s + "(" + std::to_string(b.size()) + " bytes)";
}

} // namespace skinkit_test
