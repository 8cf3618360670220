#pragma once
// The external files a serialized file's references point into. Entries sit
// in fixed segments of 1024 and never move once added, so callers may keep
// references to them while more are appended.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

struct ExternalFileReference
{
    core::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = { 0, 0, 0, 0 };
};

class ExternalReferenceTable
{
public:
    static constexpr size_t kSegmentSize = 1024;

    explicit ExternalReferenceTable(MemoryLabel label);
    ~ExternalReferenceTable();
    ExternalReferenceTable(const ExternalReferenceTable&) = delete;
    ExternalReferenceTable& operator=(const ExternalReferenceTable&) = delete;

    size_t size() const { return m_Size; }
    ExternalFileReference& operator[](size_t index) { return m_Segments[index / kSegmentSize][index % kSegmentSize]; }
    const ExternalFileReference& operator[](size_t index) const { return m_Segments[index / kSegmentSize][index % kSegmentSize]; }
    // Grows to count entries (new ones empty); never shrinks. False when
    // memory runs out; the entries made so far stay.
    bool GrowTo(size_t count);
    bool push_back(const ExternalFileReference& reference);

private:
    dynamic_array<ExternalFileReference*> m_Segments;
    size_t m_Size;
    MemoryLabel m_Label;
};
