/*
 * Compresses an image to JPEG and appends the bytes to an array. The entry point converts to
 * RGB24, owns the output buffer and calls a helper that drives libjpeg. The library fills the
 * buffer, a callback appends it each time it is full, and the helper appends the remainder at the
 * end.
 */
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/JpegCodecSupport.h"
#include <jerror.h>
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
constexpr size_t kJpegDestinationBufferSize = 65535;

struct JpegEncoderDestination
{
    // Must stay the first member, because the callbacks cast info->dest back to this struct.
    jpeg_destination_mgr library;
    JOCTET* buffer;
    dynamic_array<uint8_t>* out;
    // Bytes still in the buffer when compression ends, set by JpegDestinationTerminate and
    // appended by WriteJpegRows.
    size_t pending;
};

void JpegDestinationInit(j_compress_ptr info)
{
    JpegEncoderDestination& destination = *reinterpret_cast<JpegEncoderDestination*>(info->dest);
    destination.library.next_output_byte = destination.buffer;
    destination.library.free_in_buffer = kJpegDestinationBufferSize;
}

boolean JpegDestinationEmpty(j_compress_ptr info)
{
    JpegEncoderDestination& destination = *reinterpret_cast<JpegEncoderDestination*>(info->dest);
    // libjpeg's contract is to write out the whole buffer here, whatever free_in_buffer says.
    // ERREXIT jumps back to WriteJpegRows, so the rewind below runs only after a successful
    // append.
    if (!AppendBytesCallback(destination.out, destination.buffer, kJpegDestinationBufferSize))
        ERREXIT(info, JERR_FILE_WRITE);
    JpegDestinationInit(info);
    return TRUE;
}

void JpegDestinationTerminate(j_compress_ptr info)
{
    JpegEncoderDestination& destination = *reinterpret_cast<JpegEncoderDestination*>(info->dest);
    // With 65000 bytes free, 535 are pending. They are appended after the library has finished,
    // where a failure can simply be returned.
    destination.pending = kJpegDestinationBufferSize - destination.library.free_in_buffer;
}

// Library errors long-jump back here (the same error manager as the
// decoder, so a library error answers false instead of ending the
// process): nothing with a destructor lives on this frame.
bool WriteJpegRows(const ImageReference& image, dynamic_array<uint8_t>& out, int32_t quality, jpeg_compress_struct& info,
    JpegCodecErrorManager& error, JpegEncoderDestination& destination)
{
    info.err = InstallJpegCodecErrorManager(error);
    if (setjmp(error.jump))
    {
        // The caller passes a zeroed info, so this also works when creation itself failed.
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    destination.library.init_destination = JpegDestinationInit;
    destination.library.empty_output_buffer = JpegDestinationEmpty;
    destination.library.term_destination = JpegDestinationTerminate;
    destination.out = &out;
    destination.pending = 0;
    info.dest = &destination.library;
    info.image_width = JDIMENSION(image.GetWidth());
    info.image_height = JDIMENSION(image.GetHeight());
    info.input_components = 3;
    // The input colour space must be set before jpeg_set_defaults, which derives the file's colour
    // space from it.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // The library clamps quality to 1 to 100. FALSE allows quantisation values above 255 at very
    // low quality.
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    // The last row goes out first, so row 0 becomes the bottom line of the JPEG.
    for (int32_t row = image.GetHeight() - 1; row >= 0; --row)
    {
        JSAMPROW line = image.GetRowPtr(row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    const bool appended = AppendBytesCallback(&out, destination.buffer, destination.pending);
    jpeg_destroy_compress(&info);
    return appended;
}
}

bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& out, int32_t quality)
{
    // Holds the pixels if a conversion is needed, so it must outlive the write. It lives here
    // because a long jump would skip its destructor in WriteJpegRows.
    Image converted;
    const ImageReference& source = ImageInEncoderFormat(image, kTexFormatRGB24, converted);
    if (source.GetImageData() == nullptr || source.GetWidth() <= 0 || source.GetHeight() <= 0)
        return false;
    jpeg_compress_struct info = {};
    JpegCodecErrorManager error = {};
    JpegEncoderDestination destination = {};
    // Allocated and freed in this frame, so the buffer is released whether the helper finishes or
    // jumps out. After a failure, out may keep the bytes already appended.
    destination.buffer = static_cast<JOCTET*>(MallocWithLabel(kJpegDestinationBufferSize, 16, kMemMallocFree));
    const bool written = WriteJpegRows(source, out, quality, info, error, destination);
    FreeWithLabel(destination.buffer, kMemMallocFree);
    return written && !out.empty();
}
