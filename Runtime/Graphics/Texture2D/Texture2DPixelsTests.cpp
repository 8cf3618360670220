/*
 * Checks Texture2D's pixel access, encoding, read-back and image loading on small textures whose
 * bytes are known in advance, by comparing the texture's stored memory or what a recording device
 * received. MakeFilled builds most textures from a lambda that maps a byte index to its value, and
 * StoredBytes takes snapshots that show whether a refused call left memory alone. Expected errors
 * are collected by a LogCapture that is in scope around the failing call. The read-back test swaps
 * in a fake device that writes source coordinates as colours. The last test patches the size
 * fields of freshly encoded PNG and JPEG files.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char* const kCompressedWriteMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

// Returns a copy, so a snapshot taken before a call can be compared with one taken after it. The
// texture must already have shared data, since the pointer is dereferenced unchecked. The bytes
// run over the mips one after another, largest first.
std::vector<uint8_t> StoredBytes(const Texture2D& texture)
{
    const SharedTextureData& data = *texture.GetSharedTextureData();
    return std::vector<uint8_t>(data.GetPixels(), data.GetPixels() + data.GetDataSize());
}

// Records the read-backs it is asked for and fills each read rectangle with
// the source coordinates (RGB24: x, y, 7), so placement and flips show.
class ReadbackRecordingDevice : public SamplerRecordingDevice
{
public:
    struct Read
    {
        // Source is the rectangle after ReadPixels has clipped it; x and y are the destination
        // origin in the texture.
        RectInt source;
        int32_t x, y;
    };
    bool ReadTargetIntoImage(const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY) override
    {
        reads.push_back({ source, destinationX, destinationY });
        for (int32_t j = 0; j < source.height; ++j)
        {
            for (int32_t i = 0; i < source.width; ++i)
            {
                // The step of 3 bytes per pixel fits RGB24 only, so a read that is meant to reach
                // this device needs a texture of that format.
                uint8_t* p = image.GetRowPtr(destinationY + j) + (destinationX + i) * 3;
                // Coordinates are cut to a byte, so positions differing by 256 would look the
                // same; the tests stay well below that.
                p[0] = uint8_t(source.x + i), p[1] = uint8_t(source.y + j), p[2] = 7;
            }
        }
        return true;
    }
    bool IsCurrentTargetBackBuffer() override { return backBuffer; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }

    // Grows over the whole test and is not cleared, so the sizes expected later are running
    // totals.
    std::vector<Read> reads;
    bool backBuffer = false;
};

class Texture2DPixels : public Texture2DTest
{
};

class Texture2DReadPixels : public Texture2DTest
{
protected:
    // Current while the test runs; the fixture's own device is current
    // again when the textures are destroyed.
    Texture2DReadPixels()
    {
        // Being inside a frame is the normal state for a read-back; the end of the test switches
        // it off to provoke the message.
        readback.SetInsideFrame(true);
        SetGfxDevice(&readback);
    }
    // This body runs before the readback member is destroyed, so the global device pointer does
    // not outlive the object it points to.
    ~Texture2DReadPixels() override { SetGfxDevice(&device); }
    ReadbackRecordingDevice readback;
};
}

TEST_F(Texture2DPixels, SetPixelWritesThroughTheWrapModeOrRefusesTheFormat)
{
    Texture2D* dxt = MakeFilled(8, 8, kTexFormatDXT5, false, [](size_t i) { return i; });
    const std::vector<uint8_t> dxtBefore = StoredBytes(*dxt);
    {
        LogCapture log;
        dxt->SetPixel(0, 1, 1, ColorRGBAf(1, 0, 0, 1));
        log.ExpectMessage(kCompressedWriteMessage, kLogTypeError);
        // The texture is the same compressed one, but image index 1 has to bring up the
        // undefined-image message.
        dxt->SetPixel(1, 1, 1, ColorRGBAf(1, 0, 0, 1));
        log.ExpectMessage("SetPixel called on an undefined image (valid values are 0 - 0", kLogTypeError);
    }
    EXPECT_EQ(dxtBefore, StoredBytes(*dxt));

    Texture2D* rgb565 = MakeFilled(4, 2, kTexFormatRGB565, false, [](size_t) { return 0; });
    rgb565->SetPixel(0, 2, 1, ColorRGBAf(1, 0, 1, 1));
    // Pixel (2, 1) of a 4 pixel wide, 2 byte format starts at (1 * 4 + 2) * 2 = 12. Full red is
    // 0xF800 and full blue 0x001F, together 0xF81F, stored low byte first.
    EXPECT_EQ(0xF81Fu, uint32_t(StoredBytes(*rgb565)[12]) | uint32_t(StoredBytes(*rgb565)[13]) << 8);

    // x = width + 1: column 1 when repeating, the last column when clamping.
    for (int32_t wrap : { 0, 1 })
    {
        Texture2D* texture = MakeFilled(4, 2, kTexFormatRGBA32, false, [](size_t) { return 0; });
        texture->GetSettings().m_WrapMode = wrap;
        texture->SetPixel(0, 5, 0, ColorRGBAf(1, 1, 1, 1));
        // The loop below looks at the red byte of each pixel in row 0: one column must hold 255
        // and the other three must still be 0.
        const std::vector<uint8_t> bytes = StoredBytes(*texture);
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(x == (wrap == 0 ? 1 : 3) ? 255 : 0, bytes[size_t(x) * 4]) << "wrap " << wrap << " column " << x;
    }
}

TEST_F(Texture2DPixels, AccessChecksLogOncePerTextureAndReturnWhite)
{
    // Never given a size or pixels, so access fails for lack of data, while the next texture fails
    // on its readable flag.
    Texture2D* empty = Make("empty");
    Texture2D* hidden = Make("hidden");
    hidden->SetIsReadable(false);
    LogCapture log;
    // Three rounds make six failing calls, yet only two messages may appear: the report is made
    // once per texture, not once per call.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), empty->GetPixelBilinear(0, 0.5f, 0.5f));
        // The null output pointer is acceptable because the refusal comes before anything is
        // written.
        EXPECT_FALSE(hidden->GetPixels(0, 0, 1, 1, 0, nullptr, 0));
    }
    EXPECT_EQ(2u, log.GetMessages().size());
    log.ExpectMessage("Texture 'empty' has no data", kLogTypeError);
    log.ExpectMessage("Texture 'hidden' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the "
                      "Texture Import Settings.",
        kLogTypeError);
    // A zero-sized rectangle does nothing, successfully.
    EXPECT_TRUE(hidden->GetPixels32Block(0, 0, 0, 3, 0, nullptr, 0));
}

TEST_F(Texture2DPixels, RectanglesAddressTheirMipAndImage)
{
    // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so valid mip indices run from 0 to 3.
    Texture2D* texture = MakeFilled(8, 4, kTexFormatRGBA32, true, [](size_t i) { return i * 3; });
    const std::vector<ColorRGBAf> colors = { { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 1, 0 } };
    // The argument order differs between the calls: SetPixels takes the colour count, the colours,
    // then mip and image, whereas the getters take the mip before the output pointer and the image
    // after it.
    texture->SetPixels(1, 0, 2, 2, 4, colors.data(), 1, 0);
    std::vector<ColorRGBA32> back(4);
    ASSERT_TRUE(texture->GetPixels32Block(1, 0, 2, 2, 1, back.data(), 0));
    EXPECT_EQ(std::vector<ColorRGBA32>({ { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 255, 0 } }), back);
    // Mip 1 starts after the 8 x 4 level; mip 0 is untouched.
    const std::vector<uint8_t> bytes = StoredBytes(*texture);
    // Level 0 takes 8 * 4 * 4 = 128 bytes; 4 more lead to pixel (1, 0) of mip 1, whose red byte
    // came from the first colour.
    EXPECT_EQ(255, bytes[128 + 4]);
    EXPECT_EQ(uint8_t(4 * 3), bytes[4]);
    std::vector<ColorRGBAf> floats(1);
    // Pixel (2, 1) is the last corner of the 2 x 2 rectangle written at (1, 0), so it returns the
    // fourth colour, with alpha 0.
    ASSERT_TRUE(texture->GetPixels(2, 1, 1, 1, 1, floats.data(), 0));
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 0), floats[0]);

    LogCapture log;
    // Mip 4 is the first index past the smallest level.
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 4, floats.data(), 0));
    log.ExpectMessage("Invalid mip level", kLogTypeError);
    EXPECT_FALSE(texture->GetPixels32Block(0, 0, 1, 1, 0, back.data(), 1));
    log.ExpectMessage("GetPixels called on an undefined image (valid values are 0 - 0", kLogTypeError);
    texture->SetPixels(0, 0, 1, 1, 1, colors.data(), 0, 2);
    log.ExpectMessage("SetPixels called on an undefined image (valid values are 0 - 0", kLogTypeError);
    // Columns 7 and 8 are asked for, but the last column is 7. The rectangle is refused as a
    // whole, not clipped.
    texture->SetPixels(7, 0, 2, 1, 2, colors.data(), 0, 0);
    log.ExpectMessage("Texture rectangle is out of bounds", kLogTypeError);
    // The snapshot dates from after the valid write, so this proves that the refused calls changed
    // nothing.
    EXPECT_EQ(bytes, StoredBytes(*texture));
}

TEST_F(Texture2DPixels, GetPixels32ReadsWholeMipsAndChecksTheCapacity)
{
    // The i >> 8 term shifts the pattern by one every 256 bytes. Without it i * 7 would repeat as
    // a byte with that period, and reading from a wrong mip offset could go unnoticed.
    Texture2D* pvrtc = MakeFilled(512, 512, kTexFormatPVRTC_RGB4, true, [](size_t i) { return i * 7 + (i >> 8); });
    ASSERT_EQ(10, pvrtc->GetSharedTextureData()->GetMipCount());
    std::vector<ColorRGBA32> out(64, ColorRGBA32(1, 2, 3, 4));
    {
        LogCapture log;
        // Mip 9 of a 512 texture is nominally 1 x 1, but this format is stored in no less than 8 x
        // 8 pixels, so the buffer must hold 64 and 63 is one too few.
        EXPECT_FALSE(pvrtc->GetPixels32(9, out.data(), 63));
        log.ExpectMessage("GetPixels32 failed: insufficent pixel buffer size (63), must be at least 8 x 8", kLogTypeError);
    }
    ASSERT_TRUE(pvrtc->GetPixels32(9, out.data(), 64));
    const SharedTextureData& data = *pvrtc->GetSharedTextureData();
    std::vector<ColorRGBA32> expected(64);
    // Decodes the same stored bytes directly as a reference. The offset is the combined size of
    // levels 0 to 8, which is where mip 9 begins.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, kTexFormatRGBA32, 8, 8,
        data.GetPixels() + CalculateMipMapsSize(512, 512, kTexFormatPVRTC_RGB4, 9), 8, 8, reinterpret_cast<uint8_t*>(expected.data())));
    EXPECT_EQ(expected, out);

    Texture2D* rgb = MakeFilled(4, 2, kTexFormatRGB24, false, [](size_t i) { return i + 1; });
    std::vector<ColorRGBA32> pixels(8);
    ASSERT_TRUE(rgb->GetPixels32(0, pixels.data(), 8));
    // Stored bytes count up from 1, so pixel 1 is 4, 5, 6. RGB24 has no alpha, and 255 is
    // supplied.
    EXPECT_EQ(ColorRGBA32(4, 5, 6, 255), pixels[1]);

    // A format without a software decoder fails rather than leaving the
    // output untouched behind a success.
    Texture2D* dxt = MakeFilled(8, 8, kTexFormatDXT1, false, [](size_t i) { return i; });
    LogCapture log;
    EXPECT_FALSE(dxt->GetPixels32(0, out.data(), 64));
    log.ExpectMessage("GetPixels32 failed: texture format 10 cannot be decompressed", kLogTypeError);
}

TEST_F(Texture2DPixels, SetPixels32NeedsExactlyTheMipsPixels)
{
    Texture2D* texture = MakeFilled(2, 2, kTexFormatARGB32, false, [](size_t) { return 0; });
    const std::vector<ColorRGBA32> colors = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 }, { 13, 14, 15, 16 } };
    LogCapture log;
    // Three colours for four pixels: the call is dropped whole and without a message, so a caller
    // gets no sign of the mismatch.
    texture->SetPixels32(0, colors.data(), 3);
    EXPECT_EQ(std::vector<uint8_t>(16, 0), StoredBytes(*texture));
    EXPECT_TRUE(log.GetMessages().empty());
    texture->SetPixels32(0, colors.data(), 4);
    // Input is in RGBA order and storage in ARGB, so { 1, 2, 3, 4 } becomes 4, 1, 2, 3.
    EXPECT_EQ(std::vector<uint8_t>({ 4, 1, 2, 3, 8, 5, 6, 7, 12, 9, 10, 11, 16, 13, 14, 15 }), StoredBytes(*texture));
}

TEST_F(Texture2DPixels, EncodeToRefusesCompressedAndNonHdrExrAndEncodesTheRest)
{
    Texture2D* etc = MakeFilled(8, 8, kTexFormatETC_RGB4, false, [](size_t i) { return i; });
    Texture2D* alpha = MakeFilled(4, 4, kTexFormatAlpha8, false, [](size_t i) { return i * 16; });
    // Each channel is the byte pair 00 3C, which read low byte first is 0x3C00, the half float
    // 1.0.
    Texture2D* half = MakeFilled(2, 2, kTexFormatRGBAHalf, false, [](size_t i) { return i % 2 == 0 ? 0 : 0x3C; });
    dynamic_array<uint8_t> out;
    {
        LogCapture log;
        EXPECT_FALSE(etc->EncodeTo(out, 0, 0));
        log.ExpectMessage("Unsupported texture format - Texture2D::EncodeTo functions do not support compressed texture formats.", kLogTypeError);
        EXPECT_FALSE(alpha->EncodeTo(out, 2, 0));
        log.ExpectMessage("Unsupported texture format - Texture2D::EncodeToEXR needs an uncompressed HDR texture format.", kLogTypeError);
    }
    // Both refusals happen before an encoder runs, so the output buffer is still empty.
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(alpha->EncodeTo(out, 0, 0));
    // The PNG signature takes 8 bytes, the chunk length and type 8, width and height 8 and the bit
    // depth 1, which puts the colour type at 25. Alpha8 is thus written as RGBA.
    EXPECT_EQ(PNG_COLOR_TYPE_RGB_ALPHA, out[25]);
    dynamic_array<uint8_t> jpeg, exr;
    EXPECT_TRUE(alpha->EncodeTo(jpeg, 1, 75));
    EXPECT_EQ(0xFF, jpeg[0]);
    EXPECT_TRUE(half->EncodeTo(exr, 2, kExrEncodeZip));
    EXPECT_EQ(0x76, exr[0]);
}

TEST_F(Texture2DReadPixels, ReadsTheClippedRectangleFlipsAndRefuses)
{
    Texture2D* texture = MakeFilled(100, 8, kTexFormatRGB24, false, [](size_t) { return 0; });
    // A source x of -10 shortens the width by 10 and reads from column 0.
    texture->ReadPixels(0, -10, 2, 100, 3, 5, 1, 0);
    ASSERT_EQ(1u, readback.reads.size());
    EXPECT_EQ(0, readback.reads[0].source.x);
    // 100 - 10 = 90, which fits the 95 columns right of destination column 5, so the destination
    // cuts nothing more.
    EXPECT_EQ(90, readback.reads[0].source.width);
    EXPECT_EQ(3, readback.reads[0].source.height);
    EXPECT_EQ(5, readback.reads[0].x);
    // With the flip flag the rectangle is turned upside down in place.
    texture->ReadPixels(0, 0, 10, 4, 3, 0, 4, 1);
    const std::vector<uint8_t> bytes = StoredBytes(*texture);
    // A row is 100 * 3 = 300 bytes and the green byte holds the source row. Source rows 10 to 12
    // went to rows 4 to 6, so after the flip row 4 shows 12 and row 6 shows 10.
    EXPECT_EQ(12, bytes[size_t(4) * 300 + 1]);
    EXPECT_EQ(10, bytes[size_t(6) * 300 + 1]);
    // A rectangle that clipping empties never reaches the device.
    texture->ReadPixels(0, -150, 0, 100, 3, 0, 0, 0);
    // The width becomes 100 - 150 = -50, so the total stays at the two earlier reads.
    EXPECT_EQ(2u, readback.reads.size());

    struct Case
    {
        // x is the destination column; the source origin is (0, 0) and the height 2 for every
        // case.
        int32_t format, image, width, x;
        const char* message;
    };
    const Case cases[] = {
        { kTexFormatRGB565, 0, 4, 0, "Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf" },
        { kTexFormatRGB24, 0, 4, 8, "Trying to read pixels out of bounds" },
        { kTexFormatRGB24, 0, -1, 0, "Negative read pixels rectangle width|height" },
        { kTexFormatRGB24, 1, 4, 0, "ReadPixels called on undefined image 1 (valid values are 0 - 0" },
        // Alpha8 only on the GLES and Metal renderers.
        { kTexFormatAlpha8, 0, 4, 0, "Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf" },
    };
    for (const Case& c : cases)
    {
        Texture2D* target = MakeFilled(8, 8, c.format, false, [](size_t) { return 0; });
        LogCapture log;
        target->ReadPixels(c.image, 0, 0, c.width, 2, c.x, 0, 0);
        log.ExpectMessage(c.message, kLogTypeError);
    }
    // None of the refused cases got as far as the device.
    EXPECT_EQ(2u, readback.reads.size());

    // Outside the drawing frame the back buffer is still read, after a message.
    readback.SetInsideFrame(false);
    // The message needs both conditions: outside a frame and the back buffer as current target.
    readback.backBuffer = true;
    LogCapture log;
    texture->ReadPixels(0, 0, 0, 2, 2, 0, 0, 0);
    log.ExpectMessage("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.", kLogTypeError);
    EXPECT_EQ(3u, readback.reads.size());
}

TEST_F(Texture2DPixels, LoadImageIntoTextureDecodesOrShowsThePlaceholder)
{
    // An RGBA PNG lands as ARGB32, upright, mips rebuilt and uploaded.
    Image rgba(3, 2, kTexFormatRGBA32);
    for (int32_t i = 0; i < 24; ++i)
        rgba.GetImageData()[i] = uint8_t(i * 10 + 1);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(rgba, png));
    Texture2D* texture = Make();
    // Starts with another size and format but with mipmaps, to show that loading replaces the
    // first two and keeps the mip chain.
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, -1, nullptr));
    ASSERT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false));
    EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
    EXPECT_EQ(3, texture->GetDataWidth());
    // A 3 x 2 image has two levels, 3 x 2 and 1 x 1.
    EXPECT_EQ(2, texture->GetSharedTextureData()->GetMipCount());
    const std::vector<uint8_t> bytes = StoredBytes(*texture);
    // The first source pixel is 1, 11, 21, 31 in RGBA; with alpha moved to the front it reads 31,
    // 1, 11, 21. The second row begins 3 * 4 = 12 bytes in.
    EXPECT_EQ(std::vector<uint8_t>({ 31, 1, 11, 21 }), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ(std::vector<uint8_t>({ 151, 121, 131, 141 }), std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16));
    EXPECT_EQ(1u, device.uploads.size());
    EXPECT_TRUE(texture->GetIsReadable());

    // A JPEG lands as RGB24, upright too (flat rows survive the loss).
    Image stripes(16, 16, kTexFormatRGB24);
    // The step lies between rows 7 and 8, on the edge of JPEG's 8 x 8 blocks, so each block is of
    // one grey and loses little.
    for (int32_t y = 0; y < 16; ++y)
        std::memset(stripes.GetRowPtr(y), y < 8 ? 40 : 220, 48);
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPG(stripes, jpeg, 90));
    Texture2D* photo = Make();
    ASSERT_TRUE(LoadImageIntoTexture(*photo, jpeg.data(), jpeg.size(), false, false));
    EXPECT_EQ(kTexFormatRGB24, photo->GetTextureFormat());
    const std::vector<uint8_t> photoBytes = StoredBytes(*photo);
    EXPECT_NEAR(40, photoBytes[0], 4);
    EXPECT_NEAR(220, photoBytes[15 * 48], 4);

    // Bytes that start like a JPEG but are none: the question mark.
    std::vector<uint8_t> noise(40, 0x33);
    noise[0] = 0xFF;
    Texture2D* placeholder = Make();
    // Loading reports success although nothing was decoded. The last argument gives up readability
    // afterwards.
    ASSERT_TRUE(LoadImageIntoTexture(*placeholder, noise.data(), noise.size(), false, true));
    EXPECT_EQ(kTexFormatRGB24, placeholder->GetTextureFormat());
    EXPECT_EQ(8, placeholder->GetDataWidth());
    EXPECT_FALSE(placeholder->GetIsReadable());
    // The texture is no longer readable, so its pixels are checked in the newest upload the device
    // recorded.
    const std::vector<uint8_t>& uploaded = device.uploads.back().bytes;
    const uint8_t white[3] = { 255, 255, 255 }, red[3] = { 255, 0, 0 };
    for (int32_t x = 0; x < 8; ++x)
    {
        const uint8_t* expected = x == 3 || x == 4 ? red : white;
        EXPECT_EQ(std::vector<uint8_t>(expected, expected + 3), std::vector<uint8_t>(uploaded.begin() + x * 3, uploaded.begin() + x * 3 + 3)) << x;
    }
    EXPECT_EQ(std::vector<uint8_t>(white, white + 3), std::vector<uint8_t>(uploaded.begin() + 7 * 24, uploaded.begin() + 7 * 24 + 3));
    // A row is 8 * 3 = 24 bytes, so 6 bytes into the last row is column 2.
    EXPECT_EQ(std::vector<uint8_t>(red, red + 3), std::vector<uint8_t>(uploaded.begin() + 7 * 24 + 6, uploaded.begin() + 7 * 24 + 9));

    // Nothing at all is the placeholder too; DXT5 asked for and available
    // fails, since nothing here compresses to it.
    Texture2D* nothing = Make();
    EXPECT_TRUE(LoadImageIntoTexture(*nothing, nullptr, 0, false, false));
    EXPECT_EQ(8, nothing->GetDataHeight());
    Texture2D* compressed = Make();
    EXPECT_FALSE(LoadImageIntoTexture(*compressed, png.data(), png.size(), true, false));
}

namespace
{
// Writes the lowest count bytes of value, highest first: 4096 with count 2 gives 0x10, 0x00. The
// range must already lie inside the vector, which is not resized.
void StoreBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * (count - 1 - i)));
}

// The PNG with its header's size replaced (and the header's CRC redone).
std::vector<uint8_t> WithPngSize(std::vector<uint8_t> png, uint32_t side)
{
    // Width and height follow the 8 byte signature and the 8 bytes of chunk length and type, at
    // offsets 16 and 20.
    StoreBigEndian(png, 16, side, 4);
    StoreBigEndian(png, 20, side, 4);
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12, and is stored right behind
    // them at 29. It has to come after both sizes are written, or the header would fail its check
    // before the claimed size mattered.
    StoreBigEndian(png, 29, uint32_t(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

// The baseline JPEG with its frame header's size replaced.
std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> jpeg, uint32_t side)
{
    const uint8_t frame[2] = { 0xFF, 0xC0 };
    const size_t at = size_t(std::search(jpeg.begin(), jpeg.end(), frame, frame + 2) - jpeg.begin());
    EXPECT_LT(at + 9, jpeg.size());
    // Marker, segment length and sample precision take 2 + 2 + 1 bytes, so the height is at 5 and
    // the width at 7, two bytes each.
    StoreBigEndian(jpeg, at + 5, side, 2);
    StoreBigEndian(jpeg, at + 7, side, 2);
    return jpeg;
}
}

// A header claiming more pixels than the bytes after it can hold (at the
// format's best compression) gets no room for them: the placeholder shows.
// Genuine files of the same kinds still decode.
TEST_F(Texture2DPixels, HeadersClaimingMoreThanTheirBytesCanHoldShowThePlaceholder)
{
    Image rgba(16, 16, kTexFormatRGBA32);
    // One flat value compresses very well, so the genuine files are small too and would be turned
    // away if the size limit were too strict.
    std::memset(rgba.GetImageData(), 0x80, 16 * 16 * 4);
    dynamic_array<uint8_t> pngBytes, jpegBytes;
    ASSERT_TRUE(EncodeImageToPNG(rgba, pngBytes));
    Image rgb(16, 16, kTexFormatRGB24);
    std::memset(rgb.GetImageData(), 0x80, 16 * 16 * 3);
    ASSERT_TRUE(EncodeImageToJPG(rgb, jpegBytes, 90));
    const std::vector<uint8_t> png(pngBytes.begin(), pngBytes.end()), jpeg(jpegBytes.begin(), jpegBytes.end());
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // The side the header claims, which the decoder must report even where the pixels are
        // refused.
        uint32_t side;
        bool decodes;
    };
    const Case cases[] = {
        { "PNG", png, 16, true },
        { "PNG claiming 16384 x 16384", WithPngSize(png, 16384), 16384, false },
        { "JPEG", jpeg, 16, true },
        { "JPEG claiming 4096 x 4096", WithJpegSize(jpeg, 4096), 4096, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PngDecoder pngDecoder;
        JpegDecoder jpegDecoder;
        // PNG files begin with 0x89. The cast on one branch gives both a common type, as the two
        // decoder classes do not convert to each other.
        ImageDecoder& decoder = c.bytes[0] == 0x89 ? static_cast<ImageDecoder&>(pngDecoder) : jpegDecoder;
        decoder.SetMemorySource(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(decoder.ReadHeader());
        EXPECT_EQ(c.side, decoder.GetWidth());
        // The test of plausibility itself: 4096 x 4096 is over 16 million pixels, far more than a
        // file made for 16 x 16 can contain.
        EXPECT_EQ(c.decodes, decoder.GetLeastEncodedBytes() <= c.bytes.size()) << decoder.GetLeastEncodedBytes();
        Texture2D* texture = Make();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, c.bytes.data(), c.bytes.size(), false, false));
        // Loading returns true in both outcomes, so the width tells them apart: 16 for the decoded
        // image, 8 for the placeholder.
        EXPECT_EQ(c.decodes ? 16 : 8, texture->GetDataWidth());
    }
}
