/*
 * Grows the encoders' output array, converts their input to a format they accept and writes
 * finished PNG bytes to a file. Encoded chunks reach the array through AppendBytesCallback, which
 * reports failed growth by returning false.
 */
#include <cstring>
#include "Runtime/Files/FileContents.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"

bool AppendBytesCallback(void* userData, const void* data, size_t size)
{
    dynamic_array<uint8_t>& out = *static_cast<dynamic_array<uint8_t>*>(userData);
    const size_t oldSize = out.size();
    // Tested by subtraction because oldSize + size could wrap around.
    if (size > SIZE_MAX - oldSize)
        return false;
    const size_t needed = oldSize + size;
    if (needed > out.capacity())
    {
        // Growing by half keeps many small appends cheap: at capacity 100, needing 101 reserves
        // 150.
        const size_t grown = out.capacity() + out.capacity() / 2;
        if (!out.reserve(needed > grown ? needed : grown))
            return false;
    }
    out.resize_uninitialized(needed);
    if (size != 0)
        std::memcpy(out.data() + oldSize, data, size);
    return true;
}

bool EncodeImageToPNGFile(const ImageReference& image, const core::string& path)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    return EncodeImageToPNG(image, bytes) && WriteBytesToFile(bytes.data(), bytes.size(), path);
}

// Shared by the encoders: the image itself when it is already in the
// format, else a converted copy.
const ImageReference& ImageInEncoderFormat(const ImageReference& image, int32_t format, Image& converted)
{
    // The result refers to one of the two arguments, so both must outlive its use.
    if (int32_t(image.GetFormat()) == format)
        return image;
    converted.Reallocate(image.GetWidth(), image.GetHeight(), uint32_t(format), true);
    converted.BlitImage(image, kImageBlitCopy);
    return converted;
}
