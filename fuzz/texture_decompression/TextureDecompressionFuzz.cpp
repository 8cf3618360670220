// The software decompressor under arbitrary input: the first byte picks a
// format code (0-63, or 1000), the next two the width and height (1-128),
// the rest is the source data, cut or zero-padded to the size the image-size
// rule gives that format; the destination is width x height RGBA32 pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t selector = data[0] % (kTextureFormatTableSize + 1);
    const int32_t format = selector < kTextureFormatTableSize ? selector : int32_t(kTexFormatImageOnly);
    const int32_t width = 1 + data[1] % 128;
    const int32_t height = 1 + data[2] % 128;
    data += 3;
    size -= 3;

    const size_t sourceSize = CalculateImageSize(width, height, format);
    uint8_t* source = static_cast<uint8_t*>(MallocWithLabel(sourceSize + 1, 16, kMemTempAlloc));
    memset(source, 0, sourceSize + 1);
    memcpy(source, data, size < sourceSize ? size : sourceSize);
    const size_t destinationSize = size_t(width) * size_t(height) * 4;
    uint8_t* destination = static_cast<uint8_t*>(MallocWithLabel(destinationSize, 16, kMemTempAlloc));
    DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, source, width, height, destination);
    FreeWithLabel(destination, kMemTempAlloc);
    FreeWithLabel(source, kMemTempAlloc);
    return 0;
}
