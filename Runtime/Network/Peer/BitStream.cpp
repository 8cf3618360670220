/*
 * Packs values into a growing byte array bit by bit and reads them back through a separate read
 * position. Typed reads and writes go through the byte and bit functions, and whole-stream copies
 * take a faster path when the position lies on a byte boundary. Writing keeps the array at exactly
 * the bytes that m_BitCount needs, which appending relies on. A refused read does not move the
 * position, and the failed mark stays until the read pointer is reset.
 */
#include "Runtime/Network/Peer/BitStream.h"

BitStream::BitStream(const void* data, size_t byteCount)
{
    m_Data.resize_uninitialized(byteCount);
    if (byteCount != 0)
        std::memcpy(m_Data.data(), data, byteCount);
    m_BitCount = static_cast<uint32_t>(byteCount * 8);
}

void BitStream::Reset()
{
    m_Data.clear();
    m_BitCount = 0;
    ResetReadPointer();
}

// Turns the bytes of a little-endian value big-endian and back, which is why Write and Read share
// it.
void BitStream::Reverse(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count / 2; ++i)
    {
        const uint8_t byte = bytes[i];
        bytes[i] = bytes[count - 1 - i];
        bytes[count - 1 - i] = byte;
    }
}

void BitStream::WriteBit(bool bit)
{
    // A new byte starts at zero, so only set bits need writing and the padding stays zero.
    if (m_BitCount % 8 == 0)
        m_Data.push_back(0);
    if (bit)
        m_Data[m_BitCount / 8] |= static_cast<uint8_t>(0x80u >> (m_BitCount % 8));
    ++m_BitCount;
}

bool BitStream::ReadBit(bool& bit)
{
    if (GetNumberOfUnreadBits() < 1)
    {
        bit = false;
        m_Failed = true;
        return false;
    }
    bit = (m_Data[m_ReadBit / 8] & (0x80u >> (m_ReadBit % 8))) != 0;
    ++m_ReadBit;
    return true;
}

void BitStream::WriteBits(const void* data, uint32_t bitCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t done = 0; done < bitCount; done += 8)
    {
        // For 10 bits the widths are 8 and then 2.
        const uint32_t width = bitCount - done < 8 ? bitCount - done : 8;
        const uint8_t byte = bytes[done / 8];
        // A partial last byte gives its low bits, from the highest of them.
        for (uint32_t bit = width; bit-- > 0;)
            WriteBit(((byte >> bit) & 1u) != 0);
    }
}

bool BitStream::ReadBits(void* out, uint32_t bitCount)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    // Checked once for the whole field, so the ReadBit results in the loop can be ignored.
    if (GetNumberOfUnreadBits() < bitCount)
        return Refuse(out, (bitCount + 7) / 8);
    for (uint32_t done = 0; done < bitCount; done += 8)
    {
        const uint32_t width = bitCount - done < 8 ? bitCount - done : 8;
        uint8_t byte = 0;
        for (uint32_t i = 0; i < width; ++i)
        {
            bool bit = false;
            ReadBit(bit);
            byte = static_cast<uint8_t>((byte << 1) | (bit ? 1u : 0u));
        }
        // The bits end up right-aligned: the 10 bits stored as A5 80 come back as A5 02.
        bytes[done / 8] = byte;
    }
    return true;
}

bool BitStream::ReadBytes(void* out, size_t byteCount)
{
    // Dividing the bits left, rather than multiplying the request, keeps a huge byteCount from
    // overflowing the comparison.
    if (GetNumberOfUnreadBits() / 8 < byteCount)
        return Refuse(out, byteCount);
    return ReadBits(out, static_cast<uint32_t>(byteCount * 8));
}

bool BitStream::Refuse(void* out, size_t byteCount)
{
    if (byteCount != 0)
        std::memset(out, 0, byteCount);
    m_Failed = true;
    return false;
}

void BitStream::WriteString(const core::string& text)
{
    const uint16_t length = static_cast<uint16_t>(text.size() < kMaxStringLength ? text.size() : kMaxStringLength);
    Write(length);
    WriteBytes(text.data(), length);
}

bool BitStream::ReadString(core::string& text)
{
    text.clear();
    uint16_t length = 0;
    if (!Read(length))
        return false;
    // Tested before the resize, so a false count cannot cause an allocation beyond the limit.
    if (length > kMaxStringLength || GetNumberOfUnreadBits() / 8 < length)
    {
        m_Failed = true;
        return false;
    }
    text.resize(length);
    return ReadBytes(text.data(), length);
}

void BitStream::Write(const SystemAddress& address)
{
    Write(static_cast<uint32_t>(~address.ip));
    Write(address.port);
}

bool BitStream::Read(SystemAddress& address)
{
    // Locals keep the caller's address unchanged when either part is missing.
    uint32_t inverted = 0;
    uint16_t port = 0;
    if (!Read(inverted) || !Read(port))
        return false;
    address.ip = ~inverted;
    address.port = port;
    return true;
}

void BitStream::Write(const BitStream& other)
{
    const uint32_t whole = other.m_BitCount / 8;
    // On a byte boundary whole bytes can be copied; otherwise each one has to be shifted into
    // place bit by bit.
    if (m_BitCount % 8 == 0)
    {
        m_Data.resize_uninitialized(m_BitCount / 8 + whole);
        if (whole != 0)
            std::memcpy(m_Data.data() + m_BitCount / 8, other.m_Data.data(), whole);
        m_BitCount += whole * 8;
    }
    else
        WriteBytes(other.m_Data.data(), whole);
    // The rest of an unfinished last byte: for 17 bits, two bytes are done and one bit is left.
    for (uint32_t bit = whole * 8; bit < other.m_BitCount; ++bit)
        WriteBit((other.m_Data[bit / 8] & (0x80u >> (bit % 8))) != 0);
}

bool BitStream::Read(BitStream& other, uint32_t bitCount)
{
    other.Reset();
    if (GetNumberOfUnreadBits() < bitCount)
    {
        m_Failed = true;
        return false;
    }
    uint32_t copied = 0;
    if (m_ReadBit % 8 == 0)
    {
        // Rounded down to whole bytes: of 20 bits, 16 are copied here and 4 by the loop, which
        // takes all 20 when the position is not aligned.
        copied = bitCount / 8 * 8;
        other.m_Data.resize_uninitialized(copied / 8);
        if (copied != 0)
            std::memcpy(other.m_Data.data(), m_Data.data() + m_ReadBit / 8, copied / 8);
        other.m_BitCount = copied;
        m_ReadBit += copied;
    }
    for (uint32_t i = copied; i < bitCount; ++i)
    {
        bool bit = false;
        ReadBit(bit);
        other.WriteBit(bit);
    }
    return true;
}
