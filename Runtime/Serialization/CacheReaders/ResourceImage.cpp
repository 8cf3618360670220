#include "Runtime/Serialization/CacheReaders/ResourceImage.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
const size_t kDataAlignment = 16;
}

ResourceImage::ResourceImage(const core::string& path)
    : m_Data(nullptr)
    , m_Size(0)
{
    const int64_t length = GetFileLength(path);
    // The size is 32 bits: a longer file (or one whose size is unknown)
    // cannot be held.
    bool complete = length >= 0 && uint64_t(length) <= UINT32_MAX;
    if (complete && length != 0)
    {
        m_Data = static_cast<uint8_t*>(MallocWithLabel(size_t(length), kDataAlignment, kMemResource, kAllocateOptionNone, __FILE__, __LINE__));
        complete = m_Data != nullptr;
    }
    if (m_Data != nullptr)
    {
        m_Size = uint32_t(length);
        // A short read fills only a part: the rest must not be leftovers.
        memset(m_Data, 0, m_Size);
    }
    if (complete)
        complete = ReadFromFile(path, m_Data, 0, m_Size);
    if (!complete)
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    FreeWithLabel(m_Data, kMemResource);
}
