// The one unit that holds the EXR writer's implementation; it deflates with
// zlib.
#define TINYEXR_IMPLEMENTATION
// These settings must stand before tinyexr.h is included, because the header falls back to its own
// defaults for macros it finds undefined.
#define TINYEXR_USE_MINIZ 0
#define TINYEXR_USE_THREAD 0
#define TINYEXR_USE_OPENMP 0
#include <zlib.h>
#include <tinyexr.h>
#include <cstdlib>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// The flags are tested in a fixed order, so when several are set ZIP wins over RLE and RLE over
// PIZ; with none set the file is stored uncompressed.
int ExrCompressionFromFlags(uint32_t flags)
{
    if (flags & kExrEncodeZip)
        return TINYEXR_COMPRESSIONTYPE_ZIP;
    if (flags & kExrEncodeRle)
        return TINYEXR_COMPRESSIONTYPE_RLE;
    if (flags & kExrEncodePiz)
        return TINYEXR_COMPRESSIONTYPE_PIZ;
    return TINYEXR_COMPRESSIONTYPE_NONE;
}

// The blitter has no shared-exponent converter: such an image expands to
// RGB floats pixel by pixel.
const ImageReference& ExpandSharedExponentImage(const ImageReference& image, Image& converted)
{
    // When no pixels can be allocated, the converted image comes back with null data, which
    // EncodeImageToEXR tests before it reads anything.
    converted.Reallocate(image.GetWidth(), image.GetHeight(), kTexFormatRGBFloat, true);
    if (converted.GetImageData() == nullptr || image.GetImageData() == nullptr)
        return converted;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        float* target = reinterpret_cast<float*>(converted.GetRowPtr(y));
        for (int32_t x = 0; x < image.GetWidth(); ++x, target += 3)
        {
            ColorRGBAf color;
            ReadPixelAsColor(image.GetRowPtr(y) + x * 4, kTexFormatRGB9e5Float, color);
            target[0] = color.r, target[1] = color.g, target[2] = color.b;
        }
    }
    return converted;
}
}

bool EncodeImageToEXR(const ImageReference& image, dynamic_array<uint8_t>& out, uint32_t flags)
{
    const int32_t imageFormat = int32_t(image.GetFormat());
    const bool keepsFormat = imageFormat == kTexFormatRGBAFloat || imageFormat == kTexFormatRGBFloat;
    const int32_t format = keepsFormat ? imageFormat : (HasAlphaTextureFormat(imageFormat) ? kTexFormatRGBAFloat : kTexFormatRGBFloat);
    Image converted;
    // The source may be a reference to `converted` itself, so `converted` is declared in this
    // scope and has to outlive each read of the source.
    const ImageReference& source = imageFormat == kTexFormatRGB9e5Float ? ExpandSharedExponentImage(image, converted)
                                                                         : ImageInEncoderFormat(image, format, converted);
    const int32_t width = source.GetWidth(), height = source.GetHeight();
    if (source.GetImageData() == nullptr || width <= 0 || height <= 0)
        return false;
    const int channels = format == kTexFormatRGBAFloat ? 4 : 3;
    const size_t planeSize = size_t(width) * size_t(height);
    // EXRImage takes one pointer per channel, so the interleaved pixels are first split into
    // planes. For a 2 × 2 image planeSize is 4, and green (c = 1) of row 1, x 0 lands at 4 + 2 + 0
    // = 6.
    float* planes = static_cast<float*>(MallocWithLabel(planeSize * size_t(channels) * sizeof(float), 16, kMemTempAlloc));
    // Planes R, G, B(, A), rows from the last memory row to the first.
    for (int32_t row = 0; row < height; ++row)
    {
        const float* pixel = reinterpret_cast<const float*>(source.GetRowPtr(height - 1 - row));
        for (int32_t x = 0; x < width; ++x, pixel += channels)
        {
            for (int c = 0; c < channels; ++c)
                planes[size_t(c) * planeSize + size_t(row) * size_t(width) + size_t(x)] = pixel[c];
        }
    }
    // The file lists A (when present), B, G, R.
    static const char* const kChannelNames[4] = { "A", "B", "G", "R" };
    EXRChannelInfo channelInfo[4] = {};
    unsigned char* images[4] = {};
    int pixelTypes[4] = {};
    int requestedTypes[4] = {};
    for (int i = 0; i < channels; ++i)
    {
        // Without alpha the name list is entered one further on, at B. The plane index runs the
        // other way: for three channels i = 0 gives name 1 (B) and plane 3 - 1 = 2, where the blue
        // values were stored.
        const int name = channels == 4 ? i : i + 1;
        // Only the first character is written; the zero initialisation of channelInfo supplies the
        // terminator.
        channelInfo[i].name[0] = kChannelNames[name][0];
        images[i] = reinterpret_cast<unsigned char*>(planes + size_t(3 - name) * planeSize);
        pixelTypes[i] = TINYEXR_PIXELTYPE_FLOAT;
        // The planes hold 32-bit floats in either case; this only picks the type stored in the
        // file, and the library narrows to half while saving.
        requestedTypes[i] = (flags & kExrEncodeFloat) ? TINYEXR_PIXELTYPE_FLOAT : TINYEXR_PIXELTYPE_HALF;
    }
    EXRHeader header;
    InitEXRHeader(&header);
    // The header and the image below only borrow the local arrays and the planes. They must not go
    // through the library's own free functions, which would release memory that is on the stack.
    header.num_channels = channels;
    header.channels = channelInfo;
    header.pixel_types = pixelTypes;
    header.requested_pixel_types = requestedTypes;
    header.compression_type = ExrCompressionFromFlags(flags);
    EXRImage exrImage;
    InitEXRImage(&exrImage);
    exrImage.num_channels = channels;
    exrImage.images = images;
    exrImage.width = width;
    exrImage.height = height;
    unsigned char* memory = nullptr;
    const char* error = nullptr;
    const size_t size = SaveEXRImageToMemory(&exrImage, &header, &memory, &error);
    // The planes are needed only until the save returns. Freeing them before the size is tested
    // covers both the failure and the success path.
    FreeWithLabel(planes, kMemTempAlloc);
    if (size == 0)
    {
        FreeEXRErrorMessage(error);
        return false;
    }
    const bool appended = AppendBytesCallback(&out, memory, size);
    // The library allocates its result with malloc, so it goes back through free and not
    // FreeWithLabel, once its bytes have been appended to `out`.
    std::free(memory);
    return appended && !out.empty();
}
