/*
 * Turns view IDs into text and into bit forms that name themselves by their first bits: 00 short
 * scene, 01 short allocated, 100 long scene, 101 long allocated, 11 wide. Write chooses the form
 * by the size of the values and does not produce the wide one. Read chooses by the leading bits
 * and checks the remaining length before it takes the fields. Field widths and order appear in
 * both methods and must change together.
 */
#include "Runtime/Network/Views/NetworkViewID.h"

#include <cstdio>
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
const uint32_t kShortFormBits = NetworkViewID::kShortFormBits;
// After the first two bits of a long form.
const uint32_t kLongFormRest = 30;
const uint32_t kWideFormRest = 62;

// A field of n bits goes out as its little-endian bytes.
void WriteField(BitStream& stream, uint32_t value, uint32_t bits)
{
    // Shifts fix the byte order whatever the host's own is.
    const uint8_t bytes[4] = { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) };
    stream.WriteBits(bytes, bits);
}

uint32_t ReadField(BitStream& stream, uint32_t bits)
{
    // Zeroed because a narrow field fills only some of the bytes: 10 bits reach just the first
    // two.
    uint8_t bytes[4] = { 0, 0, 0, 0 };
    stream.ReadBits(bytes, bits);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The bits of the form are not all there: the read of them fails, which
// marks the stream failed.
bool Fail(BitStream& stream, NetworkViewID& id, uint32_t neededBits)
{
    // Eight bytes hold the largest request, the 62 bits of the wide form.
    uint8_t scratch[8];
    stream.ReadBits(scratch, neededBits);
    id = NetworkViewID();
    return false;
}
} // namespace

core::string NetworkViewID::ToString() const
{
    char text[128];
    if (isScene != 0)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return core::string(text);
}

void NetworkViewID::Write(BitStream& stream) const
{
    if (isScene != 0)
    {
        // 2 form bits, 4 of prefix and 10 of ID make 16; the long form below makes 3 + 15 + 14 =
        // 32.
        if (id < 1024 && levelPrefix < 16)
        {
            stream.WriteBit(false);
            stream.WriteBit(false);
            WriteField(stream, levelPrefix, 4);
            WriteField(stream, id, 10);
        }
        else if (id < 16384 && levelPrefix < 32768)
        {
            stream.WriteBit(true);
            stream.WriteBit(false);
            stream.WriteBit(false);
            WriteField(stream, levelPrefix, 15);
            WriteField(stream, id, 14);
        }
        // Keeps a scene ID that fits neither form from going out as an allocated one.
        return;
    }
    // 2 + 14 = 16 bits here, 3 + 29 = 32 in the branch below.
    if (id < 16384)
    {
        stream.WriteBit(false);
        stream.WriteBit(true);
        WriteField(stream, id, 14);
    }
    else if (id < (1u << 29))
    {
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(true);
        WriteField(stream, id, 29);
    }
}

bool NetworkViewID::Read(BitStream& stream)
{
    if (stream.GetNumberOfUnreadBits() < kShortFormBits)
        return Fail(stream, *this, kShortFormBits);
    bool wide = false;
    bool second = false;
    stream.ReadBit(wide);
    stream.ReadBit(second);
    if (!wide)
    {
        if (second)
        {
            *this = Allocated(ReadField(stream, 14));
            return true;
        }
        // Read in its own statement because the prefix comes first in the stream, and C++ does not
        // fix the order in which call arguments are evaluated.
        const uint32_t prefix = ReadField(stream, 4);
        *this = Scene(ReadField(stream, 10), prefix);
        return true;
    }
    if (second)
    {
        if (stream.GetNumberOfUnreadBits() < kWideFormRest)
            return Fail(stream, *this, kWideFormRest);
        // The content is dropped but still consumed, so the next read starts right after the ID.
        uint8_t unused[8];
        stream.ReadBits(unused, kWideFormRest);
        *this = NetworkViewID();
        return true;
    }
    // Covers the third form bit and the 29 bits of fields after it, whichever kind follows.
    if (stream.GetNumberOfUnreadBits() < kLongFormRest)
        return Fail(stream, *this, kLongFormRest);
    bool allocated = false;
    stream.ReadBit(allocated);
    if (allocated)
    {
        *this = Allocated(ReadField(stream, 29));
        return true;
    }
    const uint32_t prefix = ReadField(stream, 15);
    *this = Scene(ReadField(stream, 14), prefix);
    return true;
}
