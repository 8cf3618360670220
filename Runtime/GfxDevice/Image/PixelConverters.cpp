/*
 * Converts rows of pixels between integer texture formats, with one row function for each
 * supported pair of formats. The channel layouts are compared at compile time, so each pair gets
 * the cheapest method that fits: a rotation of the word, a single mask and shift, or separate
 * channel moves. GetPixelConverter looks the function up in a matrix that is also built at compile
 * time. MakePixelConverterPair uses a direct function if there is one and otherwise goes through
 * ARGB32 in two steps. RunPixelConverterPair then runs the row, with the intermediate pixels in a
 * buffer that the pair owns.
 */
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/PixelRowAccess.h"
#include "Runtime/GfxDevice/Image/PixelScalers.h"
#include "Runtime/GfxDevice/Image/PixelWordRotation.h"
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Each entry holds the red, green and blue share of one byte value, so a luminance is three
// lookups and two additions. Every product is truncated by itself: 255 gives 76, 149 and 29, which
// sum to 254, so the sum always fits in a byte.
constexpr std::array<std::array<uint8_t, 4>, 256> BuildLuminanceWeights()
{
    constexpr float kRed = std::bit_cast<float>(0x3E991687u);
    constexpr float kGreen = std::bit_cast<float>(0x3F1645A2u);
    constexpr float kBlue = std::bit_cast<float>(0x3DE978D5u);
    std::array<std::array<uint8_t, 4>, 256> table{};
    for (int32_t i = 0; i < 256; ++i)
    {
        const float value = float(i);
        table[size_t(i)] = { uint8_t(value * kRed), uint8_t(value * kGreen), uint8_t(value * kBlue), 0 };
    }
    return table;
}
}

constinit const std::array<std::array<uint8_t, 4>, 256> LuminanceWeightTable = BuildLuminanceWeights();

namespace
{
// The integer list; -1 slots hold no format.
constexpr int32_t kIntegerFormats[13] = { -1, kTexFormatLuminance8, 1, 7, 3, -1, 2, 5, 8, 1000, 13, 14, 4 };

// The slot is the row or column in kIntegerMatrix. Negative formats are turned away first, since
// -1 would otherwise match an empty slot.
constexpr int32_t IntegerSlot(int32_t format)
{
    if (format < 0)
        return -1;
    for (int32_t slot = 0; slot < 13; ++slot)
        if (kIntegerFormats[slot] == format)
            return slot;
    return -1;
}

// Luminance 8 has no descriptor; as a source it serves as red, green and
// blue, as a destination it is computed from them.
constexpr TextureFormatBlitDescriptor IntegerLayout(int32_t format)
{
    if (format == kTexFormatLuminance8)
    {
        // Red, green and blue all point at the one byte, while alpha is absent and therefore
        // becomes opaque in a destination that has it.
        const TextureFormatBlitChannel l = blit_descriptor::Bits(8, 0);
        return { 1, 0, 0, 1, l, blit_descriptor::kNone, l, l, l };
    }
    return blit_descriptor::Describe(format);
}

// Bit replication to a wider channel, truncation to a narrower one.
constexpr uint32_t ResizeChannel(uint32_t v, uint32_t from, uint32_t to)
{
    if (to == from)
        return v;
    // Copying the top bits into the gap maps full scale to full scale. Going from 5 to 8 bits, 22
    // becomes 22 << 3 | 22 >> 2 = 176 | 5 = 181. This works only up to twice the source width;
    // beyond that the second shift count would wrap.
    if (to > from)
        return (v << (to - from)) | (v >> (2 * from - to));
    return v >> (from - to);
}

// missing must already be in the width of the destination channel, because it is shifted into
// place without being resized.
constexpr uint32_t MoveChannel(uint32_t word, TextureFormatBlitChannel from, TextureFormatBlitChannel to, uint32_t missing)
{
    if (to.bits == 0)
        return 0;
    const uint32_t value = from.bits == 0 ? missing : ResizeChannel((word & from.mask) >> from.shift, from.bits, to.bits);
    return value << to.shift;
}

// When every channel the destination keeps has the same width in the source
// and all move by one shift, the channel moves are one mask and one shift of
// the whole word, plus the bits of the channels the source lacks (an absent
// alpha is opaque, an absent colour zero).
struct WordMove
{
    bool uniform;
    int32_t shift; // towards the high bits when positive
    uint32_t mask; // the source bits kept
    uint32_t fill;
};

constexpr WordMove FindWordMove(const TextureFormatBlitDescriptor& s, const TextureFormatBlitDescriptor& d)
{
    // Alpha comes first in both arrays, and the c == 0 test below depends on that.
    const TextureFormatBlitChannel from[4] = { s.A, s.R, s.G, s.B };
    const TextureFormatBlitChannel to[4] = { d.A, d.R, d.G, d.B };
    // placed tells a first shift of 0 apart from no shift yet. If the source has r, g, b at bits
    // 8, 16, 24 and the destination at 0, 8, 16, every shift is -8 and one move to the right does
    // them all.
    WordMove move{ true, 0, 0, 0 };
    bool placed = false;
    for (int32_t c = 0; c < 4; ++c)
    {
        if (to[c].bits == 0)
            continue;
        if (from[c].bits == 0)
        {
            if (c == 0)
                move.fill |= to[c].mask;
            continue;
        }
        const int32_t shift = int32_t(to[c].shift) - int32_t(from[c].shift);
        if (from[c].bits != to[c].bits || (placed && shift != move.shift))
            return WordMove{ false, 0, 0, 0 };
        move.shift = shift;
        move.mask |= from[c].mask;
        placed = true;
    }
    return move;
}

// When both are 32-bit words whose channels all keep their widths and move
// by one rotation of the word (ARGB to RGBA and back), the conversion is
// that rotation towards the high bits.
constexpr int32_t FindWordRotation(const TextureFormatBlitDescriptor& s, const TextureFormatBlitDescriptor& d)
{
    // -1 means that no rotation fits. 0 means equal layouts, which the callers leave to the plain
    // mask and shift by testing for more than 0.
    if (s.bytesPerPixel != 4 || d.bytesPerPixel != 4)
        return -1;
    const TextureFormatBlitChannel from[4] = { s.A, s.R, s.G, s.B };
    const TextureFormatBlitChannel to[4] = { d.A, d.R, d.G, d.B };
    int32_t rotation = -1;
    for (int32_t c = 0; c < 4; ++c)
    {
        if (from[c].bits != to[c].bits || from[c].bits == 0)
            return -1;
        // Taking the shift modulo 32 makes channels that wrap round agree with the rest: alpha
        // going from bit 0 to 24 and red from 8 to 0 both give 24.
        const int32_t shift = (int32_t(to[c].shift) - int32_t(from[c].shift) + 32) % 32;
        if (rotation >= 0 && shift != rotation)
            return -1;
        rotation = shift;
    }
    return rotation;
}

// Inlined into each store of the row loops below, so that the channel moves
// fold into a few shifts and masks per pixel.
template <int32_t Src, int32_t Dst>
[[gnu::always_inline]] inline uint32_t ConvertIntegerPixel(uint32_t word)
{
    constexpr TextureFormatBlitDescriptor s = IntegerLayout(Src);
    constexpr TextureFormatBlitDescriptor d = IntegerLayout(Dst);
    // Luminance has to be tested first: its layout also describes red, green and blue, all on the
    // same bits, so the channel moves below would merge them with OR instead of weighting them.
    if constexpr (d.L.bits != 0)
    {
        constexpr TextureFormatBlitChannel byte = blit_descriptor::Bits(8, 0);
        return uint8_t(LuminanceWeightTable[MoveChannel(word, s.R, byte, 0)][0] + LuminanceWeightTable[MoveChannel(word, s.G, byte, 0)][1]
            + LuminanceWeightTable[MoveChannel(word, s.B, byte, 0)][2]);
    }
    else if constexpr (constexpr int32_t rotation = FindWordRotation(s, d); rotation > 0)
        return std::rotl(word, rotation);
    else if constexpr (constexpr WordMove move = FindWordMove(s, d); move.uniform && move.shift >= 0)
        return (word & move.mask) << move.shift | move.fill;
    else if constexpr (move.uniform)
        return (word & move.mask) >> -move.shift | move.fill;
    else
    {
        // An absent alpha is passed as all ones in the destination width, for example 15 for four
        // bits, and absent colours as 0.
        return MoveChannel(word, s.A, d.A, (1u << d.A.bits) - 1u) | MoveChannel(word, s.R, d.R, 0) | MoveChannel(word, s.G, d.G, 0)
            | MoveChannel(word, s.B, d.B, 0);
    }
}

template <int32_t Src, int32_t Dst>
void ConvertIntegerRow(const PixelRowJob& rowJob)
{
    // A store through a uint8_t pointer may alias rowJob, so the local copy spares the loops from
    // reading its fields again after each pixel.
    const PixelRowJob job = rowJob;
    if constexpr (constexpr int32_t rotation = FindWordRotation(IntegerLayout(Src), IntegerLayout(Dst));
        rotation > 0 && rotation % 8 == 0 && std::endian::native == std::endian::little)
    {
        // A byte rotation (ARGB32 to RGBA32 and back) converts whole texture
        // levels on upload: wide byte shuffles in place of the word loop.
        RotatePixelWords(job.dst, job.src, job.count, uint32_t(rotation));
        return;
    }
    // Both sizes are compile-time constants, so the width of each load and store is fixed for the
    // pair.
    constexpr uint32_t kSrcBytes = IntegerLayout(Src).bytesPerPixel;
    constexpr uint32_t kDstBytes = IntegerLayout(Dst).bytesPerPixel;
    const uint8_t* src = job.src;
    uint8_t* dst = job.dst;
    size_t i = 0;
    if constexpr (kSrcBytes == 3 && std::endian::native == std::endian::little)
    {
        // Four three-byte pixels are three whole words: three loads in place
        // of eight narrower ones.
        for (; i + 4 <= job.count; i += 4, src += 12, dst += 4 * kDstBytes)
        {
            // The words do not line up with the pixels: the second pixel takes the top byte of w0
            // and two bytes of w1, the third two bytes of w1 and one of w2. The masks remove bytes
            // of the neighbouring pixel; w2 >> 8 has only 24 bits left and needs none.
            const uint32_t w0 = ReadPixelWord<4>(src), w1 = ReadPixelWord<4>(src + 4), w2 = ReadPixelWord<4>(src + 8);
            WritePixelWord<kDstBytes>(dst, ConvertIntegerPixel<Src, Dst>(w0 & 0xFFFFFFu));
            WritePixelWord<kDstBytes>(dst + kDstBytes, ConvertIntegerPixel<Src, Dst>((w0 >> 24 | w1 << 8) & 0xFFFFFFu));
            WritePixelWord<kDstBytes>(dst + 2 * kDstBytes, ConvertIntegerPixel<Src, Dst>((w1 >> 16 | w2 << 16) & 0xFFFFFFu));
            WritePixelWord<kDstBytes>(dst + 3 * kDstBytes, ConvertIntegerPixel<Src, Dst>(w2 >> 8));
        }
    }
    // Handles the up to three pixels left by the block above, or the whole row for other pixel
    // sizes. i, src and dst carry on from where that block stopped.
    for (; i < job.count; ++i, src += kSrcBytes, dst += kDstBytes)
        WritePixelWord<kDstBytes>(dst, ConvertIntegerPixel<Src, Dst>(ReadPixelWord<kSrcBytes>(src)));
}

struct IntegerConverterEntry
{
    int32_t src, dst;
    PixelRowFunction function;
};

// The first argument is the source and the rest are its destinations. next runs on across the
// calls, so the entries fill up without gaps.
template <int32_t Src, int32_t... Dst>
constexpr void AddConverters(std::array<IntegerConverterEntry, 37>& entries, size_t& next)
{
    ((entries[next++] = IntegerConverterEntry{ Src, Dst, &ConvertIntegerRow<Src, Dst> }), ...);
}

// The pairs that exist: ARGB32 (5) converts to and from every listed format.
constexpr std::array<std::array<PixelRowFunction, 13>, 13> BuildIntegerMatrix()
{
    // The size has to equal the number of pairs listed below, so adding or removing a pair means
    // changing it here and in AddConverters.
    std::array<IntegerConverterEntry, 37> entries{};
    size_t next = 0;
    AddConverters<kTexFormatLuminance8, 7, 3, 2, 5>(entries, next);
    AddConverters<1, 5>(entries, next);
    AddConverters<7, kTexFormatLuminance8, 3, 2, 5, 8>(entries, next);
    AddConverters<3, kTexFormatLuminance8, 7, 2, 5>(entries, next);
    AddConverters<2, kTexFormatLuminance8, 7, 3, 5, 1000>(entries, next);
    AddConverters<5, kTexFormatLuminance8, 1, 7, 3, 2, 8, 1000, 13, 14, 4>(entries, next);
    AddConverters<8, 5>(entries, next);
    AddConverters<1000, 5>(entries, next);
    AddConverters<13, 5, 1000>(entries, next);
    AddConverters<14, 5, 1000>(entries, next);
    AddConverters<4, 5, 1000>(entries, next);
    // Pairs that are not listed stay null, and so does every format paired with itself. A listed
    // format that is missing from kIntegerFormats would give slot -1, an index that fails constant
    // evaluation and stops the build.
    std::array<std::array<PixelRowFunction, 13>, 13> matrix{};
    for (const IntegerConverterEntry& entry : entries)
        matrix[size_t(IntegerSlot(entry.src))][size_t(IntegerSlot(entry.dst))] = entry.function;
    return matrix;
}

constexpr auto kIntegerMatrix = BuildIntegerMatrix();
}

// The result can be null and must be checked. Only the converter kind looks at dstFormat; the
// scalers depend on the source alone.
PixelRowFunction GetPixelConverter(int32_t srcFormat, int32_t dstFormat, int32_t kind)
{
    const int32_t srcSlot = IntegerSlot(srcFormat);
    switch (kind)
    {
        case kPixelConverter:
        {
            const int32_t dstSlot = IntegerSlot(dstFormat);
            return srcSlot < 0 || dstSlot < 0 ? nullptr : kIntegerMatrix[size_t(srcSlot)][size_t(dstSlot)];
        }
        case kPixelPointScaler:
            // Point scaling copies whole pixels, so the pixel size is enough to choose the
            // function.
            return GetPointScaler(GetTextureFormatBlitDescriptor(srcFormat).bytesPerPixel);
        case kPixelBilinearScaler:
            return srcSlot < 0 ? nullptr : GetIntegerBilinearScaler(srcFormat);
        default:
            return nullptr;
    }
}

// The swap in the assignment hands the starting values of this object to other, whose destructor
// then runs on them. The members therefore need initial values in the class, with a null buffer.
PixelConverterPair::PixelConverterPair(PixelConverterPair&& other) noexcept
{
    *this = std::move(other);
}

PixelConverterPair& PixelConverterPair::operator=(PixelConverterPair&& other) noexcept
{
    // Swapping passes the old buffer of this object to other, which frees it when destroyed, so
    // each buffer keeps exactly one owner. A field added to the class must be swapped here as
    // well.
    std::swap(twoStep, other.twoStep);
    std::swap(first, other.first);
    std::swap(second, other.second);
    std::swap(buffer, other.buffer);
    std::swap(bufferCapacity, other.bufferCapacity);
    std::swap(bufferBytesPerPixel, other.bufferBytesPerPixel);
    return *this;
}

PixelConverterPair::~PixelConverterPair()
{
    if (buffer != nullptr)
        FreeWithLabel(buffer, kMemNewDelete);
}

// Formats 1 and 7, for example, have no direct function, so the row goes 1 to 5 and then 5 to 7.
// If a format has no conversion with ARGB32, first or second is null; RunPixelConverterPair calls
// them unchecked, so only convertible formats may reach it.
PixelConverterPair MakePixelConverterPair(int32_t srcFormat, int32_t dstFormat)
{
    PixelConverterPair pair;
    if (PixelRowFunction direct = GetPixelConverter(srcFormat, dstFormat, kPixelConverter))
    {
        pair.first = direct;
        return pair;
    }
    pair.twoStep = true;
    pair.first = GetPixelConverter(srcFormat, kTexFormatARGB32, kPixelConverter);
    pair.second = GetPixelConverter(kTexFormatARGB32, dstFormat, kPixelConverter);
    // ReservePixelConverterBuffer sizes the buffer from this, so it must be set before the first
    // run. An ARGB32 pixel takes four bytes.
    pair.bufferBytesPerPixel = 4;
    return pair;
}

void ReservePixelConverterBuffer(PixelConverterPair& pair, size_t count)
{
    // Capacity is counted in pixels and never shrinks, so rows of equal or smaller length reuse
    // the same memory.
    if (pair.bufferCapacity >= count)
        return;
    // The old contents are not copied over, since the first step rewrites the buffer on every run.
    if (pair.buffer != nullptr)
        FreeWithLabel(pair.buffer, kMemNewDelete);
    // One extra pixel is allocated and zeroed after the row. With 100 pixels of four bytes that
    // makes 404 bytes, the last four of them zero; the capacity still says 100.
    const size_t bytes = size_t(pair.bufferBytesPerPixel) * (count + 1);
    pair.buffer = static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemNewDelete));
    memset(pair.buffer + bytes - pair.bufferBytesPerPixel, 0, pair.bufferBytesPerPixel);
    pair.bufferCapacity = uint32_t(count);
}

// The buffer belongs to the pair and is overwritten by each two-step run, so one pair must not be
// run from two threads at once.
void RunPixelConverterPair(PixelConverterPair& pair, const PixelRowJob& job)
{
    if (!pair.twoStep)
    {
        pair.first(job);
        return;
    }
    ReservePixelConverterBuffer(pair, job.count);
    // Each step works on a copy of the job with one pointer redirected to the buffer, so the
    // caller's job stays unchanged and both steps see the same count. The first step must finish
    // the whole row before the second reads it.
    PixelRowJob toHub = job;
    toHub.dst = pair.buffer;
    pair.first(toHub);
    PixelRowJob fromHub = job;
    fromHub.src = pair.buffer;
    pair.second(fromHub);
}
