/*
 * Encodes small images to PNG, JPEG and EXR in memory and checks the results with the matching
 * decoder, with libpng or tinyexr directly, or by reading header bytes. Decoding goes through one
 * helper, which feeds a byte vector to the decoder through a read callback and collects the pixels
 * in a filled buffer. Files hold their rows in the opposite order to memory, so tests that compare
 * a whole decoded image with its source ask for a flip, and those that read the file without one
 * expect the last memory row first. Damaged input is made by editing or cutting an encoded stream.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <tinyexr.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

// An image whose every byte is set from its offset.
void FillTarvoPattern(Image& image)
{
    // The size comes from the row pitch, so padding bytes, if there are any, are filled too. As 37
    // is odd, the values repeat only after 256 bytes, which makes swapped channels or rows show.
    const size_t size = size_t(image.GetRowBytes()) * size_t(image.GetHeight());
    for (size_t i = 0; i < size; ++i)
        image.GetImageData()[i] = uint8_t(i * 37 + 11);
}

std::vector<uint8_t> EncodePng(const ImageReference& image)
{
    // A failed encode is recorded but does not stop the test, since gtest's ASSERT macros cannot
    // be used in a function that returns a value; the caller then gets whatever bytes were
    // produced.
    dynamic_array<uint8_t> bytes;
    EXPECT_TRUE(EncodeImageToPNG(image, bytes));
    return ToVector(bytes);
}

// Decodes with the given decoder; the decoded rows in file order (no flip).
struct TarvoDecoded
{
    bool ok;
    uint32_t width, height;
    std::vector<uint8_t> pixels;
};
// The cursor for the read callback. position must not exceed the size of bytes, or the subtraction
// in the callback would wrap.
struct TarvoByteSource
{
    const std::vector<uint8_t>* bytes;
    size_t position;
};
// Hands out at most what is left and moves the cursor on. A short count, and then 0, is how the
// decoder learns that the stream has ended.
size_t ReadTarvoByteSource(void* userData, void* destination, size_t byteCount)
{
    TarvoByteSource& source = *static_cast<TarvoByteSource*>(userData);
    const size_t count = std::min(byteCount, source.bytes->size() - source.position);
    std::memcpy(destination, source.bytes->data() + source.position, count);
    source.position += count;
    return count;
}
// Opens before anything else, because the buffer is sized from the width and height that the
// header supplies. If opening fails, the result is not ok, with size 0 and no pixels. The source
// lives on this function's stack, so the decoder must not be asked to read again after the return;
// callers may still query its state.
TarvoDecoded DecodeWith(ImageDecoder& decoder, const std::vector<uint8_t>& bytes, int32_t format, bool flip = false)
{
    TarvoByteSource source = { &bytes, 0 };
    TarvoDecoded result = { false, 0, 0, {} };
    if (!decoder.Open(&source, ReadTarvoByteSource))
        return result;
    const int32_t rowBytes = int32_t(decoder.GetWidth()) * GetBytesFromTextureFormat(format);
    result.pixels.assign(size_t(rowBytes) * decoder.GetHeight(), 0xEE);
    // Success needs both a true return and no failure flag on the decoder.
    result.ok = decoder.Decode(result.pixels.data(), rowBytes, flip, format) && !decoder.HasFailed();
    // The size is read again after decoding, so it shows what the decoder reports then and not
    // what it promised on opening.
    result.width = decoder.GetWidth();
    result.height = decoder.GetHeight();
    return result;
}

// The colour type byte of a PNG header.
int PngColorType(const std::vector<uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }

// The EXR header of the bytes, parsed by the library.
struct TarvoExrHeader
{
    int compression;
    std::vector<std::string> channels;
    std::vector<int> pixelTypes;
};
// The version has to be parsed first, as the header parser takes it as input. Names and types are
// copied out before FreeEXRHeader releases the arrays that hold them.
TarvoExrHeader ParseExr(const std::vector<uint8_t>& bytes)
{
    EXRVersion version;
    EXPECT_EQ(TINYEXR_SUCCESS, ParseEXRVersionFromMemory(&version, bytes.data(), bytes.size()));
    EXRHeader header;
    InitEXRHeader(&header);
    const char* error = nullptr;
    EXPECT_EQ(TINYEXR_SUCCESS, ParseEXRHeaderFromMemory(&header, &version, bytes.data(), bytes.size(), &error));
    TarvoExrHeader result = { header.compression_type, {}, {} };
    for (int i = 0; i < header.num_channels; ++i)
    {
        result.channels.push_back(header.channels[i].name);
        result.pixelTypes.push_back(header.pixel_types[i]);
    }
    FreeEXRHeader(&header);
    return result;
}
}

TEST(ImageCodecs, PngDecodesIntoEachRequestedByteOrder)
{
    Image rgba(3, 2, kTexFormatRGBA32);
    FillTarvoPattern(rgba);
    Image rgb(3, 2, kTexFormatRGB24);
    FillTarvoPattern(rgb);
    const std::vector<uint8_t> rgbaPng = EncodePng(rgba), rgbPng = EncodePng(rgb);
    struct Case
    {
        const std::vector<uint8_t>* png;
        const Image* source;
        int32_t format;
        int order[4]; // destination byte i takes source channel order[i]; -1 is 255
    };
    // For ARGB32 the order 3, 0, 1, 2 puts source alpha in byte 0, then red, green and blue. An
    // RGB file has no alpha, so that byte must come out as 255.
    const Case cases[] = {
        { &rgbaPng, &rgba, kTexFormatARGB32, { 3, 0, 1, 2 } },
        { &rgbaPng, &rgba, kTexFormatRGBA32, { 0, 1, 2, 3 } },
        { &rgbaPng, &rgba, kTexFormatBGRA32, { 2, 1, 0, 3 } },
        { &rgbPng, &rgb, kTexFormatBGRA32, { 2, 1, 0, -1 } },
        { &rgbPng, &rgb, kTexFormatARGB32, { -1, 0, 1, 2 } },
        { &rgbPng, &rgb, kTexFormatRGBA32, { 0, 1, 2, -1 } },
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh decoder, so no state carries over from the one before.
        PngDecoder decoder;
        // With flip the file's first row (memory row 1) returns to row 1.
        const TarvoDecoded decoded = DecodeWith(decoder, *c.png, c.format, true);
        ASSERT_TRUE(decoded.ok) << c.format;
        ASSERT_EQ(3u, decoded.width);
        ASSERT_EQ(2u, decoded.height);
        const int32_t sourceBytes = GetBytesFromTextureFormat(int32_t(c.source->GetFormat()));
        for (int32_t y = 0; y < 2; ++y)
        {
            for (int32_t x = 0; x < 3; ++x)
            {
                const uint8_t* in = c.source->GetRowPtr(y) + x * sourceBytes;
                // A decoded row is 3 pixels of 4 bytes, 12 in all, whatever the source format.
                const uint8_t* out = decoded.pixels.data() + size_t(y) * 12 + size_t(x) * 4;
                for (int i = 0; i < 4; ++i)
                    ASSERT_EQ(c.order[i] < 0 ? 255 : in[c.order[i]], out[i]) << c.format << " at " << x << ", " << y;
            }
        }
    }
    PngDecoder refuses;
    // Each accepted format above has four bytes per pixel; a three-byte target is refused.
    EXPECT_FALSE(DecodeWith(refuses, rgbaPng, kTexFormatRGB24).ok);
}

TEST(ImageCodecs, PngEncoderWritesRowsTopDownInTheFormatsChannels)
{
    Image alpha(2, 2, kTexFormatAlpha8);
    FillTarvoPattern(alpha);
    Image rgb(4, 2, kTexFormatRGB24);
    FillTarvoPattern(rgb);
    // An alpha-only image is written with all four channels, while RGB stays at three.
    EXPECT_EQ(PNG_COLOR_TYPE_RGB_ALPHA, PngColorType(EncodePng(alpha)));
    const std::vector<uint8_t> rgbPng = EncodePng(rgb);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, PngColorType(rgbPng));

    // Read by libpng itself: the file's first row is memory row 1.
    png_image reader;
    // libpng's simplified API requires a zeroed structure with the version set before the first
    // call.
    std::memset(&reader, 0, sizeof(reader));
    reader.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&reader, rgbPng.data(), rgbPng.size()));
    reader.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 means tightly packed rows, here 4 pixels of 3 bytes, which is why the
    // checks split the data at byte 12.
    ASSERT_TRUE(png_image_finish_read(&reader, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(rgb.GetRowPtr(1), rgb.GetRowPtr(1) + 12), std::vector<uint8_t>(rows.begin(), rows.begin() + 12));
    EXPECT_EQ(std::vector<uint8_t>(rgb.GetRowPtr(0), rgb.GetRowPtr(0) + 12), std::vector<uint8_t>(rows.begin() + 12, rows.end()));

    // A float image is converted first and still round-trips its bytes.
    Image wide(2, 1, kTexFormatRGBAFloat);
    // Scaled by 255, 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153. With a single row, no flip is
    // needed to compare.
    const float values[8] = { 1.0f, 0.0f, 0.2f, 1.0f, 0.6f, 0.4f, 1.0f, 0.0f };
    std::memcpy(wide.GetImageData(), values, sizeof(values));
    PngDecoder decoder;
    const TarvoDecoded decoded = DecodeWith(decoder, EncodePng(wide), kTexFormatRGBA32);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(std::vector<uint8_t>({ 255, 0, 51, 255, 153, 102, 255, 0 }), decoded.pixels);
}

TEST(ImageCodecs, DamagedPngsFailOrRecoverAsTheirDamageAllows)
{
    Image rgba(16, 16, kTexFormatRGBA32);
    FillTarvoPattern(rgba);
    const std::vector<uint8_t> png = EncodePng(rgba);
    // A broken CRC of the image data is ignored: the pixels still decode.
    std::vector<uint8_t> badCrc = png;
    const std::string idat = "IDAT";
    const auto chunk = std::search(badCrc.begin(), badCrc.end(), idat.begin(), idat.end());
    // Without this check a failed search would be dereferenced below.
    ASSERT_NE(badCrc.end(), chunk);
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data and then a CRC. chunk points
    // at the type, so the length lies just before it and the CRC starts at 4 + length. Flipping
    // bits there damages the checksum but leaves the compressed data whole.
    const size_t length = size_t(chunk[-4]) << 24 | size_t(chunk[-3]) << 16 | size_t(chunk[-2]) << 8 | size_t(chunk[-1]);
    chunk[4 + std::ptrdiff_t(length)] ^= 0x5A;
    PngDecoder tolerant;
    const TarvoDecoded decoded = DecodeWith(tolerant, badCrc, kTexFormatRGBA32, true);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(std::vector<uint8_t>(rgba.GetImageData(), rgba.GetImageData() + 16 * 16 * 4), decoded.pixels);

    // A stream cut short fails and zeroes the size.
    PngDecoder cut;
    const std::vector<uint8_t> half(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    EXPECT_FALSE(DecodeWith(cut, half, kTexFormatRGBA32).ok);
    EXPECT_TRUE(cut.HasFailed());
    EXPECT_EQ(0u, cut.GetWidth());
    // Bytes that are no PNG fail at the header.
    PngDecoder garbage;
    // 0x89 is the first byte of the PNG signature, so the mismatch only begins at the second byte.
    const std::vector<uint8_t> noise(64, 0x89);
    EXPECT_FALSE(DecodeWith(garbage, noise, kTexFormatRGBA32).ok);
    EXPECT_TRUE(garbage.HasFailed());
}

TEST(ImageCodecs, JpegRoundTripsWithinTheQualityAndEndsShortStreams)
{
    // Smooth gradients keep the loss small.
    Image rgb(128, 64, kTexFormatRGB24);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 128; ++x)
        {
            uint8_t* p = rgb.GetRowPtr(y) + x * 3;
            // The largest values are 254, 252 and 190, so no channel wraps and creates a hard edge
            // that JPEG would blur.
            p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 4), p[2] = uint8_t(x + y);
        }
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPG(rgb, jpeg, 95));
    const std::vector<uint8_t> bytes = ToVector(jpeg);
    JpegDecoder decoder;
    // The flip restores memory order, so decoded and source bytes can be compared index by index.
    const TarvoDecoded decoded = DecodeWith(decoder, bytes, kTexFormatRGB24, true);
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(128u, decoded.width);
    ASSERT_EQ(64u, decoded.height);
    int worst = 0;
    for (size_t i = 0; i < decoded.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(decoded.pixels[i]) - int(rgb.GetImageData()[i])));
    EXPECT_LE(worst, 12);

    // The extended byte orders put alpha 255 where asked.
    JpegDecoder argb;
    const TarvoDecoded withAlpha = DecodeWith(argb, bytes, kTexFormatARGB32, true);
    ASSERT_TRUE(withAlpha.ok);
    EXPECT_EQ(255, withAlpha.pixels[0]);
    // Byte 1 is red here and byte 0 is red in the RGB24 decode of the same stream, so the two may
    // differ by rounding only.
    EXPECT_NEAR(decoded.pixels[0], withAlpha.pixels[1], 1);
    JpegDecoder refuses;
    EXPECT_FALSE(DecodeWith(refuses, bytes, kTexFormatRGBAFloat).ok);

    // Cut short: the end-of-image marker completes it and the rows read so
    // far decode; without flip the file's first row is memory row 0.
    JpegDecoder cut;
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 3 / 4));
    const TarvoDecoded partial = DecodeWith(cut, part, kTexFormatRGB24);
    ASSERT_TRUE(partial.ok);
    // Byte 3 is the red of the second pixel, 2 in the source. Filler left by an undecoded row
    // would be 238, far outside the tolerance.
    EXPECT_NEAR(int(rgb.GetRowPtr(63)[3]), int(partial.pixels[3]), 12);

    // Bytes that begin like a JPEG but are none fail at the header.
    JpegDecoder garbage;
    std::vector<uint8_t> noise(64, 0x42);
    // A JPEG starts with 0xFF 0xD8; here 0x42 follows the 0xFF.
    noise[0] = 0xFF;
    EXPECT_FALSE(DecodeWith(garbage, noise, kTexFormatRGB24).ok);
    EXPECT_TRUE(garbage.HasFailed());
}

TEST(ImageCodecs, ExrFlagsChooseChannelTypesAndCompression)
{
    Image rgba(4, 2, kTexFormatRGBAHalf);
    // Two 0x3C bytes make the half 0x3C3C, a finite value just above 1.
    std::memset(rgba.GetImageData(), 0x3C, size_t(rgba.GetRowBytes()) * 2);
    Image rgb(4, 2, kTexFormatRGBFloat);
    std::memset(rgb.GetImageData(), 0, size_t(rgb.GetRowBytes()) * 2);
    struct Case
    {
        const Image* image;
        uint32_t flags;
        int compression, pixelType;
        std::vector<std::string> channels;
    };
    // Bit 1 selects float channels, otherwise half, even for a float source as in the last case.
    // When several compression bits are set, the lowest wins: 6 has bits 2 and 4 and gives ZIP,
    // and 4 with 8 gives RLE. Channel names are in alphabetical order, as EXR stores them.
    const Case cases[] = {
        { &rgba, 0, TINYEXR_COMPRESSIONTYPE_NONE, TINYEXR_PIXELTYPE_HALF, { "A", "B", "G", "R" } },
        { &rgba, 6, TINYEXR_COMPRESSIONTYPE_ZIP, TINYEXR_PIXELTYPE_HALF, { "A", "B", "G", "R" } },
        { &rgb, 1 | 4 | 8, TINYEXR_COMPRESSIONTYPE_RLE, TINYEXR_PIXELTYPE_FLOAT, { "B", "G", "R" } },
        { &rgb, 8, TINYEXR_COMPRESSIONTYPE_PIZ, TINYEXR_PIXELTYPE_HALF, { "B", "G", "R" } },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes;
        ASSERT_TRUE(EncodeImageToEXR(*c.image, bytes, c.flags)) << c.flags;
        const TarvoExrHeader header = ParseExr(ToVector(bytes));
        EXPECT_EQ(c.compression, header.compression) << c.flags;
        EXPECT_EQ(c.channels, header.channels) << c.flags;
        EXPECT_EQ(std::vector<int>(c.channels.size(), c.pixelType), header.pixelTypes) << c.flags;
    }

    // The pixels: the file's first row is memory row 1, channels by name.
    Image floats(1, 2, kTexFormatRGBAFloat);
    const float values[8] = { 0.5f, 1.5f, 2.5f, 3.5f, 4.0f, 5.0f, 6.0f, 7.0f };
    std::memcpy(floats.GetImageData(), values, sizeof(values));
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(EncodeImageToEXR(floats, bytes, kExrEncodeFloat | kExrEncodeZip));
    float* rgbaOut = nullptr;
    int width = 0, height = 0;
    const char* error = nullptr;
    // tinyexr returns interleaved RGBA floats in a buffer it allocates with malloc, so the caller
    // has to free it.
    ASSERT_EQ(TINYEXR_SUCCESS, LoadEXRFromMemory(&rgbaOut, &width, &height, bytes.data(), bytes.size(), &error));
    EXPECT_EQ(std::vector<float>({ 4.0f, 5.0f, 6.0f, 7.0f, 0.5f, 1.5f, 2.5f, 3.5f }), std::vector<float>(rgbaOut, rgbaOut + 8));
    free(rgbaOut);

    // Shared-exponent pixels expand to their floats (alpha 1).
    Image shared(1, 1, kTexFormatRGB9e5Float);
    // Three 9-bit mantissas lie below a 5-bit exponent. Exponent 16 scales by 2^(16 - 15 - 9) =
    // 1/256, so 256, 128 and 64 become 1, 0.5 and 0.25. Half stores all of these exactly, which
    // allows the comparison without a tolerance.
    const uint32_t word = 256u | 128u << 9 | 64u << 18 | 16u << 27;
    std::memcpy(shared.GetImageData(), &word, sizeof(word));
    dynamic_array<uint8_t> sharedBytes;
    ASSERT_TRUE(EncodeImageToEXR(shared, sharedBytes, 0));
    ASSERT_EQ(TINYEXR_SUCCESS, LoadEXRFromMemory(&rgbaOut, &width, &height, sharedBytes.data(), sharedBytes.size(), &error));
    EXPECT_EQ(std::vector<float>({ 1.0f, 0.5f, 0.25f, 1.0f }), std::vector<float>(rgbaOut, rgbaOut + 4));
    free(rgbaOut);
}

TEST(ImageCodecs, OutputGrowsByHalfItsCapacityAndAppends)
{
    dynamic_array<uint8_t> out;
    const uint8_t bytes[3] = { 1, 2, 3 };
    ASSERT_TRUE(AppendBytesCallback(&out, bytes, 3));
    // With room for 10, the appends bring the size to 6 and then 9; the next needs 12, so the
    // capacity grows to 10 + 5 = 15. The final comparison checks that earlier bytes survive the
    // move.
    out.reserve(10);
    ASSERT_TRUE(AppendBytesCallback(&out, bytes, 3));
    ASSERT_TRUE(AppendBytesCallback(&out, bytes, 3));
    ASSERT_TRUE(AppendBytesCallback(&out, bytes, 3));
    EXPECT_EQ(15u, out.capacity());
    EXPECT_EQ(std::vector<uint8_t>({ 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3 }), ToVector(out));
}
