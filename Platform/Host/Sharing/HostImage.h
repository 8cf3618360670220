#pragma once
// An image made from encoded PNG data, kept as its bytes (the host decodes
// nothing: it only hands the image on). The data must start with the PNG
// signature and hold an image header giving its size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

struct HostImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemUtility>> png;

    // Null (after logging what was wrong) for data that is not a PNG image.
    static std::shared_ptr<HostImage> FromPNGData(const void* data, size_t size);
};
