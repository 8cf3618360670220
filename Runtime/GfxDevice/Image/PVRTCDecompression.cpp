/*
 * Decodes PVRTC textures at 2 or 4 bits per pixel to RGBA bytes. Each pixel lies between the
 * centres of four blocks, P, Q, R and S. Their two colours are interpolated into an A and a B
 * value, and a per-pixel modulation weight blends the two. The main loop finds the four blocks
 * through twiddled addresses, unpacks them only when they change, and wraps around at the image
 * edges.
 */
#include "Runtime/GfxDevice/Image/PVRTCDecompression.h"
#include <algorithm>
#include <cstring>

namespace
{
// Bit positions k with 2^k below the shorter side.
uint32_t InterleavedBitCount(uint32_t yBlocks, uint32_t xBlocks)
{
    const uint32_t shorter = std::min(yBlocks, xBlocks);
    uint32_t n = 0;
    // A 16 x 4 block grid gives 2, since 2^2 is no longer below 4.
    while ((uint32_t(1) << n) < shorter)
        ++n;
    return n;
}

uint32_t SpreadBits(uint32_t value, uint32_t count, uint32_t firstBit)
{
    uint32_t result = 0;
    for (uint32_t k = 0; k < count; ++k)
        result |= ((value >> k) & 1u) << (2 * k + firstBit);
    return result;
}

// Widens one 16-bit colour to 5 bits for red, green and blue and 4 bits for alpha. The top bit
// marks an opaque colour. Missing low bits are filled from the top of the channel so that full
// intensity stays 31.
void UnpackPVRTCColor(uint32_t c, bool isColorA, int32_t out[4])
{
    if ((c & 0x8000u) != 0)
    {
        out[0] = int32_t((c >> 10) & 31);
        out[1] = int32_t((c >> 5) & 31);
        int32_t blue = int32_t(c & 31);
        if (isColorA)
            blue |= blue >> 4;
        out[2] = blue;
        out[3] = 15;
    }
    else
    {
        // Four stored bits become five: 8 gives 16 | 1 = 17, and 15 gives 31.
        out[0] = int32_t(((c >> 7) & 30) | ((c >> 11) & 1));
        out[1] = int32_t(((c >> 3) & 30) | ((c >> 7) & 1));
        int32_t blue = int32_t((c & 15) << 1);
        // Colour A has only three blue bits here, so two are repeated: 14 shifts to 28, and 28 | 3
        // = 31. Colour B repeats one.
        blue |= isColorA ? blue >> 3 : blue >> 4;
        out[2] = blue;
        // Three alpha bits doubled give 0 to 14, so 15 is reached only by opaque colours.
        out[3] = int32_t((c >> 11) & 14);
    }
}

void Interpolate(const int32_t p[4], const int32_t qMinusP[4], const int32_t r[4], const int32_t sMinusR[4], int32_t u, int32_t v,
    int32_t scale, int32_t colorShift, int32_t alphaShift, int32_t out[4])
{
    for (int k = 0; k < 4; ++k)
    {
        const int32_t top = scale * p[k] + u * qMinusP[k];
        const int32_t bottom = scale * r[k] + u * sMinusR[k];
        // Equals (4 - v) * top + v * bottom, as a block is four rows high at both bit rates. The
        // result is the colour times 4 * scale.
        int32_t s = 4 * top + v * (bottom - top);
        if (k < 3)
        {
            // At 4 bpp, 31 * 16 = 496 shifts to 248, and adding 248 >> 5 = 7 gives 255. At 2 bpp,
            // 31 * 32 = 992 needs a shift of 2 to reach the same 248.
            s >>= colorShift;
            s += s >> 5;
        }
        else
        {
            // Alpha starts from 4 bits: 15 * 16 = 240, and adding 240 >> 4 = 15 gives 255. The 2
            // bpp shift of 1 makes up for the doubled scale.
            s >>= alphaShift;
            s += s >> 4;
        }
        out[k] = s;
    }
}

// Shares of colour B in eighths: 0 is pure A and 8 pure B.
constexpr int32_t kModulationWeights[4] = { 0, 3, 5, 8 };
// 4 bpp punch-through mode: value 2 blends halfway and clears alpha.
constexpr int32_t kPunchThroughWeights[4] = { 0, 4, 4, 8 };

enum ModulationMode : uint8_t
{
    kModDirect = 0,
    kModInterpolateBoth = 1,
    kModInterpolateHorizontal = 2,
    kModInterpolateVertical = 3,
    kModPunchThrough = 4
};

// The modulation of a 2 x 2 block neighbourhood: 8 rows of 16 (2 bpp) or 8
// (4 bpp) pixels, each a 2-bit value and its block's mode.
struct ModulationWindow
{
    uint8_t value[8][16];
    uint8_t mode[8][16];
};

uint32_t ReadWord(const uint8_t* bytes)
{
    // Assembled byte by byte, so the result depends neither on the host's byte order nor on the
    // alignment of the data.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void UnpackModulation4bpp(uint32_t modulation, bool punchThrough, int32_t ox, int32_t oy, ModulationWindow& window)
{
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            window.value[oy + y][ox + x] = uint8_t(modulation & 3);
            window.mode[oy + y][ox + x] = punchThrough ? kModPunchThrough : kModDirect;
            // The lowest bits belong to the top left pixel and the order runs along the rows:
            // pixel (1, 2) comes from bits 18 and 19.
            modulation >>= 2;
        }
}

void UnpackModulation2bpp(uint32_t modulation, bool interpolated, int32_t ox, int32_t oy, ModulationWindow& window)
{
    if (!interpolated)
    {
        // One bit per pixel: fully A or fully B.
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 8; ++x)
            {
                // 3 and 0 index the weights 8 and 0, so ModulationWeight needs no separate case
                // for one-bit blocks.
                window.value[oy + y][ox + x] = (modulation & 1) != 0 ? 3 : 0;
                window.mode[oy + y][ox + x] = kModDirect;
                modulation >>= 1;
            }
        return;
    }
    // Two bits for every other pixel in a checkerboard; bit 0 selects the
    // single-axis modes, whose choice then sits in the centre pixel's low bit
    // (bit 20) while bit 21 alone gives that pixel's value.
    uint8_t mode = kModInterpolateBoth;
    if ((modulation & 1) != 0)
    {
        // Bit 20 must be read before the next line overwrites it with a copy of bit 21. That pair
        // is the eleventh stored value, pixel (4, 2) of the block.
        mode = (modulation & (1u << 20)) != 0 ? kModInterpolateVertical : kModInterpolateHorizontal;
        modulation = (modulation & (1u << 21)) != 0 ? modulation | (1u << 20) : modulation & ~(1u << 20);
    }
    // Bit 0 served as the mode selector, so the first pixel keeps one real bit, and doubling it
    // gives 0 or 3.
    modulation = (modulation & 2) != 0 ? modulation | 1u : modulation & ~1u;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            window.mode[oy + y][ox + x] = mode;
            // Four of the eight pixels in each row have stored values, 16 in all. The zero at the
            // others is never used as a weight, because they are interpolated and their direct
            // neighbours all lie on stored positions.
            if (((x ^ y) & 1) == 0)
            {
                window.value[oy + y][ox + x] = uint8_t(modulation & 3);
                modulation >>= 2;
            }
            else
                window.value[oy + y][ox + x] = 0;
        }
}

// The weight (0-8) of window pixel (x, y); punchThrough set when the pixel's
// alpha is cleared.
int32_t ModulationWeight(const ModulationWindow& window, int32_t x, int32_t y, bool& punchThrough)
{
    const uint8_t mode = window.mode[y][x];
    const uint8_t value = window.value[y][x];
    punchThrough = false;
    switch (mode)
    {
        case kModPunchThrough:
            punchThrough = value == 2;
            return kPunchThroughWeights[value];
        case kModDirect:
            return kModulationWeights[value];
        default:
            break;
    }
    // Blocks sit at even offsets in the window, so this parity agrees with the one used when
    // unpacking.
    if (((x ^ y) & 1) == 0)
        return kModulationWeights[value];
    // DecompressPVRTC asks only for the middle of the window, at 2 bpp x from 4 to 11 and y from 2
    // to 5, so the neighbours are inside the arrays. They may belong to another block and are read
    // by value, whatever that block's mode.
    const int32_t left = kModulationWeights[window.value[y][x - 1]], right = kModulationWeights[window.value[y][x + 1]];
    const int32_t up = kModulationWeights[window.value[y - 1][x]], down = kModulationWeights[window.value[y + 1][x]];
    // Rounded to nearest: 8, 8, 3 and 0 sum to 19, and 21 / 4 gives 5.
    if (mode == kModInterpolateBoth)
        return (left + right + up + down + 2) / 4;
    if (mode == kModInterpolateHorizontal)
        return (left + right + 1) / 2;
    return (up + down + 1) / 2;
}

// Unpacks P, Q, R and S (colours and modulation) and forms Q - P and S - R.
void UnpackNeighbourhood(const uint8_t* source, const size_t addresses[4], int32_t bw, bool twoBitsPerPixel, int32_t colors[4][2][4],
    ModulationWindow& window)
{
    for (int b = 0; b < 4; ++b)
    {
        const uint32_t words[2] = { ReadWord(source + addresses[b]), ReadWord(source + addresses[b] + 4) };
        UnpackPVRTCColors(words, colors[b]);
        // Bit 0 of b selects the right column and bit 1 the lower row, so P, Q, R and S fill the
        // window from left to right, top to bottom.
        const int32_t ox = (b & 1) * bw, oy = (b >> 1) * 4;
        const bool modeFlag = (words[1] & 1) != 0;
        if (twoBitsPerPixel)
            UnpackModulation2bpp(words[0], modeFlag, ox, oy, window);
        else
            UnpackModulation4bpp(words[0], modeFlag, ox, oy, window);
    }
    // Runs after all four blocks are unpacked. From here on, entries 1 and 3 hold differences,
    // which may be negative, and no longer colours.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k)
        {
            colors[1][c][k] -= colors[0][c][k];
            colors[3][c][k] -= colors[2][c][k];
        }
}

bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
}

// Y takes the even address bits and X the odd ones. The longer side's remaining bits go above the
// interleaved part. With 8 rows of 2 blocks n is 1, so row 5 gives 1 + (2 << 2) = 9, and column 1
// adds 2 for block 11.
uint32_t TwiddleBlockY(uint32_t yBlocks, uint32_t xBlocks, uint32_t by)
{
    const uint32_t n = InterleavedBitCount(yBlocks, xBlocks);
    uint32_t result = SpreadBits(by, n, 0);
    if (yBlocks >= xBlocks)
        result += (by >> n) << (2 * n);
    return result;
}

uint32_t TwiddleBlockX(uint32_t yBlocks, uint32_t xBlocks, uint32_t bx)
{
    const uint32_t n = InterleavedBitCount(yBlocks, xBlocks);
    uint32_t result = SpreadBits(bx, n, 1);
    if (yBlocks < xBlocks)
        result += (bx >> n) << (2 * n);
    return result;
}

void UnpackPVRTCColors(const uint32_t block[2], int32_t colors[2][4])
{
    // Bit 0 is the block's mode flag and is masked so that it does not leak into the blue of
    // colour A.
    UnpackPVRTCColor(block[1] & 0xFFFEu, true, colors[0]);
    UnpackPVRTCColor(block[1] >> 16, false, colors[1]);
}

void InterpolatePVRTCColors4bpp(const int32_t p[4], const int32_t qMinusP[4], const int32_t r[4], const int32_t sMinusR[4], int32_t u, int32_t v, int32_t out[4])
{
    Interpolate(p, qMinusP, r, sMinusR, u, v, 4, 1, 0, out);
}

void InterpolatePVRTCColors2bpp(const int32_t p[4], const int32_t qMinusP[4], const int32_t r[4], const int32_t sMinusR[4], int32_t u, int32_t v, int32_t out[4])
{
    Interpolate(p, qMinusP, r, sMinusR, u, v, 8, 2, 1, out);
}

bool DecompressPVRTC(const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    // The wrap-around masks and the twiddled addressing hold for power-of-two
    // sizes only; other sizes would address blocks past the data.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return false;
    const int32_t bw = twoBitsPerPixel ? 8 : 4;
    // PVRTC stores at least two blocks per axis, so a 4 x 4 image at 4 bpp still reads 2 x 2
    // blocks, 32 bytes.
    const uint32_t xBlocks = uint32_t(std::max(2, width / bw));
    const uint32_t yBlocks = uint32_t(std::max(2, height / 4));

    ModulationWindow window;
    int32_t colors[4][2][4];   // P, Q - P, R, S - R; colour A and B
    // Real addresses are multiples of 8, so this start value matches none and the first pixel has
    // its blocks unpacked.
    size_t addresses[4] = { SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX };
    for (int32_t y = 0; y < destinationHeight; ++y)
    {
        uint8_t* row = destination + size_t(y) * size_t(destinationWidth) * 4;
        // Shifting by half a block puts the pixel between block centres. At height 16, y = 0
        // becomes 14, block row 3; the row below it wraps to 0, and v is 2, halfway between them.
        const uint32_t by = uint32_t(((y - 2) & (height - 1)) / 4);
        const uint32_t by1 = (by + 1) & (yBlocks - 1);
        const int32_t v = (y - 2) & 3;
        const uint32_t blockY[2] = { TwiddleBlockY(yBlocks, xBlocks, by), TwiddleBlockY(yBlocks, xBlocks, by1) };
        // Reset for each row, because by may have changed while bx has not.
        uint32_t lastBx = UINT32_MAX;
        for (int32_t x = 0; x < destinationWidth; ++x)
        {
            const uint32_t bx = uint32_t(((x - bw / 2) & (width - 1)) / bw);
            if (bx != lastBx)
            {
                lastBx = bx;
                const uint32_t bx1 = (bx + 1) & (xBlocks - 1);
                const uint32_t blockX[2] = { TwiddleBlockX(yBlocks, xBlocks, bx), TwiddleBlockX(yBlocks, xBlocks, bx1) };
                const size_t next[4] = { 8 * size_t(blockY[0] + blockX[0]), 8 * size_t(blockY[0] + blockX[1]),
                    8 * size_t(blockY[1] + blockX[0]), 8 * size_t(blockY[1] + blockX[1]) };
                // With equal source and destination widths, a row ends in the same wrapped block
                // in which the next begins: at width 16 and 4 bpp, x = 15 and x = 0 both give 3.
                // The unpacked window can then carry over.
                if (memcmp(next, addresses, sizeof(next)) != 0)
                {
                    memcpy(addresses, next, sizeof(next));
                    UnpackNeighbourhood(source, addresses, bw, twoBitsPerPixel, colors, window);
                }
            }
            const int32_t u = (x - bw / 2) & (bw - 1);
            int32_t a[4], b[4];
            if (twoBitsPerPixel)
            {
                InterpolatePVRTCColors2bpp(colors[0][0], colors[1][0], colors[2][0], colors[3][0], u, v, a);
                InterpolatePVRTCColors2bpp(colors[0][1], colors[1][1], colors[2][1], colors[3][1], u, v, b);
            }
            else
            {
                InterpolatePVRTCColors4bpp(colors[0][0], colors[1][0], colors[2][0], colors[3][0], u, v, a);
                InterpolatePVRTCColors4bpp(colors[0][1], colors[1][1], colors[2][1], colors[3][1], u, v, b);
            }
            bool punchThrough;
            // Adding the half block back turns the offset from P's centre into a window position:
            // 2 to 5 across at 4 bpp, 4 to 11 at 2 bpp.
            const int32_t weight = ModulationWeight(window, u + bw / 2, v + 2, punchThrough);
            uint8_t* pixel = row + size_t(x) * 4;
            // The weight is at most 8, so the result stays between a and b: 255 and 0 at weight 3
            // give 1275 >> 3 = 159.
            for (int k = 0; k < 4; ++k)
                pixel[k] = uint8_t((8 * a[k] + (b[k] - a[k]) * weight) >> 3);
            // Done after the blend, so the pixel keeps its halfway colour and loses only its
            // alpha.
            if (punchThrough)
                pixel[3] = 0;
        }
    }
    return true;
}
