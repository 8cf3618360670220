/*
 * Copies, converts, scales, clears and flips rectangles of pixels between image references.
 * BlitImagePixels is the centre: it rejects empty images, copies equal formats row by row, and
 * otherwise sends float or half formats one way and integer formats the other. Both ways build row
 * jobs and run them through converter and scaler functions looked up by format, with ARGB32 as the
 * meeting point between integer and float. Scaling walks the source in 16.16 fixed point, with the
 * start and step worked out once per axis. Combinations without a converter leave the destination
 * as it was.
 */
#include "Runtime/GfxDevice/Image/ImageBlitter.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// The 16.16 set-up shifts sizes left by 16 in signed 32-bit arithmetic.
constexpr int32_t kMaxScaledSide = 32767;

// Working formats for bilinear integer scaling, in order of preference.
constexpr int32_t kBilinearPreference[] = { 5, 1000, 14, 4, 3, 8, 7, 2, 13, 1, kTexFormatLuminance8 };

bool IsFloatOrHalf(uint32_t format)
{
    return IsFloatTextureFormat(int32_t(format)) || IsHalfTextureFormat(int32_t(format));
}

// A pair with twoStep set needs both functions; otherwise the first does all the work and `second`
// may be null.
bool IsUsable(const PixelConverterPair& pair)
{
    return pair.first != nullptr && (!pair.twoStep || pair.second != nullptr);
}

// Integer formats meet float formats at ARGB32; every integer format with
// converters has them both ways.
bool ConvertsWithTheHub(uint32_t format)
{
    return format == kTexFormatARGB32 || GetPixelConverter(int32_t(format), kTexFormatARGB32, kPixelConverter) != nullptr;
}

uint32_t BytesPerPixel(uint32_t format)
{
    return GetTextureFormatBlitDescriptor(int32_t(format)).bytesPerPixel;
}

// Source positions along one axis in 16.16 fixed point: destination pixel i samples start + i ×
// step. The upper 16 bits are the source index and the lower 16 the fraction towards the next one.
struct Axis
{
    uint32_t start;
    uint32_t step;
};

Axis PointAxis(int32_t source, int32_t destination)
{
    // Starting half a step in samples the middle of each destination pixel's span. From 4 to 2
    // pixels the step is 0x20000 and the start 0x10000, which picks source pixels 1 and 3; from 2
    // to 4 it picks 0, 0, 1, 1.
    const int32_t step = int32_t(uint32_t(source) << 16) / destination;
    return { uint32_t(step >> 1), uint32_t(step) };
}

Axis BilinearAxis(int32_t source, int32_t destination)
{
    if (destination < source)
    {
        // When shrinking, the centre is moved back by half a source pixel, as the blend is between
        // pixel centres. From 4 to 2 the positions are 0.5 and 2.5, so pixels 0 and 1, then 2 and
        // 3, are averaged. The step is at least 0x10000 here, so the start cannot go negative.
        const int32_t step = int32_t(uint32_t(source) << 16) / destination;
        return { uint32_t((step >> 1) - 0x8000), uint32_t(step) };
    }
    // Otherwise the first and last pixels of both sides are aligned: 2 to 3 gives a step of 0x8000
    // and positions 0, 0.5 and 1. The max avoids a division by zero for a single destination
    // pixel.
    return { 0, (uint32_t(source - 1) << 16) / uint32_t(std::max(destination - 1, 1)) };
}

// A block of temporary memory freed when the blit returns.
class TemporaryBytes
{
public:
    // A request for zero bytes allocates nothing and leaves a null pointer, which the destructor
    // skips.
    explicit TemporaryBytes(size_t bytes) : m_Data(bytes == 0 ? nullptr : static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemTempAlloc))) {}
    ~TemporaryBytes()
    {
        if (m_Data != nullptr)
            FreeWithLabel(m_Data, kMemTempAlloc);
    }
    // Copying is disabled because two owners would free the same block twice.
    TemporaryBytes(const TemporaryBytes&) = delete;
    TemporaryBytes& operator=(const TemporaryBytes&) = delete;
    uint8_t* Get() const { return m_Data; }

private:
    uint8_t* m_Data;
};

PixelRowJob RowJob(uint8_t* dst, const uint8_t* src, size_t count)
{
    // The job starts zeroed, so the second row, the steps and the fraction are 0 or null unless a
    // scaler's caller fills them in.
    PixelRowJob job{};
    job.dst = dst;
    job.src = src;
    job.count = count;
    return job;
}

void ConvertPixelRows(const ImageReference& destination, const ImageReference& source, PixelConverterPair& pair)
{
    if (!IsUsable(pair))
        return;
    // Only the area common to both images is converted; pixels of a larger destination beyond it
    // keep their values.
    const size_t count = size_t(std::min(source.GetWidth(), destination.GetWidth()));
    const int32_t rows = std::min(source.GetHeight(), destination.GetHeight());
    for (int32_t y = 0; y < rows; ++y)
        RunPixelConverterPair(pair, RowJob(destination.GetRowPtr(y), source.GetRowPtr(y), count));
}

PixelConverterPair HubPair(PixelRowFunction toHub, PixelRowFunction fromHub, bool sourceIsHub, bool destinationIsHub)
{
    PixelConverterPair pair;
    // If one side already is ARGB32, a single converter is enough: the one leading out of the hub
    // or the one leading into it. Otherwise the row passes through a buffer of 4-byte ARGB32
    // pixels between the two steps.
    if (sourceIsHub || destinationIsHub)
    {
        pair.first = sourceIsHub ? fromHub : toHub;
        return pair;
    }
    pair.twoStep = true;
    pair.first = toHub;
    pair.second = fromHub;
    pair.bufferBytesPerPixel = 4;
    return pair;
}

void ConvertIntegerToFloatPixels(const ImageReference& source, const ImageReference& destination)
{
    // A format without a slot yields -1 and so a null converter, which ConvertPixelRows turns into
    // no operation.
    const int32_t slot = GetFloatFormatSlot(int32_t(destination.GetFormat()));
    PixelConverterPair pair = HubPair(GetPixelConverter(int32_t(source.GetFormat()), kTexFormatARGB32, kPixelConverter),
        GetARGB32ToFloatConverter(slot), source.GetFormat() == kTexFormatARGB32, false);
    ConvertPixelRows(destination, source, pair);
}

void ConvertFloatToIntegerPixels(const ImageReference& source, const ImageReference& destination)
{
    const int32_t slot = GetFloatFormatSlot(int32_t(source.GetFormat()));
    PixelConverterPair pair = HubPair(GetFloatToARGB32Converter(slot), GetPixelConverter(kTexFormatARGB32, int32_t(destination.GetFormat()), kPixelConverter),
        false, destination.GetFormat() == kTexFormatARGB32);
    ConvertPixelRows(destination, source, pair);
}

// The scaler works within one float format, so different formats are refused with an error before
// anything is written.
void ScaleFloatPixelsBilinear(const ImageReference& source, const ImageReference& destination)
{
    if (source.GetFormat() != destination.GetFormat())
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    const PixelRowFunction scaler = GetFloatBilinearScaler(GetFloatFormatSlot(int32_t(source.GetFormat())));
    const Axis x = BilinearAxis(source.GetWidth(), destination.GetWidth());
    const Axis y = BilinearAxis(source.GetHeight(), destination.GetHeight());
    for (int32_t j = 0; j < destination.GetHeight(); ++j)
    {
        const uint32_t sourceY = y.start + uint32_t(j) * y.step;
        const int32_t row0 = int32_t(sourceY >> 16);
        // The second row is clamped to the last one, so at the bottom edge the row is blended with
        // itself instead of with memory past the image.
        const int32_t row1 = std::min(row0 + 1, source.GetHeight() - 1);
        PixelRowJob job = RowJob(destination.GetRowPtr(j), source.GetRowPtr(row0), size_t(destination.GetWidth()));
        job.src2 = source.GetRowPtr(row1);
        job.xStart = x.start;
        job.xStep = x.step;
        // Float scalers take the vertical weight as a float from 0 up to but not including 1: a
        // fraction of 0x8000 becomes 0.5. The integer path passes the raw 16 bits instead.
        job.yFraction.real = float(sourceY & 0xFFFF) * (1.0f / 65536.0f);
        scaler(job);
    }
}

// A scratch image of the side that is scaled, in the float side's format.
void ScaleThroughTemporary(const ImageReference& source, const ImageReference& destination, bool scaleFirst)
{
    // Scaling is done on the float side in both directions. A float source is scaled to the
    // destination's size and then converted; an integer source is converted at its own size and
    // then scaled.
    const ImageReference& sized = scaleFirst ? destination : source;
    const uint32_t format = scaleFirst ? source.GetFormat() : destination.GetFormat();
    const int32_t rowBytes = sized.GetWidth() * int32_t(BytesPerPixel(format));
    // The extra bytes of one largest pixel leave room behind the last row. The temporary image
    // only refers to this storage, which therefore has to live until both steps are done.
    TemporaryBytes storage(size_t(rowBytes) * size_t(sized.GetHeight()) + size_t(GetMaxBytesPerPixel()));
    const ImageReference temporary(sized.GetWidth(), sized.GetHeight(), rowBytes, format, storage.Get());
    if (scaleFirst)
    {
        ScaleFloatPixelsBilinear(source, temporary);
        ConvertFloatToIntegerPixels(temporary, destination);
    }
    else
    {
        ConvertIntegerToFloatPixels(source, temporary);
        ScaleFloatPixelsBilinear(temporary, destination);
    }
}

void BlitFloatImagePixels(const ImageReference& source, const ImageReference& destination, bool scaled)
{
    const bool sourceFloat = IsFloatOrHalf(source.GetFormat()), destinationFloat = IsFloatOrHalf(destination.GetFormat());
    if (sourceFloat && destinationFloat)
    {
        if (scaled)
        {
            ScaleFloatPixelsBilinear(source, destination);
            return;
        }
        // The matrix has no entry for equal formats, but those do not get here unscaled:
        // BlitImagePixels has already copied them directly.
        PixelConverterPair pair;
        pair.first = GetFloatPixelConverter(GetFloatFormatSlot(int32_t(source.GetFormat())), GetFloatFormatSlot(int32_t(destination.GetFormat())));
        ConvertPixelRows(destination, source, pair);
    }
    else if (destinationFloat)
    {
        if (!scaled)
            ConvertIntegerToFloatPixels(source, destination);
        else if (ConvertsWithTheHub(source.GetFormat()))
            ScaleThroughTemporary(source, destination, false);
    }
    else if (!scaled)
        ConvertFloatToIntegerPixels(source, destination);
    else if (ConvertsWithTheHub(destination.GetFormat()))
        ScaleThroughTemporary(source, destination, true);
}

int32_t ChooseWorkingFormat(uint32_t source, uint32_t destination, int32_t sourceWidth, int32_t destinationWidth, int32_t mode)
{
    if (source == destination)
        return int32_t(source);
    // Point sampling only moves whole pixels, so conversion goes where fewer pixels per row need
    // it. From 100 to 50 wide the source format is used and 50 results are converted; from 50 to
    // 100 the 50 source pixels are converted first.
    if (mode == kImageBlitPoint)
        return int32_t(sourceWidth > destinationWidth ? source : destination);
    // For bilinear the list decides, and its order matters: the first entry equal to either format
    // wins. The result -1 sends the caller to ARGB32.
    for (int32_t format : kBilinearPreference)
        if (uint32_t(format) == source || uint32_t(format) == destination)
            return format;
    return -1;
}

// The slot cache keeps up to two source rows converted to the working
// format, so each source row is converted at most once.
struct ConvertedRows
{
    uint8_t* buffer[2];
    // No source row has the number -1, so the first request for each slot converts.
    int32_t row[2] = { -1, -1 };
};

const uint8_t* ConvertedRow(ConvertedRows& rows, int32_t slot, int32_t y, const ImageReference& source, PixelConverterPair& pair)
{
    // The slot's row number is the cache key; the conversion runs only when it differs from the
    // wanted row.
    if (rows.row[slot] != y)
    {
        RunPixelConverterPair(pair, RowJob(rows.buffer[slot], source.GetRowPtr(y), size_t(source.GetWidth())));
        rows.row[slot] = y;
    }
    return rows.buffer[slot];
}

void BlitScaledIntegerPixels(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    int32_t working = ChooseWorkingFormat(source.GetFormat(), destination.GetFormat(), source.GetWidth(), destination.GetWidth(), mode);
    PixelRowFunction scaler = working < 0 ? nullptr : GetPixelConverter(working, working, mode);
    // ARGB32 is the fallback when neither format was chosen or the chosen one has no scaler; the
    // source, the destination or both may then need converting.
    if (scaler == nullptr)
    {
        working = kTexFormatARGB32;
        scaler = GetPixelConverter(working, working, mode);
    }
    const bool preconvert = uint32_t(working) != source.GetFormat();
    const bool postconvert = uint32_t(working) != destination.GetFormat();
    PixelConverterPair preconversion = preconvert ? MakePixelConverterPair(int32_t(source.GetFormat()), working) : PixelConverterPair();
    PixelConverterPair postconversion = postconvert ? MakePixelConverterPair(working, int32_t(destination.GetFormat())) : PixelConverterPair();
    // Missing converters end the blit here, before any memory is taken or any row is written.
    if ((preconvert && !IsUsable(preconversion)) || (postconvert && !IsUsable(postconversion)))
        return;

    const bool bilinear = mode == kImageBlitBilinear;
    const Axis x = bilinear ? BilinearAxis(source.GetWidth(), destination.GetWidth()) : PointAxis(source.GetWidth(), destination.GetWidth());
    const Axis y = bilinear ? BilinearAxis(source.GetHeight(), destination.GetHeight()) : PointAxis(source.GetHeight(), destination.GetHeight());

    // One row size serves both uses: the wider of the converted widths plus one spare pixel. With
    // 100 source and 50 destination pixels, both converted, each temporary row holds 101 pixels of
    // the working format.
    const size_t rowBytes = size_t(std::max(preconvert ? source.GetWidth() : 0, postconvert ? destination.GetWidth() : 0) + 1) * BytesPerPixel(uint32_t(working));
    const size_t sourceRows = preconvert ? (bilinear ? 2 : 1) : 0;
    TemporaryBytes temporary(rowBytes * (sourceRows + (postconvert ? 1 : 0)));
    // In point mode there is one source row, so the second buffer pointer coincides with postRow.
    // That is harmless only because slot 1 is neither filled nor swapped in that mode.
    ConvertedRows converted{ { temporary.Get(), temporary.Get() + rowBytes } };
    uint8_t* postRow = temporary.Get() + rowBytes * sourceRows;

    for (int32_t j = 0; j < destination.GetHeight(); ++j)
    {
        const uint32_t sourceY = y.start + uint32_t(j) * y.step;
        const int32_t y0 = int32_t(sourceY >> 16);
        const int32_t y1 = y0 + 1 < source.GetHeight() ? y0 + 1 : y0;
        const uint8_t* row0 = source.GetRowPtr(y0);
        const uint8_t* row1 = source.GetRowPtr(y1);
        if (preconvert)
        {
            // Moving down one row makes the old lower row the new upper one. With rows 3 and 4
            // held and y0 now 4, the swap puts row 4 into slot 0, and only row 5 has to be
            // converted into slot 1.
            if (converted.row[0] != y0 && converted.row[1] == y0)
            {
                std::swap(converted.buffer[0], converted.buffer[1]);
                std::swap(converted.row[0], converted.row[1]);
            }
            row0 = ConvertedRow(converted, 0, y0, source, preconversion);
            row1 = bilinear ? ConvertedRow(converted, 1, y1, source, preconversion) : row0;
        }
        // The scaler writes straight into the destination when the working format is already the
        // right one, and otherwise into postRow, which is converted after each row.
        PixelRowJob job = RowJob(postconvert ? postRow : destination.GetRowPtr(j), row0, size_t(destination.GetWidth()));
        job.src2 = row1;
        job.xStart = x.start;
        job.xStep = x.step;
        job.yFraction.integer = sourceY & 0xFFFF;
        scaler(job);
        if (postconvert)
            RunPixelConverterPair(postconversion, RowJob(destination.GetRowPtr(j), postRow, size_t(destination.GetWidth())));
    }
}
}

IntRect IntersectIntRects(const IntRect& a, const IntRect& b)
{
    const int32_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    // Rectangles that do not meet would give a negative extent; it is cut to 0, which callers test
    // for. {0, 0, 8, 8} and {6, -2, 4, 4} give {6, 0, 2, 2}.
    const int32_t width = std::max(0, std::min(a.x + a.width, b.x + b.width) - x);
    const int32_t height = std::max(0, std::min(a.y + a.height, b.y + b.height) - y);
    return { x, y, width, height };
}

void BlitImagePixels(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    if (destination.GetWidth() <= 0 || destination.GetHeight() <= 0 || destination.GetImageData() == nullptr)
        return;
    if (source.GetWidth() <= 0 || source.GetHeight() <= 0 || source.GetImageData() == nullptr)
        return;
    // A difference in size scales only in point or bilinear mode; in any other mode the images are
    // aligned at row 0, column 0 and just their common area is handled.
    const bool scaled = (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight())
        && (mode == kImageBlitPoint || mode == kImageBlitBilinear);
    if (!scaled && source.GetFormat() == destination.GetFormat())
    {
        // The byte count comes from the width, not from rowBytes. For a view into a larger image,
        // rowBytes spans the whole parent row, and copying that much would overwrite pixels beside
        // the view.
        const size_t bytes = size_t(std::min(source.GetWidth(), destination.GetWidth())) * BytesPerPixel(source.GetFormat());
        for (int32_t y = 0; y < std::min(source.GetHeight(), destination.GetHeight()); ++y)
            memcpy(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
        return;
    }
    // The limit matters only for scaling: 32768 shifted left by 16 no longer fits a signed 32-bit
    // integer, and the steps would come out negative.
    if (scaled && std::max({ source.GetWidth(), source.GetHeight(), destination.GetWidth(), destination.GetHeight() }) > kMaxScaledSide)
        return;
    if (IsFloatOrHalf(source.GetFormat()) || IsFloatOrHalf(destination.GetFormat()))
    {
        BlitFloatImagePixels(source, destination, scaled);
        return;
    }
    if (!scaled)
    {
        PixelConverterPair pair = MakePixelConverterPair(int32_t(source.GetFormat()), int32_t(destination.GetFormat()));
        ConvertPixelRows(destination, source, pair);
        return;
    }
    BlitScaledIntegerPixels(source, destination, mode);
}

void BlitImagePixelsAt(const ImageReference& source, const ImageReference& destination, int32_t x, int32_t y)
{
    const IntRect rect = IntersectIntRects({ 0, 0, destination.GetWidth(), destination.GetHeight() }, { x, y, source.GetWidth(), source.GetHeight() });
    if (rect.width == 0 || rect.height == 0 || source.GetImageData() == nullptr || destination.GetImageData() == nullptr)
        return;
    // Both views keep the row stride of their full image and only move the first pixel. With x =
    // -2, a source 8 wide and a destination 4 wide, rect.x is 0, so the source view starts at
    // column 2 and is 4 wide.
    const ImageReference sourceView(rect.width, rect.height, source.GetRowBytes(), source.GetFormat(),
        source.GetRowPtr(rect.y - y) + size_t(rect.x - x) * BytesPerPixel(source.GetFormat()));
    const ImageReference destinationView(rect.width, rect.height, destination.GetRowBytes(), destination.GetFormat(),
        destination.GetRowPtr(rect.y) + size_t(rect.x) * BytesPerPixel(destination.GetFormat()));
    BlitImagePixels(sourceView, destinationView, kImageBlitCopy);
}

void ClearImagePixels(const ImageReference& image, const uint8_t* colour, uint32_t channelMask)
{
    if (IsFloatOrHalf(image.GetFormat()))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetImageData() == nullptr)
        return;
    const TextureFormatBlitDescriptor& d = GetTextureFormatBlitDescriptor(int32_t(image.GetFormat()));
    // The colour is packed with red in the lowest byte and alpha in the highest, which is why the
    // tops of the channels in the table below are 7, 15, 23 and 31.
    const uint32_t c = uint32_t(colour[0]) | uint32_t(colour[1]) << 8 | uint32_t(colour[2]) << 16 | uint32_t(colour[3]) << 24;
    // Bit 0 of channelMask selects red, green and blue together, bit 1 selects alpha. Channels the
    // format lacks have an empty mask and add nothing.
    const uint32_t writeMask = ((channelMask & 1) ? d.R.mask | d.G.mask | d.B.mask : 0) | ((channelMask & 2) ? d.A.mask : 0);
    // Each channel takes the top bits of its 8-bit value.
    const std::pair<TextureFormatBlitChannel, int32_t> channels[] = { { d.R, 7 }, { d.G, 15 }, { d.B, 23 }, { d.A, 31 } };
    uint32_t value = 0;
    for (const auto& [channel, top] : channels)
    {
        // This test also protects the next step, as __builtin_clz has no defined result for 0.
        if (channel.mask == 0)
            continue;
        const int32_t highest = 31 - __builtin_clz(channel.mask);
        const int32_t shiftLeft = std::max(highest - top, 0), shiftRight = std::max(top - highest, 0);
        // The shifts line up the highest bit of the value with the highest bit of the channel. For
        // red in mask 0xF800 the shift is 15 - 7 = 8 to the left, so 0xFF becomes 0xFF00 and is
        // masked to 0xF800. The last mask keeps bits of neighbouring colour bytes out of a channel
        // wider than 8 bits.
        value |= ((c >> shiftRight) << shiftLeft) & channel.mask & (((0xFFu << (top - 7)) >> shiftRight) << shiftLeft);
    }
    const PixelClearRowFunction clear = GetPixelClearRowFunction(d.bytesPerPixel);
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        clear(image.GetRowPtr(y), size_t(image.GetWidth()), value, writeMask);
}

void FlipImagePixelsVertically(const ImageReference& image)
{
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetImageData() == nullptr)
        return;
    const TextureFormatBlitDescriptor& d = GetTextureFormatBlitDescriptor(int32_t(image.GetFormat()));
    // Half and float rows are swapped component by component, other formats pixel by pixel. Ten
    // pixels of a half format with 8 bytes each make 10 × 8 / 2 = 40 elements.
    const uint32_t elementBytes = d.isHalf ? 2 : d.isFloat ? 4 : d.bytesPerPixel;
    const size_t count = size_t(image.GetWidth()) * d.bytesPerPixel / elementBytes;
    const PixelSwapRowFunction swap = GetPixelSwapRowFunction(elementBytes);
    if (swap == nullptr || image.GetHeight() == 1 || image.GetRowBytes() == 0)
        return;
    uint8_t* top = image.GetRowPtr(0);
    uint8_t* bottom = image.GetRowPtr(image.GetHeight() - 1);
    // The two pointers move towards each other and stop when they meet, so an odd height leaves
    // its middle row in place: of 5 rows, 0 and 4 and then 1 and 3 are exchanged.
    for (; top < bottom; top += image.GetRowBytes(), bottom -= image.GetRowBytes())
        swap(top, bottom, count);
}
