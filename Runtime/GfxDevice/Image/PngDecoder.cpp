/*
 * Decodes a PNG through libpng into rows of four 8-bit channels in RGBA, ARGB or BGRA order.
 * ReadHeader creates the libpng state and reads as far as the image data for the size; Decode
 * needs that state, sets up the conversions and reads the rows straight into the destination.
 * libpng pulls its input through PngDecoderReadData. Errors in either step end in Fail, which
 * marks the decoder failed and frees the state, so later calls return false.
 */
#include <png.h>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

// Library errors long-jump back into ReadHeader or Decode: between setjmp
// and the end of either, nothing with a destructor lives on the stack and
// what must be freed is held by the decoder.

namespace
{
// Replaces libpng's default handler, which would print warnings to stderr.
void PngDecoderIgnoreWarning(png_structp, png_const_charp) {}

// Screen gamma that files carrying a gAMA chunk are corrected for.
constexpr double kPngScreenGamma = 2.0;
// The most bytes deflate makes of one.
constexpr uint64_t kDeflateMostExpansion = 1032;
}

// libpng takes a return as proof that all length bytes arrived, so a short read must end in
// png_error, which jumps away instead of returning.
void PngDecoderReadData(png_structp png, png_bytep data, size_t length)
{
    PngDecoder& decoder = *static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (decoder.Read(data, length) < length)
        png_error(png, "Read Error");
}

PngDecoder::~PngDecoder()
{
    DestroyLibraryState();
}

// May run repeatedly, as after Fail and again in the destructor, because every pointer is null
// once freed. m_RowPointers is still set here only when Decode was left by a jump.
void PngDecoder::DestroyLibraryState()
{
    if (m_RowPointers != nullptr)
    {
        FreeWithLabel(m_RowPointers, kMemTempAlloc);
        m_RowPointers = nullptr;
    }
    // m_Info is null when only the info struct could not be created.
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::Fail()
{
    MarkFailed();
    DestroyLibraryState();
}

bool PngDecoder::ReadHeader()
{
    if (m_Failed)
        return false;
    m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngDecoderIgnoreWarning);
    if (m_Png != nullptr)
        m_Info = png_create_info_struct(m_Png);
    if (m_Png == nullptr || m_Info == nullptr)
    {
        Fail();
        return false;
    }
    if (setjmp(png_jmpbuf(m_Png)))
    {
        Fail();
        return false;
    }
    png_set_read_fn(m_Png, this, PngDecoderReadData);
    png_read_info(m_Png, m_Info);
    m_Width = png_get_image_width(m_Png, m_Info);
    m_Height = png_get_image_height(m_Png, m_Info);
    // The filtered rows (a filter byte and the row's bits each; interlacing
    // only adds) through deflate, whose longest match of 258 bytes costs
    // at least two bits.
    const uint64_t rowBits = uint64_t(m_Width) * png_get_channels(m_Png, m_Info) * png_get_bit_depth(m_Png, m_Info);
    // A 100 by 100 RGBA image of 8 bits has 401 bytes a row with the filter byte, 40100 in all, so
    // the bound is 38 bytes. The 64-bit products keep large sizes from wrapping.
    m_LeastEncodedBytes = uint64_t(m_Height) * (1 + (rowBits + 7) / 8) / kDeflateMostExpansion;
    return true;
}

bool PngDecoder::Decode(uint8_t* destination, int32_t rowBytes, bool flip, int32_t format)
{
    if (m_Failed || m_Png == nullptr || destination == nullptr ||
        (format != kTexFormatRGBA32 && format != kTexFormatARGB32 && format != kTexFormatBGRA32))
    {
        Fail();
        return false;
    }
    // The jump target has to be set again, since the one from ReadHeader belongs to a frame that
    // has returned.
    if (setjmp(png_jmpbuf(m_Png)))
    {
        Fail();
        return false;
    }
    // Both are read before png_read_update_info, which changes the info to describe the converted
    // rows.
    const int bitDepth = png_get_bit_depth(m_Png, m_Info);
    const int colorType = png_get_color_type(m_Png, m_Info);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(m_Png);
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_BEFORE);
        // Moves real alpha, from the file or from tRNS, to the front; a filler byte is not alpha
        // to libpng and stays where it was put.
        png_set_swap_alpha(m_Png);
    }
    else if (!hasAlpha)
    {
        png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    }
    // Brings every depth to one byte per sample: 16-bit samples lose their low byte, and 1, 2 and
    // 4-bit ones are unpacked.
    png_set_strip_16(m_Png);
    png_set_packing(m_Png);
    // Without strict checking, data with a wrong checksum is used quietly instead of ending the
    // decode.
    if (!m_StrictCrc)
        png_set_crc_action(m_Png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    // Palette and grey images must become three colour bytes, as filler or alpha adds only the
    // fourth.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(m_Png);
    if (png_get_valid(m_Png, m_Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_Png);
    double fileGamma = 0.0;
    if (png_get_gAMA(m_Png, m_Info, &fileGamma))
        png_set_gamma(m_Png, kPngScreenGamma, fileGamma);
    // Gives 1 for a plain image and 7 for an interlaced one, and must come before
    // png_read_update_info.
    const int passes = png_set_interlace_handling(m_Png);
    png_read_update_info(m_Png, m_Info);
    // Every transformed row must fit the destination's rows.
    if (rowBytes < 0 || png_get_rowbytes(m_Png, m_Info) > size_t(rowBytes))
    {
        Fail();
        return false;
    }
    m_RowPointers = static_cast<unsigned char**>(MallocWithLabel(sizeof(unsigned char*) * (m_Height != 0 ? m_Height : 1), alignof(void*), kMemTempAlloc));
    for (uint32_t r = 0; r < m_Height; ++r)
        m_RowPointers[r] = DestinationRow(destination, rowBytes, flip, r);
    // Each pass visits all rows again and fills in more of their pixels, so the same row pointers
    // serve every pass.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(m_Png, m_RowPointers, nullptr, m_Height);
    FreeWithLabel(m_RowPointers, kMemTempAlloc);
    m_RowPointers = nullptr;
    // Reads the chunks after the image data; an error here still fails the decode, although the
    // pixels are already written.
    png_read_end(m_Png, nullptr);
    return true;
}
