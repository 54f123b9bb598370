// Tests of the little-endian byte writer and PatchU32.
#include "ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

using skinkit::Bytes;
using skinkit::CByteWriter;

TEST(ByteWriter, WritesEveryWidthLittleEndian)
{
    CByteWriter w;
    w.PutU8(0x01);
    w.PutU16(0x0302);
    w.PutU32(0x07060504);
    w.PutI32(-2);
    w.PutText(std::string("a\0b", 3));
    w.PutFill(0xEE, 2);
    const std::uint8_t raw[] = {0x10, 0x11};
    w.PutBytes(raw, sizeof raw);
    w.PutBytes(Bytes{0x12});

    EXPECT_EQ(w.Data(), (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFF, 0xFF,
                               'a', 0x00, 'b', 0xEE, 0xEE, 0x10, 0x11, 0x12}));
    EXPECT_EQ(w.Size(), 19u);
}

TEST(ByteWriter, PatchU32OverwritesInsideTheBufferOnly)
{
    Bytes b(6, 0);
    skinkit::PatchU32(b, 2, 0xA1B2C3D4);
    EXPECT_EQ(b, (Bytes{0x00, 0x00, 0xD4, 0xC3, 0xB2, 0xA1}));

    EXPECT_THROW(skinkit::PatchU32(b, 3, 0), std::out_of_range);
    EXPECT_THROW(skinkit::PatchU32(b, SIZE_MAX, 0), std::out_of_range);
    EXPECT_EQ(b, (Bytes{0x00, 0x00, 0xD4, 0xC3, 0xB2, 0xA1}));

    CByteWriter w;
    w.PutU32(0);
    w.PatchU32(0, 0x04030201);
    EXPECT_EQ(w.Take(), (Bytes{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(w.Size(), 0u);
}
