#pragma once
// StreamedReader: reads what StreamedWriter wrote, in the same byte order.
#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"

class ResourceImage;

class StreamedReader : public BasicStreamedReader<StreamedReader, false>
{
public:
    explicit StreamedReader(uint32_t flags, MemoryLabel label = kMemDefault)
        : BasicStreamedReader(flags, label), m_ResourceImage(nullptr) {}

    // The companion resource file of the serialized file being read, for the
    // classes that stream data from it; null when there is none.
    ResourceImage* GetResourceImage() const { return m_ResourceImage; }
    void SetResourceImage(ResourceImage* image) { m_ResourceImage = image; }

private:
    ResourceImage* m_ResourceImage;
};
