/*
 * Uploads textures through the device and reads them back from GL, comparing each texel with a
 * value worked out from the source bytes. Pattern and DataFor make the source data, a TexelRule
 * says what GL should return for a texel of a format, and ExpectTexels joins the two.
 * Two-dimensional levels are read as floats by ReadTextureLevel; faces, slices and layers are read
 * as bytes through a framebuffer. Caps are changed after the device is created, to force a path
 * whatever the driver supports. Tests use separate texture ids, since the id alone finds the
 * record.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
typedef GfxDeviceGLESTest GfxDeviceGLESTextures;

// Fills bytes that differ between neighbours and do not simply repeat after 256. With seed 1, byte
// 0 is 1, byte 1 is 38 and byte 8 is 1 + 296 + 1 = 298, stored as 42. A shifted, swapped or
// repeated region therefore shows up as a mismatch.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 37 + (i >> 3));
    return bytes;
}

// Copying the bytes avoids reading a 16-bit value through a pointer that may not be aligned for
// it; Float does the same for four bytes.
uint16_t Word(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
float Float(const uint8_t* p) { float v; std::memcpy(&v, p, 4); return v; }

// What sampling one texel of the format's data gives, as the GL defines it.
using TexelRule = std::function<void(const uint8_t* texel, float out[4])>;

struct RoundTrip
{
    const char* name;
    int32_t format;
    TexelRule rule;
};

// Other tests pick entries by position: 0 for RGBA32 and 4 for RGBA4444. New formats belong at the
// end, or those indexes must change too.
const RoundTrip kBitExact[] = {
    { "RGBA32", kTexFormatRGBA32, [](const uint8_t* t, float o[4]) { for (int c = 0; c < 4; ++c) o[c] = t[c] / 255.0f; } },
    { "RGB24", kTexFormatRGB24, [](const uint8_t* t, float o[4]) { for (int c = 0; c < 3; ++c) o[c] = t[c] / 255.0f; o[3] = 1.0f; } },
    { "Alpha8", kTexFormatAlpha8, [](const uint8_t* t, float o[4]) { o[0] = o[1] = o[2] = 0.0f; o[3] = t[0] / 255.0f; } },
    { "RGB565", kTexFormatRGB565, [](const uint8_t* t, float o[4]) {
         const uint16_t v = Word(t);
         // Red is in the top five bits, green in the middle six and blue in the low five, each
         // divided by its own maximum. 0xF800 gives 1, 0, 0. The format stores no alpha, so GL
         // returns 1.
         o[0] = (v >> 11) / 31.0f; o[1] = ((v >> 5) & 63) / 63.0f; o[2] = (v & 31) / 31.0f; o[3] = 1.0f; } },
    { "RGBA4444", kTexFormatRGBA4444, [](const uint8_t* t, float o[4]) {
         const uint16_t v = Word(t);
         // The shifts are 12, 8, 4 and 0, so red is the top four bits and alpha the lowest: 0xF00F
         // gives 1, 0, 0, 1.
         for (int c = 0; c < 4; ++c) o[c] = ((v >> (12 - 4 * c)) & 15) / 15.0f; } },
    { "RGBAHalf", kTexFormatRGBAHalf, [](const uint8_t* t, float o[4]) { for (int c = 0; c < 4; ++c) o[c] = half::ToFloat(Word(t + 2 * c)); } },
    { "RGBAFloat", kTexFormatRGBAFloat, [](const uint8_t* t, float o[4]) { for (int c = 0; c < 4; ++c) o[c] = Float(t + 4 * c); } },
};

// Float data: finite values only (a pattern of bytes may spell NaNs).
std::vector<uint8_t> DataFor(int32_t format, int32_t width, int32_t height, uint8_t seed)
{
    std::vector<uint8_t> data = Pattern(CalculateImageSize(width, height, format), seed);
    if (format == kTexFormatRGBAFloat)
        for (size_t i = 0; i < data.size() / 4; ++i)
        {
            // Values run from -12.5 to 12.375 in steps of an eighth, which a float holds exactly.
            // The sum is unsigned, so it is cast to int before 100 is taken away; otherwise small
            // values would wrap instead of going negative.
            const float v = float(int(i * 7 + seed) % 200 - 100) / 8.0f;
            std::memcpy(&data[i * 4], &v, 4);
        }
    if (format == kTexFormatRGBAHalf)
        for (size_t i = 0; i < data.size() / 2; ++i)
        {
            // Quarters from -12.5 to 12.25 fit a half float without rounding, so the value read
            // back can be compared exactly.
            const uint16_t v = half::FromFloat(float(int(i * 5 + seed) % 100 - 50) / 4.0f);
            std::memcpy(&data[i * 2], &v, 2);
        }
    return data;
}

void ExpectTexels(const std::vector<float>& texels, const uint8_t* data, int32_t format, const TexelRule& rule, const std::string& what)
{
    // The data is walked as tightly packed texels with no padding at row ends, and must hold at
    // least as many texels as were read. A read-back with no texels would compare nothing and
    // pass.
    const int32_t bytes = GetBytesFromTextureFormat(format);
    for (size_t i = 0; i < texels.size() / 4; ++i)
    {
        float expected[4];
        rule(data + i * bytes, expected);
        for (int c = 0; c < 4; ++c)
            ASSERT_FLOAT_EQ(expected[c], texels[i * 4 + c]) << what << " texel " << i << " channel " << c;
    }
}

// Zero stands for no record as well as for a record without a GL name, and GL never gives 0 to a
// texture.
uint32_t NameOf(TextureID texture)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    return record != nullptr ? record->name : 0;
}
}

TEST_F(GfxDeviceGLESTextures, FormatsTheDeviceStoresRoundTripBitExactThroughEveryMip)
{
    ASSERT_NE(nullptr, CreateDevice());
    const int32_t width = 8, height = 4, mips = 4;
    int32_t id = 9100;
    for (const RoundTrip& trip : kBitExact)
    {
        std::vector<uint8_t> data;
        std::vector<size_t> offsets;
        for (int32_t mip = 0; mip < mips; ++mip)
        {
            // The sizes are 8x4, 4x2, 2x1 and 1x1; without the maximum the last height would be 4
            // >> 3 = 0. Seeds 1, 12, 23 and 34 give the levels different contents, so a level
            // stored in another's place is noticed.
            const std::vector<uint8_t> level = DataFor(trip.format, std::max(1, width >> mip), std::max(1, height >> mip), uint8_t(mip * 11 + 1));
            // The offset is taken before the level is appended. For RGBA32 the offsets are 0, 128,
            // 160 and 168.
            offsets.push_back(data.size());
            data.insert(data.end(), level.begin(), level.end());
        }
        const TextureID texture = id++;
        device->UploadTexture2D(texture, 2, data.data(), data.size(), width, height, trip.format, mips, 0, 0);
        ASSERT_NE(0u, NameOf(texture)) << trip.name;
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << trip.name;
        EXPECT_EQ(uint32_t(mips), FindTextureRecordGLES(texture)->mipCount) << trip.name;
        for (int32_t mip = 0; mip < mips; ++mip)
            ExpectTexels(ReadTextureLevel(NameOf(texture), mip, std::max(1, width >> mip), std::max(1, height >> mip)), data.data() + offsets[mip], trip.format,
                trip.rule, std::string(trip.name) + " mip " + std::to_string(mip));
        device->DeleteTexture(texture);
    }
}

TEST_F(GfxDeviceGLESTextures, ConvertedFormatsUploadTheConvertersOutput)
{
    ASSERT_NE(nullptr, CreateDevice());
    struct Conversion
    {
        // `source` is what the caller uploads and `uploaded` what the device should store. The
        // rule in `sampled` reads the stored layout, so it is applied to the converted bytes and
        // not to the source.
        int32_t source, uploaded;
        const RoundTrip& sampled;
    };
    const Conversion conversions[] = { { kTexFormatARGB32, kTexFormatRGBA32, kBitExact[0] }, { kTexFormatARGB4444, kTexFormatRGBA4444, kBitExact[4] } };
    // An odd width matters for the 16-bit format: 5 texels make a 10-byte row, which is not a
    // multiple of GL's default four-byte row alignment.
    const int32_t width = 5, height = 3;
    for (const Conversion& conversion : conversions)
    {
        std::vector<uint8_t> data = Pattern(CalculateImageSize(width, height, conversion.source), 3);
        std::vector<uint8_t> converted(CalculateImageSize(width, height, conversion.uploaded));
        ImageReference to(width, height, GetRowBytesFromWidthAndFormat(width, conversion.uploaded), conversion.uploaded, converted.data());
        // The expected bytes come from the engine's own blit. The test thus shows that the upload
        // stores what this converter produces, not that the converter is right.
        to.BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, conversion.source), conversion.source, data.data()), kImageBlitCopy);

        const TextureID texture = 9200 + conversion.source;
        device->UploadTexture2D(texture, 2, data.data(), data.size(), width, height, conversion.source, 1, 0, 0);
        // The record must name the row of the stored format. Keeping the source's row would
        // describe data that the GL texture does not hold.
        EXPECT_EQ(uint32_t(device->GetFunctionTable().GetTranslation().GetTextureFormatRow(conversion.uploaded, false)), FindTextureRecordGLES(texture)->formatIndex);
        ExpectTexels(ReadTextureLevel(NameOf(texture), 0, width, height), converted.data(), conversion.uploaded, conversion.sampled.rule,
            "from format " + std::to_string(conversion.source));
    }
}

TEST_F(GfxDeviceGLESTextures, ASubRectangleUploadChangesOnlyItsRectangle)
{
    ASSERT_NE(nullptr, CreateDevice());
    const int32_t size = 8;
    const std::vector<uint8_t> base = Pattern(size * size * 4, 9);
    const TextureID texture = 9300;
    device->UploadTexture2D(texture, 2, base.data(), base.size(), size, size, kTexFormatRGBA32, 1, 0, 0);
    const std::vector<uint8_t> patch(3 * 2 * 4, 0xEE);
    // Level 0, corner (2, 5), 3 by 2 texels; the 24 patch bytes are tightly packed and not laid
    // out with the texture's row length.
    device->UploadTextureSubData2D(texture, patch.data(), patch.size(), 0, 2, 5, 3, 2, kTexFormatRGBA32, 0);

    std::vector<uint8_t> expected = base;
    // Rows 5 and 6 change, 12 bytes in each: the first run starts at (5 * 8 + 2) * 4 = 168 and the
    // second at 200. Comparing the full image also catches a write that spills past the rectangle.
    for (int32_t y = 5; y < 7; ++y)
        std::memset(&expected[(y * size + 2) * 4], 0xEE, 3 * 4);
    ExpectTexels(ReadTextureLevel(NameOf(texture), 0, size, size), expected.data(), kTexFormatRGBA32, kBitExact[0].rule, "after the sub-upload");
}

TEST_F(GfxDeviceGLESTextures, UnsupportedCompressedFormatsUploadTheSoftwareDecodeOrBlankLevels)
{
    ASSERT_NE(nullptr, CreateDevice());
    // Support is switched off after creation, so the fallback is taken even on a driver that could
    // take these formats directly.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGBA4] = 0;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = 0;
    const int32_t size = 16;

    // PVRTC: the family's warning once for the whole chain, and the levels
    // hold the software decoder's pixels.
    std::vector<uint8_t> pvrtc = Pattern(CalculateImageSize(size, size, kTexFormatPVRTC_RGBA4), 5);
    // The second level starts where the first ends; the offset is kept because the vector grows on
    // the next lines.
    const size_t mip0 = pvrtc.size();
    const std::vector<uint8_t> mip1 = Pattern(CalculateImageSize(size / 2, size / 2, kTexFormatPVRTC_RGBA4), 6);
    pvrtc.insert(pvrtc.end(), mip1.begin(), mip1.end());
    ConsoleCapture console;
    device->UploadTexture2D(9400, 2, pvrtc.data(), pvrtc.size(), size, size, kTexFormatPVRTC_RGBA4, 2, 0, 0);
    const std::string text = console.Text();
    // Counts the warning in the captured text. After the first hit the search uses a shorter
    // phrase, so a differently worded second PVRTC warning would be counted as well.
    EXPECT_EQ(1u, [&] { size_t n = 0; for (size_t at = text.find("PVRTC texture format is not supported"); at != std::string::npos; at = text.find("PVRTC texture format", at + 1)) ++n; return n; }());
    std::vector<uint8_t> decoded(size * size * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, size, size, pvrtc.data(), size, size, decoded.data()));
    ExpectTexels(ReadTextureLevel(NameOf(9400), 0, size, size), decoded.data(), kTexFormatRGBA32, kBitExact[0].rule, "PVRTC mip 0");
    // Level 1 is 8x8 texels of four bytes, which is 256 bytes and so equals size * size.
    std::vector<uint8_t> decoded1(size * size);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, size / 2, size / 2, pvrtc.data() + mip0, size / 2, size / 2, decoded1.data()));
    ExpectTexels(ReadTextureLevel(NameOf(9400), 1, size / 2, size / 2), decoded1.data(), kTexFormatRGBA32, kBitExact[0].rule, "PVRTC mip 1");

    // DXT has no software decoder: its levels go up zeroed, the failure said
    // once for the format however many levels and textures meet it.
    std::vector<uint8_t> dxt = Pattern(CalculateImageSize(size, size, kTexFormatDXT5) + CalculateImageSize(size / 2, size / 2, kTexFormatDXT5), 7);
    // A second capture keeps the PVRTC messages apart from those counted here.
    ConsoleCapture dxtConsole;
    device->UploadTexture2D(9401, 2, dxt.data(), dxt.size(), size, size, kTexFormatDXT5, 2, 0, 0);
    device->UploadTexture2D(9402, 2, dxt.data(), dxt.size(), size, size, kTexFormatDXT5, 2, 0, 0);
    const std::string dxtText = dxtConsole.Text();
    const std::string failure = "Texture format 12 cannot be decompressed";
    EXPECT_NE(std::string::npos, dxtText.find(failure)) << dxtText;
    // First and last position being equal means the message appears exactly once. The check before
    // it is needed because a missing message would make both searches return npos and compare
    // equal.
    EXPECT_EQ(dxtText.find(failure), dxtText.rfind(failure)) << dxtText;
    const std::vector<uint8_t> zero(size * size * 4, 0);
    // Reads the second texture, whose upload reported nothing new: being silent must not mean that
    // its levels were skipped. The zero buffer is sized for level 0 and is more than enough for
    // level 1.
    ExpectTexels(ReadTextureLevel(NameOf(9402), 0, size, size), zero.data(), kTexFormatRGBA32, kBitExact[0].rule, "DXT mip 0");
    ExpectTexels(ReadTextureLevel(NameOf(9402), 1, size / 2, size / 2), zero.data(), kTexFormatRGBA32, kBitExact[0].rule, "DXT mip 1");

    // Another device says it again, once.
    DestroyDevice();
    ASSERT_NE(nullptr, CreateDevice());
    // The switch is set again for the new device, so that its uploads meet the fallback too.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = 0;
    ConsoleCapture nextConsole;
    device->UploadTexture2D(9401, 2, dxt.data(), dxt.size(), size, size, kTexFormatDXT5, 2, 0, 0);
    device->UploadTexture2D(9402, 2, dxt.data(), dxt.size(), size, size, kTexFormatDXT5, 2, 0, 0);
    const std::string nextText = nextConsole.Text();
    EXPECT_NE(std::string::npos, nextText.find(failure)) << "a new device";
    EXPECT_EQ(nextText.find(failure), nextText.rfind(failure)) << nextText;
}

TEST_F(GfxDeviceGLESTextures, RefusedUploadsTouchNothing)
{
    ASSERT_NE(nullptr, CreateDevice());
    const std::vector<uint8_t> data(64 * 4, 1);
    struct Refusal
    {
        int32_t format, width, height;
        size_t size;
        const char* message;
    };
    // Three cases fail on the format, including a negative number that must not be used as a table
    // index. The last has a good format and fails on its width, so the two checks are told apart
    // by their messages.
    const Refusal refusals[] = {
        { 21, 4, 4, data.size(), "Texture format 21 has no OpenGL ES format" },
        { 64, 4, 4, data.size(), "Texture format 64 has no OpenGL ES format" },
        { -1, 4, 4, data.size(), "Texture format -1 has no OpenGL ES format" },
        { kTexFormatRGBA32, 0, 4, data.size(), "every side must be positive" },
    };
    for (const Refusal& refusal : refusals)
    {
        ConsoleCapture console;
        device->UploadTexture2D(9500, 2, data.data(), refusal.size, refusal.width, refusal.height, refusal.format, 1, 0, 0);
        EXPECT_NE(std::string::npos, console.Text().find(refusal.message)) << console.Text();
        // No record may exist afterwards, which holds because the refusal comes before the lookup
        // that would create one.
        EXPECT_EQ(nullptr, FindTextureRecordGLES(9500)) << refusal.message;
    }
    // Data short of its second level: the first goes up, the rest is refused.
    ConsoleCapture console;
    // Two levels need 8 * 8 * 4 + 4 * 4 * 4 = 320 bytes and 256 are given. Unlike the refusals
    // above, this one happens after the record is made and leaves level 0 usable.
    device->UploadTexture2D(9501, 2, data.data(), 8 * 8 * 4, 8, 8, kTexFormatRGBA32, 2, 0, 0);
    EXPECT_NE(std::string::npos, console.Text().find("Texture upload needs 320 bytes of data but was given 256")) << console.Text();
    ExpectTexels(ReadTextureLevel(NameOf(9501), 0, 8, 8), data.data(), kTexFormatRGBA32, kBitExact[0].rule, "the level the data holds");
}

namespace
{
// One face, slice or layer of a level of an RGBA8 texture, through a
// framebuffer attachment; restores the read binding.
std::vector<uint8_t> ReadAttachedLevel(uint32_t name, GLenum target, int32_t faceOrLayer, int32_t level, int32_t width, int32_t height)
{
    GLint savedRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A cube face is attached through its own target, and the six targets are consecutive values
    // starting at positive X. Slices, array layers and cube array faces are attached by number
    // instead.
    if (target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + faceOrLayer, name, level);
    else
        glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, level, faceOrLayer);
    EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_READ_FRAMEBUFFER));
    // Four-byte texels keep each row a multiple of GL's default pack alignment, so glReadPixels
    // adds no padding and the buffer can be compared directly.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The old binding comes back before the deletion. Deleting a framebuffer that is still bound
    // would make GL fall back to framebuffer 0.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}
}

TEST_F(GfxDeviceGLESTextures, FacesSlicesAndLayersLandWhereTheyBelong)
{
    ASSERT_NE(nullptr, CreateDevice());
    const int32_t size = 4, mips = 2;
    // Halving both sides leaves a quarter of the texels: 64 bytes for level 0, 16 for level 1, and
    // 80 for a face with both.
    const size_t mip0 = size * size * 4, mip1 = mip0 / 4;

    // Cube: six faces of two mips each, face after face.
    const size_t faceSize = mip0 + mip1;
    const std::vector<uint8_t> cube = Pattern(faceSize * 6, 21);
    device->UploadTextureCube(9600, cube.data(), cube.size(), int32_t(faceSize), size, kTexFormatRGBA32, mips, 0, 0);
    ASSERT_NE(nullptr, FindTextureRecordGLES(9600));
    // The upload describes a cube with depth 1, yet the record counts its six faces as depth.
    EXPECT_EQ(6u, FindTextureRecordGLES(9600)->depth);
    for (int32_t face = 0; face < 6; ++face)
    {
        const uint8_t* level0 = cube.data() + face * faceSize;
        EXPECT_EQ(std::vector<uint8_t>(level0, level0 + mip0), ReadAttachedLevel(NameOf(9600), GL_TEXTURE_CUBE_MAP, face, 0, size, size)) << "face " << face;
        EXPECT_EQ(std::vector<uint8_t>(level0 + mip0, level0 + faceSize), ReadAttachedLevel(NameOf(9600), GL_TEXTURE_CUBE_MAP, face, 1, size / 2, size / 2))
            << "face " << face << " mip 1";
    }

    // 3D: each mip holds all its slices; mip 1 has half the slices.
    const int32_t depth = 4;
    // Here the levels come one after another, with the slices inside them: 4 * 64 + 2 * 16 = 288
    // bytes. In cubes and arrays it is the other way round, with the levels inside each face or
    // layer.
    const std::vector<uint8_t> volume = Pattern(mip0 * depth + mip1 * (depth / 2), 33);
    device->UploadTexture3D(9601, volume.data(), volume.size(), size, size, depth, kTexFormatRGBA32, mips, 0);
    for (int32_t slice = 0; slice < depth; ++slice)
    {
        const uint8_t* at = volume.data() + slice * mip0;
        EXPECT_EQ(std::vector<uint8_t>(at, at + mip0), ReadAttachedLevel(NameOf(9601), GL_TEXTURE_3D, slice, 0, size, size)) << "slice " << slice;
    }
    for (int32_t slice = 0; slice < depth / 2; ++slice)
    {
        // Level 1 starts after all four slices of level 0, at byte 256, and its slices are 16
        // bytes apart.
        const uint8_t* at = volume.data() + depth * mip0 + slice * mip1;
        EXPECT_EQ(std::vector<uint8_t>(at, at + mip1), ReadAttachedLevel(NameOf(9601), GL_TEXTURE_3D, slice, 1, size / 2, size / 2)) << "mip 1 slice " << slice;
    }

    // 2D array: each layer holds its own mip chain.
    const int32_t layers = 3;
    const std::vector<uint8_t> array = Pattern(faceSize * layers, 45);
    // The size passed is that of one layer with its mips, 80 bytes, not the total of 240; the
    // device multiplies it by the layer count.
    device->UploadTexture2DArray(9602, array.data(), faceSize, layers, size, size, kTexFormatRGBA32, mips, 0, 0);
    for (int32_t layer = 0; layer < layers; ++layer)
    {
        const uint8_t* at = array.data() + layer * faceSize;
        EXPECT_EQ(std::vector<uint8_t>(at, at + mip0), ReadAttachedLevel(NameOf(9602), GL_TEXTURE_2D_ARRAY, layer, 0, size, size)) << "layer " << layer;
        EXPECT_EQ(std::vector<uint8_t>(at + mip0, at + faceSize), ReadAttachedLevel(NameOf(9602), GL_TEXTURE_2D_ARRAY, layer, 1, size / 2, size / 2))
            << "layer " << layer << " mip 1";
    }
}

TEST_F(GfxDeviceGLESTextures, CubeArrayElementsHoldSixFacesWithTheirChains)
{
    // Level 4 has cube arrays; the caps take them from desktop levels and
    // the desktop extension only, so the case turns them on.
    ASSERT_NE(nullptr, CreateDevice(5));
    ASSERT_EQ(4, device->GetContextLevel());
    GetGraphicsCaps().hasCubeArrayTextures = true;
    // The translation tables are built from the caps, so changing the caps alone would leave them
    // stale. They must be rebuilt before the upload, which looks up the GL target there when it
    // creates the texture.
    device->GetFunctionTable().GetWritableTranslation().Build(GetGraphicsCaps(), device->GetContextLevel());
    const int32_t size = 4, mips = 2, elements = 2;
    const size_t mip0 = size * size * 4, mip1 = mip0 / 4, faceSize = mip0 + mip1;
    const std::vector<uint8_t> data = Pattern(faceSize * 6 * elements, 57);
    device->UploadTextureCubeArray(9603, data.data(), faceSize, elements, size, kTexFormatRGBA32, mips, 0, 0);
    ASSERT_NE(nullptr, FindTextureRecordGLES(9603));
    EXPECT_EQ(uint32_t(GL_TEXTURE_CUBE_MAP_ARRAY), FindTextureRecordGLES(9603)->target);
    // Layers run through the faces of element 0 and then those of element 1: layer 7 is face 1 of
    // element 1 and starts at byte 7 * 80 = 560.
    for (int32_t layer = 0; layer < 6 * elements; ++layer)
    {
        const uint8_t* at = data.data() + size_t(layer) * faceSize;
        EXPECT_EQ(std::vector<uint8_t>(at, at + mip0), ReadAttachedLevel(NameOf(9603), GL_TEXTURE_CUBE_MAP_ARRAY, layer, 0, size, size)) << "layer " << layer;
        EXPECT_EQ(std::vector<uint8_t>(at + mip0, at + faceSize), ReadAttachedLevel(NameOf(9603), GL_TEXTURE_CUBE_MAP_ARRAY, layer, 1, size / 2, size / 2))
            << "layer " << layer << " mip 1";
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GfxDeviceGLESTextures, ETC2AndASTCGoUpNativelyAndSampleAsTheDriverDecodes)
{
    ASSERT_NE(nullptr, CreateDevice());
    struct Native
    {
        int32_t format;
        GLenum internalFormat;
    };
    const Native natives[] = { { kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC }, { kTexFormatASTC_RGBA_4x4, GL_COMPRESSED_RGBA_ASTC_4x4 } };
    const int32_t size = 8;
    for (const Native& native : natives)
    {
        // With the caps claiming support, the compressed blocks should reach GL unchanged.
        GetGraphicsCaps().supportsTextureFormat[native.format] = 1;
        const std::vector<uint8_t> data = Pattern(CalculateImageSize(size, size, native.format), uint8_t(native.format));
        ConsoleCapture console;
        device->UploadTexture2D(9800 + native.format, 2, data.data(), data.size(), size, size, native.format, 1, 0, 0);
        // The absence of the message shows that the software decoder was not used; matching texels
        // alone might not reveal it.
        EXPECT_EQ(std::string::npos, console.Text().find("decompressing")) << console.Text();
        // The driver's own decode: the same data given straight to GL, on the
        // unit the read-back uses (the device never binds there).
        GLint savedUnit = 0;
        // The active unit is saved and put back, since the device would not know that it had been
        // changed and its next bind could land on the wrong unit.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
        glActiveTexture(GL_TEXTURE0 + 15);
        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, native.internalFormat, size, size, 0, GLsizei(data.size()), data.data());
        // The default minifying filter expects a full mip chain. This texture has one level, so
        // without a filter that ignores mips it would be incomplete and would not sample its data.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glActiveTexture(GLenum(savedUnit));
        const std::vector<float> expected = ReadTextureLevel(reference, 0, size, size);
        // Guards the comparison that follows: if both textures failed and read as zeros, they
        // would still be equal.
        EXPECT_NE(std::vector<float>(expected.size(), 0.0f), expected) << native.format;
        // Exact equality is fair here because the same driver decodes the same blocks for both
        // textures.
        EXPECT_EQ(expected, ReadTextureLevel(NameOf(9800 + native.format), 0, size, size)) << native.format;
        glDeleteTextures(1, &reference);
    }
}

TEST_F(GfxDeviceGLESTextures, UploadsAfterAGPUWriteAddTheTextureUpdateBarrier)
{
    ASSERT_NE(nullptr, CreateDevice());
    const std::vector<uint8_t> data(4 * 4 * 4, 3);
    device->UploadTexture2D(9900, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    // A new record has no GPU write newer than the last barrier, so a plain upload must not ask
    // for one.
    EXPECT_EQ(0u, device->GetPendingBarriers() & GL_TEXTURE_UPDATE_BARRIER_BIT);

    // One past the last barrier is the smallest epoch that counts as newer. The same upload is
    // then repeated, so the barrier bit can only come from this change.
    FindTextureRecordGLES(9900)->lastGpuWriteEpoch = device->GetLastBarrierEpoch(kBarrierTextureUpdate) + 1;
    device->UploadTexture2D(9900, 2, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_NE(0u, device->GetPendingBarriers() & GL_TEXTURE_UPDATE_BARRIER_BIT);
}
