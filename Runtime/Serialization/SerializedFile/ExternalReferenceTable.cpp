/*
 * Grows the table one segment at a time, constructing entries in raw memory and destroying them by
 * hand.
 */
#include "Runtime/Serialization/SerializedFile/ExternalReferenceTable.h"
#include <new>
#include "Runtime/Core/Memory/Memory.h"

ExternalReferenceTable::ExternalReferenceTable(MemoryLabel label)
    : m_Segments(label), m_Size(0), m_Label(label)
{
}

ExternalReferenceTable::~ExternalReferenceTable()
{
    // Only the first m_Size slots hold objects. The rest of the last segment is raw memory and
    // must not be destroyed.
    for (size_t i = 0; i < m_Size; ++i)
        (*this)[i].~ExternalFileReference();
    for (ExternalFileReference* segment : m_Segments)
        FreeWithLabel(segment, m_Label);
}

bool ExternalReferenceTable::GrowTo(size_t count)
{
    while (m_Size < count)
    {
        // True at 0, 1024, 2048 and so on, when all segments are full and the next slot does not
        // exist yet.
        if (m_Size == m_Segments.size() * kSegmentSize)
        {
            void* memory = MallocWithLabel(sizeof(ExternalFileReference) * kSegmentSize, alignof(ExternalFileReference), m_Label,
                kAllocateOptionMayFail, __FILE__, __LINE__);
            if (memory == nullptr)
                return false;
            m_Segments.push_back(static_cast<ExternalFileReference*>(memory));
        }
        ExternalFileReference* entry = &m_Segments[m_Size / kSegmentSize][m_Size % kSegmentSize];
        new (entry) ExternalFileReference();
        // Counted only once constructed, so the destructor never meets an unbuilt entry.
        ++m_Size;
    }
    return true;
}

bool ExternalReferenceTable::push_back(const ExternalFileReference& reference)
{
    if (!GrowTo(m_Size + 1))
        return false;
    (*this)[m_Size - 1] = reference;
    return true;
}
