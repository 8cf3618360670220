#pragma once
// The bit stream every peer message is built and read with. Bits fill each
// byte from its most significant bit. A field of n bits is written from its
// memory bytes, least significant byte first, each whole byte from its top
// bit and a last partial byte from its low bits (right-aligned); typed
// values go out big-endian. Reads past the end fail, yield zero and mark the
// stream failed, so a short or hostile packet never reads outside its bytes.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Network/Peer/SystemAddress.h"

class BitStream
{
public:
    // The longest text a string write takes or a read accepts, in bytes.
    static constexpr uint32_t kMaxStringLength = 4096;

    BitStream() = default;
    // A copy of the bytes, to be read.
    BitStream(const void* data, size_t byteCount);

    void Reset();
    void ResetReadPointer() { m_ReadBit = 0; m_Failed = false; }

    void WriteBits(const void* data, uint32_t bitCount);
    // False (the bits zeroed, the stream failed) when fewer bits are left.
    bool ReadBits(void* out, uint32_t bitCount);
    void WriteBit(bool bit);
    bool ReadBit(bool& bit);
    void WriteBytes(const void* data, size_t byteCount) { WriteBits(data, static_cast<uint32_t>(byteCount * 8)); }
    bool ReadBytes(void* out, size_t byteCount);

    template<class T>
    void Write(T value)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        Reverse(bytes, sizeof(T));
        WriteBytes(bytes, sizeof(T));
    }
    void Write(bool value) { WriteBit(value); }
    template<class T>
    bool Read(T& value)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        uint8_t bytes[sizeof(T)];
        const bool read = ReadBytes(bytes, sizeof(T));
        Reverse(bytes, sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return read;
    }
    bool Read(bool& value) { return ReadBit(value); }

    // A uint16 byte count, then the UTF-8 bytes; a longer text is cut to
    // the limit.
    void WriteString(const core::string& text);
    // False (the text emptied) for a count over the limit or more bytes
    // than are left.
    bool ReadString(core::string& text);

    // Every bit of the other stream, in its order.
    void Write(const BitStream& other);
    // The next bits into the other stream (emptied first); false, with the
    // other stream empty, when fewer are left.
    bool Read(BitStream& other, uint32_t bitCount);

    // The IPv4 address inverted, then the port.
    void Write(const SystemAddress& address);
    bool Read(SystemAddress& address);

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetNumberOfBitsUsed() const { return m_BitCount; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitCount + 7) / 8; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitCount - m_ReadBit; }
    uint32_t GetReadOffset() const { return m_ReadBit; }
    bool Failed() const { return m_Failed; }

private:
    static void Reverse(uint8_t* bytes, size_t count);
    bool Refuse(void* out, size_t byteCount);

    dynamic_array<uint8_t> m_Data{ kMemNetwork };
    uint32_t m_BitCount = 0;
    uint32_t m_ReadBit = 0;
    bool m_Failed = false;
};
