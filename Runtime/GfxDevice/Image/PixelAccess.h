#pragma once
// Reading and writing texture pixels one at a time, as bilinear samples and
// as rectangles, in 8-bit or float colours, for every format that has a
// per-pixel layout; compressed formats are read by decoding only the blocks
// that cover what is asked. Rectangles are row-major, row y first.
#include <cstdint>

struct ColorRGBAf;
struct ColorRGBA32;
class ImageReference;

// Writes the format 1000 byte order: a, b, g, r.
enum { kPixelFormatABGR32 = 1000 };

// One pixel to a colour; channels the layout lacks read as 1 (255), Alpha8
// as (1, 1, 1, a). A format without a layout logs the read message and
// leaves out untouched.
void ReadPixelAsColor32(const uint8_t* pixel, int32_t format, ColorRGBA32& out);
void ReadPixelAsColor(const uint8_t* pixel, int32_t format, ColorRGBAf& out);
// One colour into a pixel; a format that cannot be written logs the write
// message and writes nothing. Float colours are stored unclamped in float
// formats, rounded to the nearest step in integer ones (NaN as 0).
void WriteColor32ToPixel(uint8_t* pixel, const ColorRGBA32& color, int32_t format);
void WriteColorToPixel(uint8_t* pixel, const ColorRGBAf& color, int32_t format);

// The shared-exponent RGB layout: 9-bit mantissas r, g, b in bits 0-26, the
// exponent (bias 15) in bits 27-31; alpha is not stored.
ColorRGBA32 DecodeRGB9E5ToColor32(const uint8_t* pixel);
uint32_t EncodeRGB9E5(const ColorRGBAf& color);

// With clamp a coordinate outside [0, size) moves to the nearest edge,
// without it wraps around.
void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& color);
// A position inside the image.
ColorRGBAf GetImageReferencePixel(const ImageReference& image, int32_t x, int32_t y);
// Data of width x height pixels (or blocks) of the format, rows packed.
ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, int32_t format, bool clamp, int32_t x, int32_t y);
// (u, v) in [0, 1] spans the image, no half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, int32_t format, bool clamp, float u, float v);

// The rectangle at (x, y); false, after logging why, when it does not lie
// inside the image or the format cannot be read or written so.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    ColorRGBAf* out);
bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    ColorRGBA32* out);
// Nothing is written unless every check passes.
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    int32_t arraySize, const ColorRGBAf* colors);

// The decoded blocks covering a rectangle of compressed data: pixel (x, y)
// of the image is at (x - x0, y - y0) of the buffer, rows decodedWidth
// pixels long, RGBA32 or (isFloat) RGBA float. The caller frees the buffer
// under TempAlloc; it is null when the region cannot be decoded.
struct DecompressedImageRegion
{
    uint8_t* buffer;
    int32_t alignment;
    int32_t x0, y0;
    int32_t decodedWidth;
    bool isFloat;
};
DecompressedImageRegion DecompressImageRegion(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y,
    int32_t rectWidth, int32_t rectHeight);

// The texts the pixel routines log.
extern const char* const kPixelReadFormatMessage;
extern const char* const kPixelWriteFormatMessage;
