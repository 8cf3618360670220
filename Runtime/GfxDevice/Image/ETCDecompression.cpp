/*
 * Decodes ETC2 RGB, RGB with one-bit alpha and RGB with EAC alpha blocks into RGBA pixels on the
 * CPU. The Decompress functions hand WalkBlocks a per-block function; it steps through the source
 * and gives each block its destination address and clipped size. A block is read as one big-endian
 * 64-bit number, so bit 63 is the top bit of its first byte. DecodeColorBlock works out the
 * block's mode, has a paint builder make four colours per sub-block and lets WritePaints look them
 * up by selector; planar blocks skip the paints and are computed per pixel.
 */
#include "Runtime/GfxDevice/Image/ETCDecompression.h"
#include <algorithm>
#include <cstring>

namespace
{
// Intensity modifiers per codeword, ordered +a, +b, -a, -b so that a
// selector's high bit × 2 + low bit indexes the row.
constexpr int32_t kETC1Modifiers[8][4] = {
    { 2, 8, -2, -8 }, { 5, 17, -5, -17 }, { 9, 29, -9, -29 }, { 13, 42, -13, -42 },
    { 18, 60, -18, -60 }, { 24, 80, -24, -80 }, { 33, 106, -33, -106 }, { 47, 183, -47, -183 },
};

constexpr int32_t kTHDistances[8] = { 3, 6, 11, 16, 23, 32, 41, 64 };

// The row comes from the block's four-bit table index, the column from a pixel's three-bit
// selector. The last four entries of a row mirror the first four as -v - 1: in row 0, -15 pairs
// with 14.
constexpr int32_t kEACModifiers[16][8] = {
    { -3, -6, -9, -15, 2, 5, 8, 14 }, { -3, -7, -10, -13, 2, 6, 9, 12 },
    { -2, -5, -8, -13, 1, 4, 7, 12 }, { -2, -4, -6, -13, 1, 3, 5, 12 },
    { -3, -6, -8, -12, 2, 5, 7, 11 }, { -3, -7, -9, -11, 2, 6, 8, 10 },
    { -4, -7, -8, -11, 3, 6, 7, 10 }, { -3, -5, -8, -11, 2, 4, 7, 10 },
    { -2, -6, -8, -10, 1, 5, 7, 9 }, { -2, -5, -8, -10, 1, 4, 7, 9 },
    { -2, -4, -8, -10, 1, 3, 7, 9 }, { -2, -5, -7, -10, 1, 4, 6, 9 },
    { -3, -4, -7, -10, 2, 3, 6, 9 }, { -1, -2, -3, -10, 0, 1, 2, 9 },
    { -4, -6, -8, -9, 3, 5, 7, 8 }, { -3, -5, -7, -9, 2, 4, 6, 8 },
};

enum class AlphaMode
{
    kOpaque,       // a = 255 everywhere
    kPunchThrough, // bit 33 is the opaque flag
    kColorOnly,    // alpha is left as it is
};

// The four paint colours of each sub-block (r, g, b, a), by selector.
using Paints = uint8_t[2][4][4];

uint32_t Bits(uint64_t block, int32_t low, int32_t count)
{
    return uint32_t(block >> low) & ((1u << count) - 1u);
}

uint8_t Clamp255(int32_t value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// These helpers widen a channel to 8 bits by repeating its top bits, so that the largest value
// reaches 255: 15 * 17 = 255, and five bits of 31 give 248 | 7 = 255.
int32_t Extend4(uint32_t v) { return int32_t(v * 17u); }
int32_t Extend5(uint32_t v) { return int32_t((v << 3) | (v >> 2)); }
int32_t Extend6(uint32_t v) { return int32_t((v << 2) | (v >> 4)); }
int32_t Extend7(uint32_t v) { return int32_t((v << 1) | (v >> 6)); }

// A signed 3-bit delta.
int32_t Delta3(uint32_t v)
{
    // Flipping the sign bit and subtracting 4 keeps 0..3 and maps 4..7 to -4..-1: 7 becomes 3 - 4
    // = -1.
    return int32_t(v ^ 4u) - 4;
}

// Inlined into the paint builders: eight calls a block.
[[gnu::always_inline]] inline void SetPaint(uint8_t* paint, const int32_t color[3], int32_t offset)
{
#pragma GCC unroll 3
    for (int32_t c = 0; c < 3; ++c)
        paint[c] = Clamp255(color[c] + offset);
    paint[3] = 255;
}

void ClearPaint(uint8_t* paint)
{
    paint[0] = paint[1] = paint[2] = paint[3] = 0;
}

// Individual and differential blocks: base colour plus the codeword's
// modifier per sub-block. Without the opaque flag (punch-through) selector 0
// takes the bare base colour and selector 2 is transparent.
void BaseModifierPaints(uint64_t block, const int32_t bases[2][3], bool transparentAllowed, Paints paints)
{
    const uint32_t codewords[2] = { Bits(block, 37, 3), Bits(block, 34, 3) };
#pragma GCC unroll 2
    for (int32_t sub = 0; sub < 2; ++sub)
#pragma GCC unroll 4
        for (int32_t selector = 0; selector < 4; ++selector)
        {
            const bool bare = transparentAllowed && selector == 0;
            // One offset serves all three channels, each clamped alone: base (10, 100, 250) with
            // codeword 1 and selector 1 becomes (27, 117, 255).
            SetPaint(paints[sub][selector], bases[sub], bare ? 0 : kETC1Modifiers[codewords[sub]][selector]);
        }
    if (transparentAllowed)
    {
        ClearPaint(paints[0][2]);
        ClearPaint(paints[1][2]);
    }
}

// T block: the first colour is a paint by itself, the second gives three, bare and plus or minus
// the distance. Only paints[0] is filled; DecodeColorBlock copies it to the second sub-block. The
// first colour's red skips bit 58, which takes part in the red overflow that marks this mode.
void TPaints(uint64_t block, Paints paints)
{
    const int32_t c1[3] = { Extend4((Bits(block, 59, 2) << 2) | Bits(block, 56, 2)), Extend4(Bits(block, 52, 4)), Extend4(Bits(block, 48, 4)) };
    const int32_t c2[3] = { Extend4(Bits(block, 44, 4)), Extend4(Bits(block, 40, 4)), Extend4(Bits(block, 36, 4)) };
    const int32_t d = kTHDistances[(Bits(block, 34, 2) << 1) | Bits(block, 32, 1)];
    SetPaint(paints[0][0], c1, 0);
    SetPaint(paints[0][1], c2, d);
    SetPaint(paints[0][2], c2, 0);
    SetPaint(paints[0][3], c2, -d);
}

// H block: each of the two colours gives a pair of paints, plus and minus the distance. Like
// TPaints it fills paints[0] only, and it gathers its bits from around those that make the green
// sum overflow.
void HPaints(uint64_t block, Paints paints)
{
    const int32_t c1[3] = { Extend4(Bits(block, 59, 4)), Extend4((Bits(block, 56, 3) << 1) | Bits(block, 52, 1)),
        Extend4((Bits(block, 51, 1) << 3) | (Bits(block, 47, 3))) };
    const int32_t c2[3] = { Extend4(Bits(block, 43, 4)), Extend4((Bits(block, 40, 3) << 1) | Bits(block, 39, 1)), Extend4(Bits(block, 35, 4)) };
    const int32_t value1 = (c1[0] << 16) | (c1[1] << 8) | c1[2];
    const int32_t value2 = (c2[0] << 16) | (c2[1] << 8) | c2[2];
    // Two index bits are stored; the lowest comes from comparing the colours as packed r, g, b
    // numbers, so the order of the two colours carries data. Equal colours count as 1: with both
    // stored bits 0 the distance is kTHDistances[1] = 6.
    const uint32_t index = (Bits(block, 34, 1) << 2) | (Bits(block, 32, 1) << 1) | (value1 >= value2 ? 1u : 0u);
    const int32_t d = kTHDistances[index];
    SetPaint(paints[0][0], c1, d);
    SetPaint(paints[0][1], c1, -d);
    SetPaint(paints[0][2], c2, d);
    SetPaint(paints[0][3], c2, -d);
}

// Planar block: the three stored colours belong to x = 0, y = 0, to x = 4 and to y = 4, and each
// pixel is taken from the plane through them. The last two points lie just outside the block.
void WritePlanar(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows, bool writeAlpha)
{
    const int32_t origin[3] = { Extend6(Bits(block, 57, 6)), Extend7((Bits(block, 56, 1) << 6) | Bits(block, 49, 6)),
        Extend6((Bits(block, 48, 1) << 5) | (Bits(block, 43, 2) << 3) | Bits(block, 39, 3)) };
    const int32_t horizontal[3] = { Extend6((Bits(block, 34, 5) << 1) | Bits(block, 32, 1)), Extend7(Bits(block, 25, 7)), Extend6(Bits(block, 19, 6)) };
    const int32_t vertical[3] = { Extend6(Bits(block, 13, 6)), Extend7(Bits(block, 6, 7)), Extend6(Bits(block, 0, 6)) };
    for (int32_t y = 0; y < rows; ++y)
    {
        uint8_t* pixel = destination + y * rowBytes;
        for (int32_t x = 0; x < columns; ++x, pixel += 4)
        {
            // The sum is four times the plane's value, and the 2 makes the shift round to nearest.
            // Origin 100, horizontal 120 and vertical 100 give (60 + 0 + 400 + 2) >> 2 = 115 at x
            // = 3. Steep planes leave 0..255, hence the clamp.
            for (int32_t c = 0; c < 3; ++c)
                pixel[c] = Clamp255((x * (horizontal[c] - origin[c]) + y * (vertical[c] - origin[c]) + 4 * origin[c] + 2) >> 2);
            if (writeAlpha)
                pixel[3] = 255;
        }
    }
}

// Whole blocks, the usual case, get constant bounds so that the loops
// unroll and each pixel's selector bits sit at a fixed place; the paints go
// as whole words.
template <bool WriteAlpha, bool Whole, bool Flip>
void WritePaintPixels(const uint32_t words[2][4], uint32_t selectors, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    const int32_t width = Whole ? 4 : columns;
    const int32_t height = Whole ? 4 : rows;
#pragma GCC unroll 4
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* pixel = destination + y * rowBytes;
#pragma GCC unroll 4
        for (int32_t x = 0; x < width; ++x, pixel += 4)
        {
            // Pixels are numbered down the columns. Pixel p has its low selector bit at bit p and
            // its high one at p + 16; shifting by p + 15 leaves that one at place 1. For x = 2, y
            // = 1, p is 9, so bits 25 and 9 are used.
            const int32_t p = 4 * x + y;
            const uint32_t selector = ((selectors >> (p + 15)) & 2u) | ((selectors >> p) & 1u);
            // A flipped block is split into top and bottom halves, an unflipped one into left and
            // right. Copying 3 bytes leaves the destination's alpha alone.
            memcpy(pixel, &words[Flip ? y >> 1 : x >> 1][selector], WriteAlpha ? 4 : 3);
        }
    }
}

template <bool WriteAlpha, bool Whole>
void WritePaintBlock(const uint32_t words[2][4], bool flip, uint32_t selectors, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    if (flip)
        WritePaintPixels<WriteAlpha, Whole, true>(words, selectors, destination, rowBytes, columns, rows);
    else
        WritePaintPixels<WriteAlpha, Whole, false>(words, selectors, destination, rowBytes, columns, rows);
}

void WritePaints(const Paints paints, bool flip, uint32_t selectors, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows, bool writeAlpha)
{
    uint32_t words[2][4];
    static_assert(sizeof(words) == sizeof(Paints));
    // Copying bytes keeps r, g, b, a order in memory whatever the machine's byte order, so the
    // first three bytes of a word are the colour.
    memcpy(words, paints, sizeof(words));
    const bool whole = columns == 4 && rows == 4;
    if (writeAlpha)
        (whole ? WritePaintBlock<true, true> : WritePaintBlock<true, false>)(words, flip, selectors, destination, rowBytes, columns, rows);
    else
        (whole ? WritePaintBlock<false, true> : WritePaintBlock<false, false>)(words, flip, selectors, destination, rowBytes, columns, rows);
}

void DecodeColorBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows, AlphaMode mode)
{
    const bool writeAlpha = mode != AlphaMode::kColorOnly;
    // Bit 33 has two meanings. In punch-through mode a clear bit allows transparent pixels and the
    // bases are differential either way; in the other modes a clear bit selects individual
    // four-bit bases.
    const bool flagBit = Bits(block, 33, 1) != 0;
    const bool transparentAllowed = mode == AlphaMode::kPunchThrough && !flagBit;
    Paints paints;
    bool flip = Bits(block, 32, 1) != 0;
    if (mode != AlphaMode::kPunchThrough && !flagBit)
    {
        const int32_t bases[2][3] = { { Extend4(Bits(block, 60, 4)), Extend4(Bits(block, 52, 4)), Extend4(Bits(block, 44, 4)) },
            { Extend4(Bits(block, 56, 4)), Extend4(Bits(block, 48, 4)), Extend4(Bits(block, 40, 4)) } };
        BaseModifierPaints(block, bases, false, paints);
    }
    else
    {
        const int32_t r = int32_t(Bits(block, 59, 5)), g = int32_t(Bits(block, 51, 5)), b = int32_t(Bits(block, 43, 5));
        const int32_t r2 = r + Delta3(Bits(block, 56, 3)), g2 = g + Delta3(Bits(block, 48, 3)), b2 = b + Delta3(Bits(block, 40, 3));
        // A sum outside 0..31 is not a colour but a mode signal: red out means T, else green means
        // H, else blue means planar. Red 30 with delta 3 makes 33, so a T block. Red must be
        // tested first, since more than one sum can be out of range.
        const auto outside = [](int32_t v) { return v < 0 || v > 31; };
        if (outside(r2) || outside(g2))
        {
            outside(r2) ? TPaints(block, paints) : HPaints(block, paints);
            // Must come before the copy below, so that both sub-blocks get the transparent
            // selector.
            if (transparentAllowed)
                ClearPaint(paints[0][2]);
            std::copy(&paints[0][0][0], &paints[0][0][0] + 16, &paints[1][0][0]);
            // T and H blocks use bit 32 as part of the distance index, not as a flip. With both
            // paint sets equal, either split reads the same colours.
            flip = false;
        }
        else if (outside(b2))
        {
            // Planar blocks have no selectors, so none of their pixels can be transparent, even
            // where punch-through allows it.
            WritePlanar(block, destination, rowBytes, columns, rows, writeAlpha);
            return;
        }
        else
        {
            const int32_t bases[2][3] = { { Extend5(uint32_t(r)), Extend5(uint32_t(g)), Extend5(uint32_t(b)) },
                { Extend5(uint32_t(r2)), Extend5(uint32_t(g2)), Extend5(uint32_t(b2)) } };
            BaseModifierPaints(block, bases, transparentAllowed, paints);
        }
    }
    WritePaints(paints, flip, uint32_t(block), destination, rowBytes, columns, rows, writeAlpha);
}

// Works byte by byte, so the source needs no alignment and the result does not depend on the
// machine's byte order.
uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    // Unrolled, the compiler sees one load and a byte swap.
#pragma GCC unroll 8
    for (int32_t i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

using BlockDecoder = void (*)(const uint8_t* block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows);

// Walks the source's blocks. The aligned walk stores whole blocks and is
// taken only when the destination holds the whole source; otherwise each
// block stores what falls inside the destination.
void WalkBlocks(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight,
    int32_t blockBytes, BlockDecoder decode)
{
    const int32_t blockRows = (height + 3) / 4;
    const int32_t blocksPerRow = (width + 3) / 4;
    const int32_t rowBytes = destinationWidth * 4;
    const bool aligned = width % 4 == 0 && height % 4 == 0 && destinationWidth >= width && destinationHeight >= height;
    for (int32_t i = 0; i < blockRows; ++i)
    {
        // Clipping is by the destination alone. Past its edge the count is zero or negative and
        // the block is skipped; with 5 destination columns, the second block gets min(4, 5 - 4) =
        // 1.
        const int32_t rows = aligned ? 4 : std::min(4, destinationHeight - 4 * i);
        // The source advances past skipped blocks too, which keeps the following block rows in
        // step.
        for (int32_t j = 0; j < blocksPerRow; ++j, source += blockBytes)
        {
            const int32_t columns = aligned ? 4 : std::min(4, destinationWidth - 4 * j);
            if (rows > 0 && columns > 0)
                decode(source, destination + size_t(4 * i) * size_t(rowBytes) + size_t(16 * j), rowBytes, columns, rows);
        }
    }
}
}

namespace
{
// As the paint writer: constant bounds for whole blocks.
template <bool Whole>
void WriteAlphas(uint64_t block, const uint8_t alphas[8], uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    const int32_t width = Whole ? 4 : columns;
    const int32_t height = Whole ? 4 : rows;
#pragma GCC unroll 4
    // The first pixel's three bits sit highest, at 45..47, and the rest follow down the columns: x
    // = 1, y = 0 reads from bit 45 - 12 = 33.
    for (int32_t y = 0; y < height; ++y)
#pragma GCC unroll 4
        for (int32_t x = 0; x < width; ++x)
            destination[y * rowBytes + x * 4 + 3] = alphas[Bits(block, 45 - 3 * (4 * x + y), 3)];
}
}

void DecodeETC2RGBBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    DecodeColorBlock(block, destination, rowBytes, columns, rows, AlphaMode::kOpaque);
}

void DecodeETC2RGBA1Block(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    DecodeColorBlock(block, destination, rowBytes, columns, rows, AlphaMode::kPunchThrough);
}

// Leaves the alpha bytes untouched, so it can run before or after DecodeEACAlphaBlock on the same
// pixels.
void DecodeETC2ColorBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    DecodeColorBlock(block, destination, rowBytes, columns, rows, AlphaMode::kColorOnly);
}

// Writes alpha bytes only. The eight possible alphas are worked out first, then picked per pixel:
// base 128, multiplier 2 and table 0 give 128 - 30 = 98 for selector 3 and 128 + 28 = 156 for
// selector 7. A multiplier of 0 gives each pixel the base.
void DecodeEACAlphaBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows)
{
    const int32_t base = int32_t(Bits(block, 56, 8));
    const int32_t multiplier = int32_t(Bits(block, 52, 4));
    const int32_t* modifiers = kEACModifiers[Bits(block, 48, 4)];
    uint8_t alphas[8];
    for (int32_t selector = 0; selector < 8; ++selector)
        alphas[selector] = Clamp255(base + modifiers[selector] * multiplier);
    if (columns == 4 && rows == 4)
        WriteAlphas<true>(block, alphas, destination, rowBytes, columns, rows);
    else
        WriteAlphas<false>(block, alphas, destination, rowBytes, columns, rows);
}

void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight)
{
    WalkBlocks(destination, source, width, height, destinationWidth, destinationHeight, 8,
        [](const uint8_t* block, uint8_t* pixels, int32_t rowBytes, int32_t columns, int32_t rows) {
            DecodeETC2RGBBlock(ReadBigEndian64(block), pixels, rowBytes, columns, rows);
        });
}

void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight)
{
    WalkBlocks(destination, source, width, height, destinationWidth, destinationHeight, 8,
        [](const uint8_t* block, uint8_t* pixels, int32_t rowBytes, int32_t columns, int32_t rows) {
            DecodeETC2RGBA1Block(ReadBigEndian64(block), pixels, rowBytes, columns, rows);
        });
}

// Each 16-byte block holds its alpha half first and its colour half second, the reverse of the
// order in which they must be decoded.
void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight)
{
    WalkBlocks(destination, source, width, height, destinationWidth, destinationHeight, 16,
        [](const uint8_t* block, uint8_t* pixels, int32_t rowBytes, int32_t columns, int32_t rows) {
            // The opaque colour decoder stores whole pixels; their alpha is
            // overwritten next.
            DecodeETC2RGBBlock(ReadBigEndian64(block + 8), pixels, rowBytes, columns, rows);
            DecodeEACAlphaBlock(ReadBigEndian64(block), pixels, rowBytes, columns, rows);
        });
}
