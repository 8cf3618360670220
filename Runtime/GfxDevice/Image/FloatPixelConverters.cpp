// Converters among float and half formats, and between them and ARGB32.
#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/PixelRowAccess.h"
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"

namespace
{
// The position of a format in this list is its slot. All the converter tables below are expanded
// from the same list, so a reordering moves them together, but a change of length must also be
// made in the sizes of 8 used below.
constexpr int32_t kFloatFormats[8] = { 18, 19, 23, 20, 6, 15, 16, 17 };
// This is the float nearest to 1 / 255. Multiplied by 255 it rounds to exactly 1.0, so a full byte
// becomes a full component.
constexpr float kByteToUnit = std::bit_cast<float>(0x3B808081u);

// One component as a float: halves widen exactly.
template <bool Half>
float LoadComponent(const uint8_t* pixel, uint32_t index)
{
    if constexpr (Half)
        return half::ToFloat(ReadComponent<uint16_t>(pixel, index));
    else
        return ReadComponent<float>(pixel, index);
}

// The counterpart of LoadComponent: a half destination loses precision here, a float destination
// keeps the value as it is.
template <bool Half>
void StoreComponent(uint8_t* pixel, uint32_t index, float value)
{
    if constexpr (Half)
        WriteComponent<uint16_t>(pixel, index, half::FromFloat(value));
    else
        WriteComponent<float>(pixel, index, value);
}

// Each destination component takes the source's of the same name, 1.0
// where the source has none; half to half keeps the 16 bits.
template <int32_t Src, int32_t Dst>
void ConvertFloatRow(const PixelRowJob& rowJob)
{
    // Nothing written through the byte pointer `dst` can alias this local copy, so the loop bound
    // stays fixed while pixels are stored.
    const PixelRowJob job = rowJob;
    constexpr TextureFormatBlitDescriptor s = blit_descriptor::Describe(Src);
    constexpr TextureFormatBlitDescriptor d = blit_descriptor::Describe(Dst);
    // Both channel lists use the order A, R, G, B, so one index c means the same component on both
    // sides. In these formats `shift` serves as the component's index within the pixel, not as a
    // bit count.
    constexpr TextureFormatBlitChannel sChannels[4] = { s.A, s.R, s.G, s.B };
    constexpr TextureFormatBlitChannel dChannels[4] = { d.A, d.R, d.G, d.B };
    const uint8_t* src = job.src;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, src += s.bytesPerPixel, dst += d.bytesPerPixel)
        for (size_t c = 0; c < 4; ++c)
        {
            // Zero bits mark a channel the format does not have; there is no place in the pixel to
            // write it.
            if (dChannels[c].bits == 0)
                continue;
            if (sChannels[c].bits == 0)
                StoreComponent<d.isHalf != 0>(dst, dChannels[c].shift, 1.0f);
            else if constexpr (s.isHalf != 0 && d.isHalf != 0)
                WriteComponent<uint16_t>(dst, dChannels[c].shift, ReadComponent<uint16_t>(src, sChannels[c].shift));
            else
                StoreComponent<d.isHalf != 0>(dst, dChannels[c].shift, LoadComponent<s.isHalf != 0>(src, sChannels[c].shift));
        }
}

uint8_t UnitToByte(float x)
{
    if (!(x >= 0.0f))
        return 0;
    return uint8_t(std::min(x, 1.0f) * 255.0f + 0.5f);
}

// ARGB32 stores its bytes in the order A, R, G, B, so the channel index is also the byte offset. A
// channel missing from the source becomes 255, the byte form of 1.0.
template <int32_t Src>
void ConvertFloatToARGB32Row(const PixelRowJob& rowJob)
{
    const PixelRowJob job = rowJob;
    constexpr TextureFormatBlitDescriptor s = blit_descriptor::Describe(Src);
    constexpr TextureFormatBlitChannel sChannels[4] = { s.A, s.R, s.G, s.B };
    const uint8_t* src = job.src;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, src += s.bytesPerPixel, dst += 4)
        for (size_t c = 0; c < 4; ++c)
            dst[c] = sChannels[c].bits == 0 ? 255 : UnitToByte(LoadComponent<s.isHalf != 0>(src, sChannels[c].shift));
}

// The reverse direction: each byte is scaled to 0..1, and source channels that the destination
// lacks are dropped.
template <int32_t Dst>
void ConvertARGB32ToFloatRow(const PixelRowJob& rowJob)
{
    const PixelRowJob job = rowJob;
    constexpr TextureFormatBlitDescriptor d = blit_descriptor::Describe(Dst);
    constexpr TextureFormatBlitChannel dChannels[4] = { d.A, d.R, d.G, d.B };
    const uint8_t* src = job.src;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, src += 4, dst += d.bytesPerPixel)
        for (size_t c = 0; c < 4; ++c)
            if (dChannels[c].bits != 0)
                StoreComponent<d.isHalf != 0>(dst, dChannels[c].shift, float(src[c]) * kByteToUnit);
}

// Builds one source format's row of the matrix at compile time. The entry where source and
// destination agree is null, so callers have to copy equal formats themselves.
template <size_t Src, size_t... Dst>
constexpr std::array<PixelRowFunction, 8> FloatMatrixRow(std::index_sequence<Dst...>)
{
    return { (Src == Dst ? nullptr : &ConvertFloatRow<kFloatFormats[Src], kFloatFormats[Dst]>)... };
}

template <size_t... Src>
constexpr std::array<std::array<PixelRowFunction, 8>, 8> FloatMatrix(std::index_sequence<Src...>)
{
    return { FloatMatrixRow<Src>(std::make_index_sequence<8>())... };
}

template <size_t... Slot>
constexpr std::array<PixelRowFunction, 8> ToARGB32(std::index_sequence<Slot...>)
{
    return { &ConvertFloatToARGB32Row<kFloatFormats[Slot]>... };
}

template <size_t... Slot>
constexpr std::array<PixelRowFunction, 8> FromARGB32(std::index_sequence<Slot...>)
{
    return { &ConvertARGB32ToFloatRow<kFloatFormats[Slot]>... };
}

// The first index is the source slot and the second the destination slot.
constexpr auto kFloatMatrix = FloatMatrix(std::make_index_sequence<8>());
constexpr auto kFloatToARGB32 = ToARGB32(std::make_index_sequence<8>());
constexpr auto kARGB32ToFloat = FromARGB32(std::make_index_sequence<8>());

bool IsFloatSlot(int32_t slot)
{
    return slot >= 0 && slot < 8;
}
}

// Returns -1 for a format outside the list: 23 gives slot 2, while 5 gives -1. The getters below
// accept that -1 and answer with null, so the result can be passed on unchecked.
int32_t GetFloatFormatSlot(int32_t format)
{
    const auto found = std::find(std::begin(kFloatFormats), std::end(kFloatFormats), format);
    return found == std::end(kFloatFormats) ? -1 : int32_t(found - std::begin(kFloatFormats));
}

// Null means either a slot out of range or the same slot twice; the caller cannot tell the two
// apart from the result.
PixelRowFunction GetFloatPixelConverter(int32_t srcSlot, int32_t dstSlot)
{
    return IsFloatSlot(srcSlot) && IsFloatSlot(dstSlot) ? kFloatMatrix[size_t(srcSlot)][size_t(dstSlot)] : nullptr;
}

PixelRowFunction GetFloatToARGB32Converter(int32_t slot)
{
    return IsFloatSlot(slot) ? kFloatToARGB32[size_t(slot)] : nullptr;
}

PixelRowFunction GetARGB32ToFloatConverter(int32_t slot)
{
    return IsFloatSlot(slot) ? kARGB32ToFloat[size_t(slot)] : nullptr;
}
