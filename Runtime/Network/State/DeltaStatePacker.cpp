/*
 * Runs each value through the same three steps: take its old bytes from the previous state, write
 * or read it on the stream, and append the outcome to the new state. The old bytes are found by a
 * running offset alone, with no tags or names, so the calls must come in the same order and with
 * the same types on both sides and from one pass to the next. A failed read is remembered for the
 * packer's lifetime, and values that carry a change bit then fall back to their previous ones.
 */
#include "Runtime/Network/State/DeltaStatePacker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

DeltaStatePacker::DeltaStatePacker(BitStream& stream, bool reading, const dynamic_array<uint8_t>* previous, dynamic_array<uint8_t>* newState)
    : m_Stream(stream), m_Reading(reading), m_Previous(previous), m_NewState(newState)
{
    // Emptied before anything is read, so the new state must be a different array from the
    // previous one.
    if (m_NewState != nullptr)
        m_NewState->clear();
    // Without a previous state every value counts as new.
    m_Changed = m_Previous == nullptr;
}

// The offset moves on by the full count even when bytes are missing. With 5 previous bytes and the
// offset at 3, an int32 gets two real bytes and two zeros, and the offset becomes 7.
void DeltaStatePacker::TakePrevious(void* out, size_t count)
{
    std::memset(out, 0, count);
    if (m_Previous == nullptr || m_PreviousOffset >= m_Previous->size())
    {
        m_PreviousOffset += count;
        return;
    }
    const size_t available = std::min(count, m_Previous->size() - m_PreviousOffset);
    std::memcpy(out, m_Previous->data() + m_PreviousOffset, available);
    m_PreviousOffset += count;
}

void DeltaStatePacker::Store(const void* bytes, size_t count)
{
    if (m_NewState == nullptr)
        return;
    const size_t at = m_NewState->size();
    m_NewState->resize_uninitialized(at + count);
    std::memcpy(m_NewState->data() + at, bytes, count);
}

// The shared path for values with a change bit; the callers supply the comparison and the stream
// access. With a maximum delta of 0.01 and a previous 1.0, writing 1.004 sends a single 0 bit and
// stores 1.0.
template<class T, class Equal, class Write, class Read>
void DeltaStatePacker::Value(T& value, Equal equal, Write write, Read read)
{
    T previous{};
    TakePrevious(&previous, sizeof(T));
    if (!m_Reading)
    {
        const bool same = m_Previous != nullptr && equal(value, previous);
        if (m_Previous != nullptr)
            m_Stream.WriteBit(!same);
        if (!same)
        {
            write(value);
            m_Changed = true;
        }
        // Stores what the receiver will hold, not the caller's value, so both sides compare the
        // next pass with the same bytes.
        Store(same ? &previous : &value, sizeof(T));
        return;
    }
    // Without a previous state there is no change bit, and the value is always expected.
    bool sent = true;
    if (m_Previous != nullptr && !m_Stream.ReadBit(sent))
        m_ReadOk = false;
    if (!m_ReadOk || !sent)
        value = previous;
    else if (!read(value))
    {
        m_ReadOk = false;
        // Undoes whatever a failed read left behind; without a previous state this is zero.
        value = previous;
    }
    Store(&value, sizeof(T));
}

// Carries no change bit, which would cost as much as the value itself, but still counts towards
// HasChanged.
void DeltaStatePacker::Serialize(bool& value)
{
    uint8_t previousByte = 0;
    TakePrevious(&previousByte, 1);
    const bool previous = previousByte != 0;
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
        {
            m_ReadOk = false;
            value = previous;
        }
    }
    else
    {
        m_Stream.WriteBit(value);
        m_Changed = m_Changed || value != previous;
    }
    const uint8_t stored = value ? 1 : 0;
    Store(&stored, 1);
}

void DeltaStatePacker::Serialize(char& value)
{
    Value(value, [](char a, char b) { return a == b; }, [this](char v) { m_Stream.Write(v); }, [this](char& v) { return m_Stream.Read(v); });
}

void DeltaStatePacker::Serialize(int32_t& value)
{
    Value(value, [](int32_t a, int32_t b) { return a == b; }, [this](int32_t v) { m_Stream.Write(v); },
        [this](int32_t& v) { return m_Stream.Read(v); });
}

void DeltaStatePacker::Serialize(float& value, float maxDelta)
{
    // A NaN on either side fails this comparison, so it counts as changed and is sent.
    Value(value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; }, [this](float v) { m_Stream.Write(v); },
        [this](float& v) { return m_Stream.Read(v); });
}

// Each component has its own change bit, so in delta mode an unmoved vector costs three bits and a
// change in x alone sends only x.
void DeltaStatePacker::Serialize(Vector3f& value, float maxDelta)
{
    for (int i = 0; i < 3; ++i)
        Serialize(value[i], maxDelta);
}

void DeltaStatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    for (int i = 0; i < 4; ++i)
        Serialize(value[i], maxDelta);
}

void DeltaStatePacker::Serialize(NetworkViewID& value)
{
    // Value copies the object's raw bytes, so a change of its size would change the stored layout.
    static_assert(sizeof(NetworkViewID) == 12, "a view ID is stored as its three fields");
    Value(value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; }, [this](const NetworkViewID& v) { v.Write(m_Stream); },
        [this](NetworkViewID& v) { return v.Read(m_Stream); });
}

void DeltaStatePacker::Serialize(uint8_t* bytes, int32_t count)
{
    const size_t size = count > 0 ? size_t(count) : 0;
    int32_t previousLength = 0;
    TakePrevious(&previousLength, sizeof(previousLength));
    dynamic_array<uint8_t> previous(kMemNetwork);
    // Zeros are what a failed read falls back to when the previous block had another length.
    previous.resize_initialized(size, 0);
    // A previous block of another length is never equal; its bytes are
    // skipped all the same.
    const size_t previousSize = previousLength > 0 ? size_t(previousLength) : 0;
    if (previousSize == size)
        TakePrevious(previous.data(), size);
    else
        m_PreviousOffset += previousSize;
    const bool previousMatches = previousSize == size;
    const int32_t length = int32_t(size);
    if (!m_Reading)
    {
        const bool same = m_Previous != nullptr && previousMatches && std::memcmp(previous.data(), bytes, size) == 0;
        if (m_Previous != nullptr)
            m_Stream.WriteBit(!same);
        if (!same)
        {
            m_Stream.WriteBytes(bytes, size);
            m_Changed = true;
        }
    }
    else
    {
        bool sent = true;
        if (m_Previous != nullptr && !m_Stream.ReadBit(sent))
            m_ReadOk = false;
        if (m_ReadOk && sent && !m_Stream.ReadBytes(bytes, size))
            m_ReadOk = false;
        // Also clears out a block that was only partly read.
        if (!m_ReadOk || !sent)
            std::memcpy(bytes, previous.data(), size);
    }
    // Stored for an empty block too, because the next pass takes a length first.
    Store(&length, sizeof(length));
    Store(bytes, size);
}
