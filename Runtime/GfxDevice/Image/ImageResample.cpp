/*
 * Resizes images with stb_image_resize, whose implementation is compiled here. A same-format
 * resize looks up the pixel layout in a table and picks a filter per axis. The bicubic blit
 * chooses a working format, copies the source into it if needed, resizes there, and copies the
 * result out if the destination differs.
 */
#include "Runtime/GfxDevice/Image/ImageResample.h"
#include <cstdlib>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

// Both macros must stand before the stb include, which otherwise falls back to its own malloc and
// free. Allocation and release have to name the same memory label. The context is the nullptr
// passed to stbir_resize and is dropped.
#define STBIR_MALLOC(size, context) ((void)(context), MallocWithLabel((size), 16, kMemTempAlloc))
#define STBIR_FREE(pointer, context) ((void)(context), FreeWithLabel((pointer), kMemTempAlloc))
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace
{
struct ResampleLayout
{
    uint32_t format;
    stbir_datatype type;
    int channels;
    // Index of the alpha channel within a pixel: 3 for RGBA, 0 for ARGB and for the single channel
    // of Alpha8.
    int alpha;
};

constexpr ResampleLayout kLayouts[] = {
    { kTexFormatAlpha8, STBIR_TYPE_UINT8, 1, 0 },
    { kTexFormatRGB24, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE },
    { kTexFormatBGR24, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE },
    { kTexFormatRGBA32, STBIR_TYPE_UINT8, 4, 3 },
    { kTexFormatBGRA32, STBIR_TYPE_UINT8, 4, 3 },
    { kTexFormatARGB32, STBIR_TYPE_UINT8, 4, 0 },
    { kTexFormatARGBFloat, STBIR_TYPE_FLOAT, 4, 0 },
    { kTexFormatRGBAFloat, STBIR_TYPE_FLOAT, 4, 3 },
    { kTexFormatRGBFloat, STBIR_TYPE_FLOAT, 3, STBIR_ALPHA_CHANNEL_NONE },
};

// Judged per axis: 16 x 12 to 8 x 24 shrinks across with one filter and enlarges down with the
// other.
stbir_filter AxisFilter(int32_t source, int32_t destination, bool hdr)
{
    if (destination < source)
        return hdr ? STBIR_FILTER_K6 : STBIR_FILTER_MITCHELL;
    return STBIR_FILTER_CUBICBSPLINE;
}

// The format both sides are resampled in: the first listed format that is
// the source's or a usable destination's (not one that would drop the
// source's alpha); else a wider relative of a 16-bit side; else none (0).
uint32_t IntermediateFormat(uint32_t source, uint32_t destination)
{
    // The list order decides, not the side: source 3 with destination 4 gives 3, so the resize
    // runs before the copy to 4.
    constexpr uint32_t kList[] = { 1, 3, 8, 4, 14, 5, 23, 6, 20 };
    const bool destinationUsable = !(HasAlphaTextureFormat(int32_t(source)) && !HasAlphaTextureFormat(int32_t(destination)));
    for (uint32_t format : kList)
        if (format == source || (destinationUsable && format == destination))
            return format;
    // A listed destination passed over for lacking alpha can also end here. The 4444 formats are
    // tested before 565, so a pair of both works in a format with alpha.
    const auto either = [&](uint32_t format) { return source == format || destination == format; };
    if (either(kTexFormatARGB4444))
        return kTexFormatARGB32;
    if (either(kTexFormatRGBA4444))
        return kTexFormatRGBA32;
    if (either(kTexFormatRGB565))
        return kTexFormatRGB24;
    // ResampleImage has no layout for 0, so nothing is resized.
    return 0;
}
}

void ResampleImage(const ImageReference& source, const ImageReference& destination, bool sRGB)
{
    if (source.GetFormat() != destination.GetFormat() || source.GetImageData() == nullptr || destination.GetImageData() == nullptr)
        return;
    const ResampleLayout* layout = nullptr;
    for (const ResampleLayout& candidate : kLayouts)
        if (candidate.format == source.GetFormat())
            layout = &candidate;
    if (layout == nullptr)
        return;
    const bool hdr = IsHDRTextureFormat(int32_t(source.GetFormat()));
    // Each side passes its own row stride, so clipped views and padded rows work. With sRGB set
    // the colours are filtered in linear light, while alpha is taken as linear already.
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), destination.GetImageData(), destination.GetWidth(),
        destination.GetHeight(), destination.GetRowBytes(), layout->type, layout->channels, layout->alpha, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
        STBIR_EDGE_CLAMP, AxisFilter(source.GetWidth(), destination.GetWidth(), hdr), AxisFilter(source.GetHeight(), destination.GetHeight(), hdr),
        sRGB ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
}

void BlitImageBicubic(const ImageReference& source, const ImageReference& destination)
{
    const uint32_t e = IntermediateFormat(source.GetFormat(), destination.GetFormat());
    const bool sourceIsE = source.GetFormat() == e, destinationIsE = destination.GetFormat() == e;
    Image convertedSource, resampled;
    // Points at the caller's image or at convertedSource, which therefore has to live until the
    // resize is done.
    const ImageReference* from = &source;
    if (!sourceIsE)
    {
        convertedSource.Init(source.GetWidth(), source.GetHeight(), e);
        convertedSource.BlitImage(source, kImageBlitCopy);
        from = &convertedSource;
    }
    if (destinationIsE)
    {
        ResampleImage(*from, destination, false);
        return;
    }
    resampled.Init(destination.GetWidth(), destination.GetHeight(), e);
    ResampleImage(*from, resampled, false);
    // The temporary reference stands for the same pixels, so the blit writes into the caller's
    // destination.
    ImageReference(destination).BlitImage(resampled, kImageBlitCopy);
}
