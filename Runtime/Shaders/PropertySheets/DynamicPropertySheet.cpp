/*
 * Lets vectors be set on a property sheet without keeping its arrays sorted at each call.
 * SetVector overwrites a known value in place, or adds the bytes to m_Data at once and parks the
 * name and descriptor in m_Pending. MergePending later opens gaps in the arrays, which are grouped
 * by type, and moves the parked entries in. Descriptors hold offsets into m_Data, so the values
 * themselves never move during a merge.
 */
#include "Runtime/Shaders/PropertySheets/DynamicPropertySheet.h"
#include <cstring>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

DynamicPropertySheet::DynamicPropertySheet(MemoryLabel label)
    : ShaderPropertySheet(label), m_Pending(label)
{
}

void DynamicPropertySheet::SetVector(int32_t nameID, const Vector4f& value, uint32_t flags)
{
    uint32_t* descriptor = nullptr;
    // With kAppendFlag neither the sheet nor the pending list is searched, so the caller must know
    // the name is new or accept a second entry.
    if ((flags & kAppendFlag) == 0)
    {
        const int32_t index = FindProperty(nameID, kVector);
        if (index >= 0)
            descriptor = &m_Descriptors[static_cast<size_t>(index)];
        for (size_t i = 0; descriptor == nullptr && i < m_Pending.size(); ++i)
        {
            if (m_Pending[i].type == kVector && m_Pending[i].nameID == nameID)
                descriptor = &m_Pending[i].descriptor;
        }
    }
    if (descriptor != nullptr)
    {
        // The mark is only ever added: a later call without kColorFlag leaves the property a
        // colour.
        if ((flags & kColorFlag) != 0)
            *descriptor |= kColorBit;
    }
    else
    {
        const size_t offset = m_Data.size();
        if (offset + sizeof(Vector4f) > static_cast<size_t>(kMaxDataBytes))
            return;
        m_Data.resize_initialized(offset + sizeof(Vector4f), 0);
        // A size that did not change as asked means the growth failed, and no entry may then point
        // at the bytes.
        if (m_Data.size() != offset + sizeof(Vector4f))
            return;
        const uint32_t colorBit = (flags & kColorFlag) != 0 ? static_cast<uint32_t>(kColorBit) : 0u;
        m_Pending.push_back(PendingProperty{ kVector, nameID, colorBit | static_cast<uint32_t>(offset) | (1u << kArraySizeShift) });
        descriptor = &m_Pending.back().descriptor;
    }
    Vector4f stored = value;
    // Goes by the descriptor, not by the flags of this call, so a property once marked as a colour
    // is still converted. The fourth component is left as given.
    if ((*descriptor & kColorBit) != 0 && GetActiveColorSpace() == kLinearColorSpace)
    {
        for (int i = 0; i < 3; ++i)
            stored[i] = GammaToLinearSpace(stored[i]);
    }
    memcpy(m_Data.data() + GetDescriptorOffset(*descriptor), &stored, sizeof(stored));
}

// Returns false before any entry is moved or the pending list is emptied, so the call can be
// repeated.
bool DynamicPropertySheet::MergePending()
{
    if (m_Pending.empty())
        return true;
    int32_t pendingCounts[kTypeCount] = {};
    for (const PendingProperty& pending : m_Pending)
    {
        // The type is used as an array index below, so it is checked first.
        if (pending.type < kFloat || pending.type > kMatrix)
            return false;
        ++pendingCounts[pending.type];
    }
    const int32_t oldCount = GetPropertyCount();
    const size_t newCount = static_cast<size_t>(oldCount) + m_Pending.size();
    if (!m_Names.reserve(newCount) || !m_Descriptors.reserve(newCount))
        return false;
    m_Names.resize_uninitialized(newCount);
    m_Descriptors.resize_uninitialized(newCount);

    // New starts, and where each pending type's entries go: right after the
    // type's current entries.
    int32_t newStarts[kTypeCount];
    int32_t insertAt[kTypeCount] = {};
    int32_t position = 0;
    for (int32_t t = 0; t < kTypeCount; ++t)
    {
        // If the first two types hold 2 and 1 entries and each has 1 pending, the new starts are 0
        // and 3 and the insert positions 2 and 4.
        newStarts[t] = position;
        position += m_TypeStarts[t + 1] - m_TypeStarts[t];
        insertAt[t] = position;
        position += pendingCounts[t];
    }
    // Types only move up: move from the last type down, each from its end.
    for (int32_t t = kTypeCount - 1; t >= 1; --t)
    {
        const int32_t entries = m_TypeStarts[t + 1] - m_TypeStarts[t];
        if (entries == 0 || newStarts[t] == m_TypeStarts[t])
            continue;
        // Source and target can overlap, as when three entries move up by one, so memcpy would not
        // do.
        memmove(m_Names.data() + newStarts[t], m_Names.data() + m_TypeStarts[t], static_cast<size_t>(entries) * sizeof(int32_t));
        memmove(m_Descriptors.data() + newStarts[t], m_Descriptors.data() + m_TypeStarts[t], static_cast<size_t>(entries) * sizeof(uint32_t));
    }
    // The moves above still needed the old starts, so they are replaced only now.
    for (int32_t t = 0; t < kTypeCount; ++t)
        m_TypeStarts[t] = newStarts[t];
    m_TypeStarts[kTypeCount] = static_cast<int32_t>(newCount);
    for (const PendingProperty& pending : m_Pending)
    {
        // Advancing the position keeps pending entries of one type in the order they were added.
        const int32_t index = insertAt[pending.type]++;
        m_Names[static_cast<size_t>(index)] = pending.nameID;
        m_Descriptors[static_cast<size_t>(index)] = pending.descriptor;
    }
    m_Pending.clear();
    return true;
}
