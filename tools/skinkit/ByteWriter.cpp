// Little-endian byte writers.
#include "ByteWriter.h"

#include <stdexcept>

namespace skinkit
{

// Appends integers, byte runs and text to one growing vector, low byte first on any host because
// values are split by shifts. Take hands the buffer over and leaves the writer empty for reuse.
void CByteWriter::PutU8(std::uint8_t v)
{
    data.push_back(v);
}

void CByteWriter::PutU16(std::uint16_t v)
{
    data.push_back(static_cast<std::uint8_t>(v));
    data.push_back(static_cast<std::uint8_t>(v >> 8));
}

void CByteWriter::PutU32(std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<std::uint8_t>(v >> shift));
}

void CByteWriter::PutI32(std::int32_t v)
{
    PutU32(static_cast<std::uint32_t>(v));
}

void CByteWriter::PutBytes(const Bytes& bytes)
{
    data.insert(data.end(), bytes.begin(), bytes.end());
}

void CByteWriter::PutBytes(const void* p, std::size_t n)
{
    const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
    data.insert(data.end(), b, b + n);
}

void CByteWriter::PutText(const std::string& text)
{
    data.insert(data.end(), text.begin(), text.end());
}

void CByteWriter::PutFill(std::uint8_t v, std::size_t n)
{
    data.insert(data.end(), n, v);
}

void CByteWriter::PatchU32(std::size_t pos, std::uint32_t v)
{
    // The qualifier is needed: the plain name would find this member, which takes no buffer.
    skinkit::PatchU32(data, pos, v);
}

Bytes CByteWriter::Take()
{
    Bytes out;
    out.swap(data);
    return out;
}

void PatchU32(Bytes& bytes, std::size_t pos, std::uint32_t v)
{
    // Subtracting after the first test avoids a pos + 4 that could wrap. In a 10-byte buffer pos 6
    // passes and 7 is refused before anything is written.
    if (pos > bytes.size() || bytes.size() - pos < 4)
        throw std::out_of_range("skinkit: PatchU32 at " + std::to_string(pos) +
                                " is outside a buffer of " + std::to_string(bytes.size()) +
                                " bytes");
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace skinkit
