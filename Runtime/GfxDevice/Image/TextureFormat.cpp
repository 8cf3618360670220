/*
 * Answers questions about a texture format code from a byte table and a group of 64-bit masks that
 * hold one bit per code. Image sizes come from a per-format block rule, then the ASTC footprint,
 * then plain bytes per pixel. Upload sizing and the support checks read GetGraphicsCaps() on each
 * call, so their answers follow the current caps. Code 1000 lies outside both the table and the
 * masks and is matched by explicit comparisons.
 */
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include <algorithm>
#include <bit>
#include <utility>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Indexed by format code. Zero marks codes with no bytes-per-pixel value: the block formats, the
// unused codes, and 60 and 61.
constexpr uint8_t kBytesPerPixel[kTextureFormatTableSize] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2,      // 0-9
    0, 0, 0, 2, 4, 2, 4, 8, 4, 8,       // 10-19
    16, 2, 4, 12, 0, 0, 0, 0, 0, 0,     // 20-29
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // 30-39
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // 40-49
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // 50-59
    0, 0, 2, 1                          // 60-63
};

// Bit i stands for format code i.
constexpr uint64_t Bits(int first, int last)
{
    // Both ends are included: Bits(10, 12) gives 0x1C00. The mask and the shifted 1 are 64-bit
    // because codes reach 63, and last must not go beyond that.
    uint64_t mask = 0;
    for (int i = first; i <= last; ++i)
        mask |= uint64_t(1) << i;
    return mask;
}

// Codes 60 and 61 are not members, although CalculateImageSize gives them block-style sizes.
constexpr uint64_t kCompressed = Bits(10, 12) | Bits(24, 36) | Bits(41, 59);
// Leaves out 0, 37-40 and the crunched codes 28 and 29, so a code can be compressed without being
// valid.
constexpr uint64_t kValid = Bits(1, 27) | Bits(30, 36) | Bits(41, 63);
constexpr uint64_t kFloat = Bits(6, 6) | Bits(18, 20) | Bits(23, 23);
constexpr uint64_t kHalf = Bits(15, 17);
// Wider than kFloat and kHalf together: 22 and 24 are HDR but belong to neither.
constexpr uint64_t kHDR = Bits(6, 6) | Bits(15, 20) | Bits(22, 24);
constexpr uint64_t kAlpha = Bits(1, 2) | Bits(4, 6) | Bits(9, 9) | Bits(11, 14) | Bits(17, 17) | Bits(20, 20) | Bits(25, 25)
    | Bits(31, 31) | Bits(33, 33) | Bits(36, 36) | Bits(46, 47) | Bits(54, 59) | Bits(61, 61);
// The PVRTC and ASTC codes are absent, so their upload sizes are not rounded to a block.
constexpr uint64_t kBlock4 = Bits(10, 12) | Bits(24, 29) | Bits(34, 36) | Bits(41, 47);
constexpr uint64_t kPixelBearing = Bits(1, 8) | Bits(13, 23) | Bits(62, 63);
// Differs from kBlock4 only by lacking the crunched codes 28 and 29.
constexpr uint64_t kMinDecompress4 = Bits(10, 12) | Bits(24, 27) | Bits(34, 36) | Bits(41, 47);

bool InSet(uint64_t set, int32_t format)
{
    // The range test must come before the shift, since shifting by a negative count or by 64 and
    // more is undefined. Code 1000 is therefore in no set.
    return format >= 0 && format < kTextureFormatTableSize && ((set >> format) & 1) != 0;
}

size_t BlockBytes(int32_t width, int32_t height, int32_t blockSize, size_t bytesPerBlock)
{
    // Partial blocks count as whole ones: 5x5 in blocks of 4 is 2 across and 2 down, or 64 bytes
    // at 16 per block. Widening before the addition keeps sizes near the int32 limit from
    // overflowing.
    const size_t across = (size_t(width) + blockSize - 1) / blockSize;
    const size_t down = (size_t(height) + blockSize - 1) / blockSize;
    return across * down * bytesPerBlock;
}

// Sizes come from files: both roundings stop at the largest int32 power of
// two rather than wrap.
int32_t RoundUpToMultiple(int32_t size, int32_t multiple)
{
    // 30 rounded to a multiple of 4 is 33 / 4 * 4 = 32. 0x7FFFFFFE would round to 2^31, which
    // int32 cannot hold, so the 64-bit result is cut to 2^30 before the cast.
    const int64_t rounded = (int64_t(size) + multiple - 1) / multiple * multiple;
    return int32_t(std::min<int64_t>(rounded, int64_t(1) << 30));
}

int32_t NextPowerOfTwo(int32_t size)
{
    // Above 2^30 the next power is 2^31, which would turn negative in an int32.
    if (size > (1 << 30))
        return 1 << 30;
    // Zero and negative sizes give 1 and never reach the unsigned cast, where a negative would
    // become huge.
    return size <= 1 ? 1 : int32_t(std::bit_ceil(uint32_t(size)));
}

int32_t FloorLog2(int32_t value)
{
    // 1000 needs 10 bits, so its log is 9. Values of 1 and below give 0, which keeps zero from
    // yielding -1.
    return value <= 1 ? 0 : std::bit_width(uint32_t(value)) - 1;
}
}

int32_t GetBytesFromTextureFormat(int32_t format)
{
    if (format == kTexFormatImageOnly)
        return 4;
    return format >= 0 && format < kTextureFormatTableSize ? kBytesPerPixel[format] : 0;
}

int32_t GetUncompressedBytesPerPixel(int32_t format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
}

bool IsCompressedTextureFormat(int32_t format) { return InSet(kCompressed, format); }
bool IsValidTextureFormat(int32_t format) { return InSet(kValid, format); }
bool IsFloatTextureFormat(int32_t format) { return InSet(kFloat, format); }
bool IsHalfTextureFormat(int32_t format) { return InSet(kHalf, format); }
bool IsHDRTextureFormat(int32_t format) { return InSet(kHDR, format); }
bool HasAlphaTextureFormat(int32_t format) { return InSet(kAlpha, format); }

bool IsPixelBearingTextureFormat(int32_t format)
{
    return format == kTexFormatImageOnly || InSet(kPixelBearing, format);
}

int32_t GetTextureFormatBlockWidth(int32_t format)
{
    return InSet(kBlock4, format) ? 4 : 1;
}

int32_t GetTextureFormatMinDecompressSize(int32_t format)
{
    // Formats with neither a case here nor a bit in kMinDecompress4, such as ASTC and the crunched
    // codes, get 1.
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return 16;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
        case kTexFormatETC_RGB4_3DS:
        case kTexFormatETC_RGBA8_3DS:
            return 8;
        default:
            return InSet(kMinDecompress4, format) ? 4 : 1;
    }
}

bool IsDepthRenderTextureFormat(int32_t format)
{
    return format == 1 || format == 3;
}

bool IsHighPrecisionRenderTextureFormat(int32_t format)
{
    return (format >= 1 && format <= 3) || (format >= 11 && format <= 15) || format == 22;
}

int32_t GetASTCBlockFootprint(int32_t format)
{
    // The RGB codes 48-53 and the RGBA codes 54-59 list the same sizes in the same order, so the
    // remainder serves both: 58 gives 10 % 6 = 4, a footprint of 10.
    static constexpr int32_t kFootprints[6] = { 4, 5, 6, 8, 10, 12 };
    if (format < kTexFormatASTC_RGB_4x4 || format > kTexFormatASTC_RGBA_12x12)
        return 0;
    return kFootprints[(format - kTexFormatASTC_RGB_4x4) % 6];
}

size_t CalculateImageSize(int32_t width, int32_t height, int32_t format)
{
    // Negative sides must leave here, because the size_t casts below would make them enormous.
    if (width <= 0 || height <= 0)
        return 0;
    const size_t w = size_t(width), h = size_t(height);
    // Raises each side to at least 4, so a 2x2 image still fills one block: 16 pixels, which is 8
    // bytes at 4 bits per pixel and 16 at 8 bits.
    const size_t padded = std::max<size_t>(w, 4) * std::max<size_t>(h, 4);
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatBC4:
        case kTexFormatATC_RGB4:
            return BlockBytes(width, height, 4, 8);
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatBC6H:
        case kTexFormatBC7:
        case kTexFormatBC5:
        case kTexFormatATC_RGBA8:
            return BlockBytes(width, height, 4, 16);
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // 2 bits per pixel with a 16x8 minimum: a 1x1 image takes 128 * 2 / 8 = 32 bytes.
            return (std::max<size_t>(w, 16) * std::max<size_t>(h, 8) * 2 + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return (std::max<size_t>(w, 8) * std::max<size_t>(h, 8) * 4 + 7) / 8;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        case kTexFormatETC_RGB4_3DS:
            return (padded * 4 + 7) / 8;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
        case kTexFormatETC_RGBA8_3DS:
            return padded;
        case kTexFormatRG16Packed:
            return 2 * w * h;
        default:
            break;
    }
    // An ASTC block takes 16 bytes whatever its footprint, so 13x1 at 12x12 needs two blocks, 32
    // bytes.
    if (const int32_t footprint = GetASTCBlockFootprint(format); footprint != 0)
        return BlockBytes(width, height, footprint, 16);
    // The crunched codes end up here and get 0 from the table, as their size does not follow from
    // width and height.
    return h * w * size_t(GetBytesFromTextureFormat(format));
}

bool IsNPOTTextureAllowed(bool hasMipMap)
{
    // Level 2 allows any size, level 1 only textures without mips, and level 0 none.
    const int32_t support = GetGraphicsCaps().npotSupport;
    return hasMipMap ? support == 2 : support >= 1;
}

int32_t GetUploadTextureSize(int32_t size, bool hasMipMap, int32_t format)
{
    // Block rounding goes first; for a positive size a later power of two is then at least the
    // block width and still a multiple of it.
    size = RoundUpToMultiple(size, GetTextureFormatBlockWidth(format));
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Matters at level 1 without mips: 100 becomes 128 for DXT1 but stays 100 for RGBA32. If both
    // roundings run, the second changes nothing.
    if (IsCompressedTextureFormat(format) && caps.npotSupport <= 1 && caps.compressedTexturesNeedPowerOfTwo)
        size = NextPowerOfTwo(size);
    if (!IsNPOTTextureAllowed(hasMipMap))
        size = NextPowerOfTwo(size);
    return size;
}

int32_t CalculateMipLevelForSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight)
{
    // The axis that must shrink more decides: 1024x512 to 256x256 gives max(10 - 8, 9 - 8) = 2.
    // The number of mips the source has is not considered.
    const int32_t level = std::max(FloorLog2(srcWidth) - FloorLog2(dstWidth), FloorLog2(srcHeight) - FloorLog2(dstHeight));
    return std::max(level, 0);
}

bool IsCompressedFormatUnsupported(int32_t format)
{
    // The compressed test also guards the array index, since it holds only for codes within 0-63.
    return IsCompressedTextureFormat(format) && GetGraphicsCaps().supportsTextureFormat[format] == 0;
}

int32_t GetDecompressionTargetFormat(int32_t format)
{
    // BC6H is HDR, so it keeps a half-float target where the device has one. The RGBA32 fallback
    // is returned without asking the caps.
    if (format == kTexFormatBC6H && GetGraphicsCaps().supportsTextureFormat[kTexFormatRGBAHalf] != 0)
        return kTexFormatRGBAHalf;
    return kTexFormatRGBA32;
}

void PrintDecompressionWarning(int32_t format)
{
    // Stays null for codes outside the ranges below, such as 60, and the message then shows the
    // number instead.
    const char* family = nullptr;
    if (format >= 10 && format <= 12)
        family = "DXT";
    else if (format >= 30 && format <= 33)
        family = "PVRTC";
    else if (format == 34)
        family = "ETC";
    else if (format == 35 || format == 36)
        family = "ATC";
    else if (format >= 41 && format <= 44)
        family = "EAC";
    else if (format >= 45 && format <= 47)
        family = "ETC2";
    else if (format >= 48 && format <= 59)
        family = "ASTC";
    else if (format == 24 || format == 25)
        family = "BC6H/BC7";
    else if (format == 26 || format == 27)
        family = "BC4/BC5";
    else if (format == 28 || format == 29)
        family = "Crunch";
    if (family != nullptr)
        PrintToConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintToConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
}

void ByteSwapTextureData(int32_t format, void* data, size_t byteCount)
{
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        // Testing i + 2 against the count leaves an odd last byte alone and handles a count of 0
        // without underflow.
        for (size_t i = 0; i + 2 <= byteCount; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        // Reverses each four-byte word, so 1 2 3 4 becomes 4 3 2 1; a shorter tail is left as it
        // is.
        for (size_t i = 0; i + 4 <= byteCount; i += 4)
        {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
}
