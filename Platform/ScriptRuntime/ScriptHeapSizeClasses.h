#pragma once
// The script heap's small size classes: every small object takes a slot of
// the smallest class that holds it. Callers whose size is fixed when they are
// compiled (boxes) look their class up once, as a constant.
#include <cstddef>
#include <cstdint>

namespace ScriptHeap
{
    constexpr size_t kSizeClassCount = 36;
    // 16-byte steps up to 256, then four steps per doubling up to 8 KB.
    constexpr size_t kSizeClasses[kSizeClassCount] = {
        16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 256,
        320, 384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048,
        2560, 3072, 3584, 4096, 5120, 6144, 7168, 8192 };
    constexpr size_t kLargestSmallObject = kSizeClasses[kSizeClassCount - 1];

    // The size class of each 16-byte multiple up to the largest class.
    struct SizeClassTable
    {
        uint8_t ofGranule[kLargestSmallObject / 16 + 1];
        constexpr SizeClassTable() : ofGranule()
        {
            size_t sizeClass = 0;
            for (size_t granule = 0; granule <= kLargestSmallObject / 16; ++granule)
            {
                while (kSizeClasses[sizeClass] < granule * 16)
                    ++sizeClass;
                ofGranule[granule] = static_cast<uint8_t>(sizeClass);
            }
        }
    };
    inline constexpr SizeClassTable kSizeClassTable;

    // size must be at most kLargestSmallObject.
    constexpr int32_t SmallSizeClassOf(size_t size) { return kSizeClassTable.ofGranule[(size + 15) / 16]; }
}
