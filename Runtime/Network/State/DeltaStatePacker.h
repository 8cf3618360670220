#pragma once
// Packs or unpacks one view's state. Without a previous state every value
// goes out whole. With one (delta mode, possibly empty) each value carries a
// change bit and only changed values follow; a float within its maximum
// delta counts as unchanged and keeps the previous value, so drift is
// measured against what was last sent. The values as sent are recorded, in
// host byte order, as the state the next pack or unpack compares with:
// bool and char 1 byte, int32 and float 4, a view ID 12, a byte block its
// int32 length and then its bytes. The previous state reads as zero past
// its end.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Views/NetworkViewID.h"

class DeltaStatePacker
{
public:
    // A previous state of null means no delta mode; the new state, when
    // given, receives the values as stored state (emptied first).
    DeltaStatePacker(BitStream& stream, bool reading, const dynamic_array<uint8_t>* previous, dynamic_array<uint8_t>* newState);

    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(NetworkViewID& value);
    // A block of the given length, the same on both sides.
    void Serialize(uint8_t* bytes, int32_t count);

    bool IsReading() const { return m_Reading; }
    // Writing: a value differed from the previous state (always without one).
    bool HasChanged() const { return m_Changed; }
    // Reading: every value's bits were there.
    bool ReadOk() const { return m_ReadOk; }

private:
    // The next previous bytes (zeros past the end) into out.
    void TakePrevious(void* out, size_t count);
    void Store(const void* bytes, size_t count);
    // One value of the given stored size: compare, write or read, store.
    template<class T, class Equal, class Write, class Read>
    void Value(T& value, Equal equal, Write write, Read read);

    BitStream& m_Stream;
    bool m_Reading;
    const dynamic_array<uint8_t>* m_Previous;
    size_t m_PreviousOffset = 0;
    dynamic_array<uint8_t>* m_NewState;
    bool m_Changed = false;
    bool m_ReadOk = true;
};
