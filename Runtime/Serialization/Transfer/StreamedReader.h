#pragma once
// StreamedReader: reads what StreamedWriter wrote, in the same byte order.
#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"

class ResourceImage;

// The companion resource files a serialized file hands to its readers.
constexpr int kResourceImageSlotCount = 3;

class StreamedReader : public BasicStreamedReader<StreamedReader, false>
{
public:
    explicit StreamedReader(uint32_t flags, MemoryLabel label = kMemDefault)
        : BasicStreamedReader(flags, label), m_ResourceImages{} {}

    // A companion resource file of the serialized file being read, for the
    // classes that stream data from it; null when the slot is empty.
    ResourceImage* GetResourceImage(int slot) const { return slot >= 0 && slot < kResourceImageSlotCount ? m_ResourceImages[slot] : nullptr; }
    void SetResourceImages(ResourceImage* const (&images)[kResourceImageSlotCount])
    {
        for (int slot = 0; slot < kResourceImageSlotCount; ++slot)
            m_ResourceImages[slot] = images[slot];
    }

private:
    ResourceImage* m_ResourceImages[kResourceImageSlotCount];
};
