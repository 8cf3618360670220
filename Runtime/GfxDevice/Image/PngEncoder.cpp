/*
 * Writes an image as an 8-bit PNG through libpng into a byte array. EncodeImageToPNG settles on
 * RGBA or RGB by whether the format has alpha and gets the pixels in that format; WritePngRows
 * then emits header, rows and end, each piece appended by PngEncoderWrite. After a failure the
 * array may hold part of a file.
 */
#include <png.h>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
void PngEncoderWrite(png_structp png, png_bytep data, size_t length)
{
    if (!AppendBytesCallback(png_get_io_ptr(png), data, length))
        png_error(png, "Write Error");
}
// Given a null flush function, libpng would use its own, which treats the io pointer as a FILE.
void PngEncoderFlush(png_structp) {}

// Library errors long-jump back here: nothing with a destructor lives on
// this frame.
bool WritePngRows(const ImageReference& image, dynamic_array<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp runs only once info exists; later errors land in this same branch and free both
    // structs.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, PngEncoderWrite, PngEncoderFlush);
    // Level 1 is zlib's fastest and gives larger files.
    png_set_compression_level(png, 1);
    const int colorType = image.GetFormat() == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8, colorType, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG stores the top row first, so the image's last row goes out first and row 0 ends at the
    // bottom.
    for (int32_t row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& out)
{
    const int32_t format = HasAlphaTextureFormat(int32_t(image.GetFormat())) ? kTexFormatRGBA32 : kTexFormatRGB24;
    // source may refer to this image, so it must live until the rows are written.
    Image converted;
    const ImageReference& source = ImageInEncoderFormat(image, format, converted);
    if (source.GetImageData() == nullptr || source.GetWidth() <= 0 || source.GetHeight() <= 0)
        return false;
    out.reserve(4096);
    return WritePngRows(source, out) && !out.empty();
}
