/*
 * Looks up channel layouts in a constant table built at compile time from
 * blit_descriptor::Describe, so the returned references stay valid for the whole run.
 */
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"
#include <array>
#include <cstddef>

namespace
{
// Codes 0-63, then 1000 in the last slot.
constexpr int32_t kImageOnlySlot = 64;

constexpr std::array<TextureFormatBlitDescriptor, 65> BuildDescriptors()
{
    std::array<TextureFormatBlitDescriptor, 65> table{};
    for (int32_t code = 0; code < kImageOnlySlot; ++code)
        table[size_t(code)] = blit_descriptor::Describe(code);
    table[kImageOnlySlot] = blit_descriptor::Describe(1000);
    return table;
}

constinit const std::array<TextureFormatBlitDescriptor, 65> kDescriptors = BuildDescriptors();
}

const TextureFormatBlitDescriptor& GetTextureFormatBlitDescriptor(int32_t format)
{
    if (format >= 0 && format < kImageOnlySlot)
        return kDescriptors[size_t(format)];
    // Slot 4 is RGBA32, the fallback for codes such as -1, 64 and 1001.
    return kDescriptors[format == 1000 ? kImageOnlySlot : 4];
}
