// Growable byte buffer with little-endian writers. Every layout skinkit
// produces (package, bitmap file image, run-length stream, shape data) is
// written through it, and PatchU32 lets a test bend a finished image into a
// hostile one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skinkit
{

using Bytes = std::vector<std::uint8_t>;

class CByteWriter
{
public:
    void PutU8(std::uint8_t v);
    void PutU16(std::uint16_t v);
    void PutU32(std::uint32_t v);
    void PutI32(std::int32_t v);
    void PutBytes(const Bytes& bytes);
    void PutBytes(const void* p, std::size_t n);
    void PutText(const std::string& text);
    void PutFill(std::uint8_t v, std::size_t n);

    // Overwrites 4 bytes already written; throws std::out_of_range past the end.
    void PatchU32(std::size_t pos, std::uint32_t v);

    std::size_t Size() const { return data.size(); }
    const Bytes& Data() const { return data; }
    Bytes Take();

private:
    Bytes data;
};

// Overwrites bytes[pos..pos+3] with v, little-endian; throws std::out_of_range
// when the word does not lie inside the buffer.
void PatchU32(Bytes& bytes, std::size_t pos, std::uint32_t v);

} // namespace skinkit
