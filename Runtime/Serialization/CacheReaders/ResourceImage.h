#pragma once
// A whole companion file of a serialized file, read into memory once; the
// serialized file's streamed readers take resource data from it.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class ResourceImage
{
public:
    // Reads the whole file. A file that cannot be read whole is reported and
    // kept as far as it was read, the rest zeros.
    explicit ResourceImage(const core::string& path);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data; // 16-byte aligned, label Resource; null when empty
    uint32_t m_Size;
};
