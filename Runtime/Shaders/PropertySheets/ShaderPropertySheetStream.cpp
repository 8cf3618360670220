// ShaderPropertySheet's hashes and its command-stream form.
#include <cstring>
#include <xxhash.h>
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
const uint32_t kSheetHashSeed = 0x8F37154Bu;
// One start per type plus a final entry that equals the property count, so with five types the
// table takes 6 * 4 = 24 bytes.
const size_t kStartsBytes = sizeof(int32_t) * (ShaderPropertySheet::kTypeCount + 1);
const size_t kHashBytes = 2 * sizeof(uint32_t);
}

// The hashes are chained through their seeds: names seed the descriptors' hash, and that layout
// hash seeds the value hash. A changed value therefore moves only the value hash, while a changed
// name or descriptor feeds into both.
void ShaderPropertySheet::ComputeHash()
{
    const size_t count = static_cast<size_t>(GetPropertyCount());
    if (count == 0)
    {
        m_ValueHash = 0;
        m_LayoutHash = 0;
        return;
    }
    const uint32_t namesHash = XXH32(m_Names.data(), count * sizeof(int32_t), kSheetHashSeed);
    m_LayoutHash = XXH32(m_Descriptors.data(), count * sizeof(uint32_t), namesHash);
    m_ValueHash = XXH32(m_Data.data(), m_Data.size(), m_LayoutHash);
}

// Each property costs 8 bytes outside its value, 4 for the name id and 4 for the descriptor.
size_t ShaderPropertySheet::GetSerializedSize() const
{
    return kStartsBytes + 8 * static_cast<size_t>(GetPropertyCount()) + m_Data.size() + kHashBytes;
}

// The order is starts, names, descriptors, values, value hash, layout hash, and DeserializeFrom
// relies on it. The destination must hold GetSerializedSize() bytes. The hashes are copied as last
// stored, so ComputeHash has to run first if they are to match the values.
void ShaderPropertySheet::SerializeTo(void* destination) const
{
    const size_t count = static_cast<size_t>(GetPropertyCount());
    uint8_t* out = static_cast<uint8_t*>(destination);
    memcpy(out, m_TypeStarts, kStartsBytes);
    out += kStartsBytes;
    if (count != 0)
    {
        memcpy(out, m_Names.data(), count * sizeof(int32_t));
        out += count * sizeof(int32_t);
        memcpy(out, m_Descriptors.data(), count * sizeof(uint32_t));
        out += count * sizeof(uint32_t);
    }
    if (!m_Data.empty())
    {
        memcpy(out, m_Data.data(), m_Data.size());
        out += m_Data.size();
    }
    memcpy(out, &m_ValueHash, sizeof(uint32_t));
    memcpy(out + sizeof(uint32_t), &m_LayoutHash, sizeof(uint32_t));
}

bool ShaderPropertySheet::DeserializeFrom(void* source, size_t byteSize)
{
    // Clearing comes before the checks, so a refused block leaves an empty sheet. The alignment is
    // tested because names and descriptors are later read in place as 32-bit words.
    Clear(false);
    uint8_t* in = static_cast<uint8_t*>(source);
    if ((reinterpret_cast<uintptr_t>(in) & 3) != 0 || byteSize < kStartsBytes + kHashBytes)
        return false;
    int32_t starts[kTypeCount + 1];
    memcpy(starts, in, kStartsBytes);
    if (starts[0] != 0)
        return false;
    for (int32_t t = 0; t < kTypeCount; ++t)
    {
        if (starts[t + 1] < starts[t])
            return false;
    }
    const size_t count = static_cast<size_t>(starts[kTypeCount]);
    // Dividing the room that is left, instead of multiplying the count, keeps a huge count from
    // wrapping around.
    if (count > (byteSize - kStartsBytes - kHashBytes) / 8)
        return false;
    const size_t dataSize = byteSize - kStartsBytes - kHashBytes - 8 * count;
    int32_t* names = reinterpret_cast<int32_t*>(in + kStartsBytes);
    uint32_t* descriptors = reinterpret_cast<uint32_t*>(in + kStartsBytes + 4 * count);
    // Every value must lie inside the block's data.
    for (int32_t t = 0; t < kTypeCount; ++t)
    {
        for (int32_t i = starts[t]; i < starts[t + 1]; ++i)
        {
            const uint32_t descriptor = descriptors[i];
            const size_t end = GetDescriptorOffset(descriptor)
                + static_cast<size_t>(GetDescriptorArraySize(descriptor)) * GetElementSize(static_cast<PropertyType>(t));
            if (end > dataSize)
                return false;
        }
    }
    uint8_t* data = in + kStartsBytes + 8 * count;
    memcpy(m_TypeStarts, starts, kStartsBytes);
    // The arrays now point into the block, so it must outlive this sheet's use of them.
    m_Names.assign_external(names, names + count);
    m_Descriptors.assign_external(descriptors, descriptors + count);
    m_Data.assign_external(data, data + dataSize);
    memcpy(&m_ValueHash, data + dataSize, sizeof(uint32_t));
    memcpy(&m_LayoutHash, data + dataSize + sizeof(uint32_t), sizeof(uint32_t));
    return true;
}
