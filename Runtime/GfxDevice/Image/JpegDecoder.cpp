/*
 * Decodes JPEG data, pulled through a read callback, into rows of a caller's buffer. ReadHeader
 * creates the libjpeg state and learns the size; Decode then picks the output layout, writes the
 * rows and releases the state. A failure in either marks the decoder failed and frees everything,
 * so a decoder delivers one image at most.
 */
#include <cstring>
#include <new>
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include "Runtime/GfxDevice/Image/JpegCodecSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

// Library errors long-jump back into ReadHeader or Decode: between setjmp
// and the end of either, nothing with a destructor lives on the stack.

namespace
{
constexpr size_t kJpegSourceBufferSize = 65536;
const JOCTET kJpegEndOfImage[2] = { 0xFF, 0xD9 };

struct JpegDecoderSource
{
    // Must stay the first member: the callbacks cast the library's info->src pointer back to this
    // struct.
    jpeg_source_mgr library;
    ImageDecoder::ReadFunction read;
    void* userData;
    // Two bytes beyond a full read leave room for the end-of-image marker.
    JOCTET* buffer;
};

// Nothing to prepare: the source starts with zero bytes buffered, so the first read calls
// JpegSourceFill.
void JpegSourceInit(j_decompress_ptr) {}
void JpegSourceTerminate(j_decompress_ptr) {}

boolean JpegSourceFill(j_decompress_ptr info)
{
    JpegDecoderSource& source = *reinterpret_cast<JpegDecoderSource*>(info->src);
    size_t count = source.read != nullptr ? source.read(source.userData, source.buffer, kJpegSourceBufferSize) : 0;
    // A callback claiming more than it was asked for is treated as having read nothing.
    if (count > kJpegSourceBufferSize)
        count = 0;
    // A short read counts as the end of the data, so the callback must fill the buffer until then.
    // The marker lets the library finish a truncated stream: 100 bytes read become 102. If the
    // data ends on a full buffer, the next fill supplies the marker alone.
    if (count < kJpegSourceBufferSize)
    {
        std::memcpy(source.buffer + count, kJpegEndOfImage, sizeof(kJpegEndOfImage));
        count += sizeof(kJpegEndOfImage);
    }
    source.library.next_input_byte = source.buffer;
    source.library.bytes_in_buffer = count;
    return TRUE;
}

void JpegSourceSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *info->src;
    size_t remaining = size_t(count);
    // To skip 100 with 30 buffered, 70 remain after the refill. Each fill yields at least the two
    // marker bytes, so the loop ends even beyond the data.
    while (remaining > source.bytes_in_buffer)
    {
        remaining -= source.bytes_in_buffer;
        JpegSourceFill(info);
    }
    source.next_input_byte += remaining;
    source.bytes_in_buffer -= remaining;
}

J_COLOR_SPACE JpegOutputColorSpace(int32_t format)
{
    switch (format)
    {
        case kTexFormatRGB24: return JCS_RGB;
        case kTexFormatRGBA32: return JCS_EXT_RGBA;
        case kTexFormatARGB32: return JCS_EXT_ARGB;
        case kTexFormatBGR24: return JCS_EXT_BGR;
        case kTexFormatBGRA32: return JCS_EXT_BGRA;
        // Decode refuses JCS_UNKNOWN, so a format not listed above fails before the library
        // starts.
        default: return JCS_UNKNOWN;
    }
}
}

JpegDecoder::~JpegDecoder()
{
    DestroyLibraryState();
}

void JpegDecoder::DestroyLibraryState()
{
    if (m_Decompress != nullptr)
    {
        // This also frees the source struct and its buffer, which come from the library's
        // permanent pool. The error manager is deleted afterwards because the library state points
        // to it.
        jpeg_destroy_decompress(m_Decompress);
        delete m_Decompress;
        // Cleared pointers let Fail, Decode and the destructor each call this without freeing
        // twice.
        m_Decompress = nullptr;
    }
    delete m_Error;
    m_Error = nullptr;
}

void JpegDecoder::Fail()
{
    MarkFailed();
    DestroyLibraryState();
}

bool JpegDecoder::ReadHeader()
{
    if (m_Failed)
        return false;
    // The parentheses zero the struct, so destroying it before the library has set it up finds no
    // memory manager and does nothing.
    m_Decompress = new (std::nothrow) jpeg_decompress_struct();
    m_Error = new (std::nothrow) JpegCodecErrorManager();
    if (m_Decompress == nullptr || m_Error == nullptr)
    {
        Fail();
        return false;
    }
    // The error manager and the jump target must both be in place before the first library call,
    // since creation itself can raise an error.
    m_Decompress->err = InstallJpegCodecErrorManager(*m_Error);
    if (setjmp(m_Error->jump))
    {
        Fail();
        return false;
    }
    jpeg_CreateDecompress(m_Decompress, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    // The pool allocator raises a library error when memory runs out, so its results need no null
    // check.
    JpegDecoderSource* source = static_cast<JpegDecoderSource*>(
        (*m_Decompress->mem->alloc_small)(reinterpret_cast<j_common_ptr>(m_Decompress), JPOOL_PERMANENT, sizeof(JpegDecoderSource)));
    source->buffer = static_cast<JOCTET*>((*m_Decompress->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(m_Decompress), JPOOL_PERMANENT, kJpegSourceBufferSize + sizeof(kJpegEndOfImage)));
    source->read = m_Read;
    source->userData = m_ReadUserData;
    source->library.init_source = JpegSourceInit;
    source->library.fill_input_buffer = JpegSourceFill;
    source->library.skip_input_data = JpegSourceSkip;
    source->library.resync_to_restart = jpeg_resync_to_restart;
    source->library.term_source = JpegSourceTerminate;
    source->library.bytes_in_buffer = 0;
    source->library.next_input_byte = nullptr;
    m_Decompress->src = &source->library;
    if (jpeg_read_header(m_Decompress, TRUE) != JPEG_HEADER_OK || m_Decompress->image_height < 1)
    {
        Fail();
        return false;
    }
    m_Width = m_Decompress->image_width;
    m_Height = m_Decompress->image_height;
    // Huffman coding spends at least a bit on each 8 x 8 block of the
    // full-size component (its first DC code); arithmetic coding can spend
    // less, and is not bounded.
    const uint64_t blocks = (uint64_t(m_Width) + 7) / 8 * ((uint64_t(m_Height) + 7) / 8);
    // For 640 x 480 that is 80 * 60 = 4800 blocks, hence at least 600 bytes; 0 means no bound.
    m_LeastEncodedBytes = m_Decompress->arith_code ? 0 : (blocks + 7) / 8;
    return true;
}

bool JpegDecoder::Decode(uint8_t* destination, int32_t rowBytes, bool flip, int32_t format)
{
    const J_COLOR_SPACE colorSpace = JpegOutputColorSpace(format);
    if (m_Failed || m_Decompress == nullptr || destination == nullptr || colorSpace == JCS_UNKNOWN)
    {
        Fail();
        return false;
    }
    // Set after the header is read, which chooses a default, and before decompression starts,
    // which fixes the output layout.
    m_Decompress->out_color_space = colorSpace;
    // Armed anew because ReadHeader has returned, and jumping into a finished call is undefined.
    if (setjmp(m_Error->jump))
    {
        Fail();
        return false;
    }
    // The output size is known only after the start, and is checked before any row is written. At
    // 640 pixels RGBA32 needs 2560 bytes per row; a negative stride counts as 0 and is refused.
    if (!jpeg_start_decompress(m_Decompress) || m_Decompress->output_height != m_Height ||
        size_t(m_Decompress->output_width) * size_t(m_Decompress->output_components) > size_t(rowBytes < 0 ? 0 : rowBytes))
    {
        Fail();
        return false;
    }
    while (m_Decompress->output_scanline < m_Decompress->output_height)
    {
        // The library advances output_scanline with each row read, so the target is worked out
        // afresh, which also handles the flip.
        JSAMPROW row = DestinationRow(destination, rowBytes, flip, m_Decompress->output_scanline);
        jpeg_read_scanlines(m_Decompress, &row, 1);
    }
    jpeg_finish_decompress(m_Decompress);
    DestroyLibraryState();
    return true;
}
