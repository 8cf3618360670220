#pragma once
// Texture format codes and the rules every texture and image follows by its
// format: bytes per pixel, block layout, image byte sizes, the device upload
// size, and which compressed formats the device lacks.
#include <cstddef>
#include <cstdint>

enum TextureFormat : int32_t
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatRG16Packed = 21,
    kTexFormatRGB9e5Float = 22,
    kTexFormatRGBFloat = 23,
    kTexFormatBC6H = 24,
    kTexFormatBC7 = 25,
    kTexFormatBC4 = 26,
    kTexFormatBC5 = 27,
    kTexFormatDXT1Crunched = 28,
    kTexFormatDXT5Crunched = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatETC_RGB4_3DS = 60,
    kTexFormatETC_RGBA8_3DS = 61,
    kTexFormatRG16 = 62,
    kTexFormatR8 = 63,
    kTexFormatImageOnly = 1000
};

enum { kTextureFormatTableSize = 64, kMaxBytesPerPixel = 16 };

// Bytes per pixel of an uncompressed format; 0 for codes outside 1-63 that
// carry no pixels and for every block format.
int32_t GetBytesFromTextureFormat(int32_t format);
int32_t GetUncompressedBytesPerPixel(int32_t format);
inline int32_t GetMaxBytesPerPixel() { return kMaxBytesPerPixel; }
inline int32_t GetRowBytesFromWidthAndFormat(int32_t width, int32_t format) { return width * GetBytesFromTextureFormat(format); }

bool IsCompressedTextureFormat(int32_t format);
bool IsValidTextureFormat(int32_t format);
bool IsFloatTextureFormat(int32_t format);
bool IsHalfTextureFormat(int32_t format);
bool IsHDRTextureFormat(int32_t format);
bool HasAlphaTextureFormat(int32_t format);
// Formats whose image references keep a pixel pointer.
bool IsPixelBearingTextureFormat(int32_t format);
// 4 for the 4x4-aligned block formats, else 1.
int32_t GetTextureFormatBlockWidth(int32_t format);
// Smallest width and height an image gets when it is decompressed.
int32_t GetTextureFormatMinDecompressSize(int32_t format);

bool IsDepthRenderTextureFormat(int32_t format);
bool IsHighPrecisionRenderTextureFormat(int32_t format);

// The square block footprint of an ASTC format (4-12), 0 for other formats.
int32_t GetASTCBlockFootprint(int32_t format);

// Byte size of one width x height image (0 when a side is not positive).
// 64-bit: large sizes of the wide formats do not wrap.
size_t CalculateImageSize(int32_t width, int32_t height, int32_t format);

// One axis of a texture as the device allocates it.
int32_t GetUploadTextureSize(int32_t size, bool hasMipMap, int32_t format);
bool IsNPOTTextureAllowed(bool hasMipMap);
// The source mip level closest to a target size (0 when the target is larger).
int32_t CalculateMipLevelForSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight);

// A compressed format the device cannot sample.
bool IsCompressedFormatUnsupported(int32_t format);
// The format an unsupported compressed format is expanded to.
int32_t GetDecompressionTargetFormat(int32_t format);
// The console line the back ends print when they expand a format.
void PrintDecompressionWarning(int32_t format);

// Swaps the 16-bit or 32-bit words of data read with the other byte order.
void ByteSwapTextureData(int32_t format, void* data, size_t byteCount);
