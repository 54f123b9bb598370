// Byte-buffer helpers of the skinkit tests: the shared ones of
// support/ByteParts.h, 16-bit and signed words read back, and a hex dump that
// keeps failure messages short.
#pragma once

#include "ByteWriter.h"
#include "support/ByteParts.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace skinkit_test
{

using skinkit::Bytes;

using test_bytes::Cat;
using test_bytes::Fill;
using test_bytes::U32At;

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
