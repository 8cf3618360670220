/*
 * Checks how a 2D texture goes from allocation through upload to unloading and destruction,
 * against a device that records calls in place of a GPU. Most tests set the capabilities first,
 * because the device size is settled when the storage is created, then fill a texture, apply it
 * and read back the recorded uploads. Uploads are indexed in call order, so uploads[1] depends on
 * what the test applied before it. Two helpers further down replace the asynchronous upload queue
 * and the renderer kind.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Steps by 7 per byte, so neighbouring four-byte pixels differ: pixel 0 is 3, 10, 17, 24 and pixel
// 1 starts at 31. Values repeat after 256 bytes; a row of 100 pixels takes 400, so a row also
// differs from the one above it.
uint8_t Bytes4Pattern(size_t offset)
{
    return uint8_t(offset * 7 + 3);
}
}

// Checks result, message and storage together for accepted and refused arguments. A side of 16385
// fails while 16384 passes. Switching off RGBAHalf makes the call fail, whereas PVRTC_RGB4 is
// still accepted at 8 x 8 with its support switched off.
TEST_F(Texture2DTest, InitTextureValidatesSizeFormatAndSupport)
{
    caps->supportsTextureFormat[kTexFormatRGBAHalf] = 0;
    caps->supportsTextureFormat[kTexFormatPVRTC_RGB4] = 0;
    struct Case
    {
        int32_t width, height, format, flags, mipCount;
        bool succeeds;
        const char* error;
    };
    // The last case needs 16384 * 16384 * 16 = 2^32 bytes, which a 32-bit size would wrap to zero.
    const Case cases[] = {
        { 16385, 4, kTexFormatAlpha8, 0, -1, false, "Texture has out of range width / height" },
        { 4, -1, kTexFormatAlpha8, 0, -1, false, "Texture has out of range width / height" },
        { 16384, 1, kTexFormatAlpha8, Texture2D::kDontFillPixels, -1, true, nullptr },
        { 4, 4, 28, 0, -1, false, "TextureFormat is invalid!" },
        { 4, 4, kTexFormatRGBAHalf, 0, -1, false, "TextureFormat 17 is not supported on this platform" },
        { 8, 8, kTexFormatPVRTC_RGB4, 0, -1, true, nullptr },
        // 4 GiB of pixels: refused without a message.
        { 16384, 16384, kTexFormatARGBFloat, 0, -1, false, nullptr },
    };
    for (const Case& c : cases)
    {
        // A new capture per case keeps the message of an earlier case from satisfying a later one.
        LogCapture log;
        Texture2D* texture = Make();
        EXPECT_EQ(c.succeeds, texture->InitTexture(c.width, c.height, c.format, c.flags, 1, c.mipCount, nullptr)) << c.width << " " << c.format;
        if (c.error != nullptr)
            log.ExpectMessage(c.error, kLogTypeError);
        // Storage exists exactly when the call succeeded; a refusal must not leave any behind.
        EXPECT_EQ(c.succeeds, texture->GetSharedTextureData() != nullptr);
    }
}

// With npotSupport at 1, a mipmapped 100 x 100 texture is laid out for 128 x 128, whose chain 128,
// 64, 32, 16, 8, 4, 2, 1 has eight levels; 100 by itself would give seven.
TEST_F(Texture2DTest, MipCountOfMinusOneTakesTheFullChainOfTheDeviceSize)
{
    caps->npotSupport = 1;
    struct Case
    {
        int32_t flags, mipCount, expectedMips;
    };
    // A request for 3 levels fits the chain and is kept. A request for 9 exceeds the eight levels
    // and falls back to one level, not to the whole chain. Without the mip flag, -1 means one
    // level.
    const Case cases[] = { { Texture2D::kMipmapMask, -1, 8 }, { 0, -1, 1 }, { Texture2D::kMipmapMask, 3, 3 }, { Texture2D::kMipmapMask, 9, 1 } };
    for (const Case& c : cases)
    {
        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(100, 100, kTexFormatRGBA32, c.flags, 1, c.mipCount, nullptr));
        EXPECT_EQ(c.expectedMips, texture->GetMipmapCount());
        // The storage holds exactly the levels the texture names, of the data size.
        EXPECT_EQ(CalculateMipMapsSize(100, 100, kTexFormatRGBA32, c.expectedMips), size_t(texture->GetCompleteImageSize()));
        // The allocation runs four bytes past the data, as much as one RGBA32 pixel.
        EXPECT_EQ(size_t(texture->GetCompleteImageSize()) + 4, texture->GetSharedTextureData()->GetAllocatedSize());
        // Without kDontFillPixels, new storage is filled with 0xCD.
        EXPECT_EQ(0xCD, texture->GetSharedTextureData()->GetPixels()[0]);
    }
}

// The 100 x 100 data goes up twice at 128 x 128: first under the stored ID, then under the
// alternative ID. The order matters to the indices used below.
TEST_F(Texture2DTest, RestrictedDeviceGetsScaledMainAndPaddedAlternative)
{
    caps->npotSupport = 1;
    Texture2D* texture = MakeFilled(100, 100, kTexFormatRGBA32, true, Bytes4Pattern);
    EXPECT_EQ(128, texture->GetGpuWidth());
    EXPECT_EQ(128, texture->GetGpuHeight());
    texture->Apply(false, false);

    ASSERT_EQ(2u, device.uploads.size());
    const UploadRecordingDevice::Upload& main = device.uploads[0];
    const UploadRecordingDevice::Upload& alternative = device.uploads[1];
    EXPECT_EQ(texture->GetStoredTextureID(), main.texture);
    EXPECT_EQ(texture->GetAlternativeTextureID(), alternative.texture);
    for (const UploadRecordingDevice::Upload* upload : { &main, &alternative })
    {
        EXPECT_EQ(128, upload->width);
        EXPECT_EQ(128, upload->height);
        EXPECT_EQ(8, upload->mipCount);
        EXPECT_EQ(kTexFormatRGBA32, upload->format);
    }
    EXPECT_EQ(3u, main.flags);
    EXPECT_EQ(1u, alternative.flags);
    // The alternative holds the data in its corner, the last column and row
    // repeated beyond it; the main image is the data scaled.
    const uint8_t* source = texture->GetSharedTextureData()->GetPixels();
    // Addresses a pixel in level zero of the alternative, whose rows are 128 pixels long where the
    // source has 100. Pixel (37, 61) lies at byte 31380 here and at byte 24548 in the source.
    const auto padded = [&](int x, int y) { return alternative.bytes.data() + (size_t(y) * 128 + size_t(x)) * 4; };
    EXPECT_EQ(0, memcmp(padded(37, 61), source + (61 * 100 + 37) * 4, 4));
    // Column 127 is past the data and repeats column 99 of the same row. Pixel (120, 127) in the
    // next check is past both edges and repeats the corner (99, 99).
    EXPECT_EQ(0, memcmp(padded(127, 50), source + (50 * 100 + 99) * 4, 4));
    EXPECT_EQ(0, memcmp(padded(120, 127), source + (99 * 100 + 99) * 4, 4));
    // Compares level zero, 65536 bytes. Equal bytes would mean that both uploads carried the same
    // image.
    EXPECT_NE(0, memcmp(main.bytes.data(), alternative.bytes.data(), 128 * 128 * 4));

    EXPECT_TRUE(texture->IsAlternativeTextureInUse());
    // GetTextureID answers with the alternative once that is in use, and a lookup by that ID must
    // still lead back to this texture.
    EXPECT_EQ(texture->GetAlternativeTextureID(), texture->GetTextureID());
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetAlternativeTextureID()));
    // After the upload the texel size is one over the 100 data columns, not one over the 128
    // device columns.
    EXPECT_FLOAT_EQ(1.0f / 100.0f, texture->GetTexelSize().x);
}

// Both sides are powers of two, so one upload is enough. The longer side sets the chain: 64, 32,
// 16, 8, 4, 2, 1 makes seven levels.
TEST_F(Texture2DTest, PowerOfTwoTextureHandsItsStorageWithoutACopy)
{
    Texture2D* texture = MakeFilled(64, 32, kTexFormatRGBA32, true, Bytes4Pattern);
    texture->Apply(false, false);
    ASSERT_EQ(1u, device.uploads.size());
    // Compares addresses, because equal bytes would not reveal an intermediate copy.
    EXPECT_EQ(texture->GetSharedTextureData()->GetPixels(), device.uploads[0].source);
    EXPECT_EQ(7, device.uploads[0].mipCount);
    EXPECT_EQ(texture->GetStoredTextureID(), texture->GetTextureID());
    // Both references the upload took were given back.
    EXPECT_EQ(1, texture->GetSharedTextureData()->GetRefCount());
}

// The stored colour space is 1 for both uploads. The space active when Apply runs decides whether
// the device receives that value or 0.
TEST_F(Texture2DTest, ColourSpaceReachesTheDeviceOnlyInLinearSpace)
{
    Texture2D* texture = MakeFilled(4, 4, kTexFormatRGBA32, false, Bytes4Pattern);
    texture->SetStoredColorSpaceNoDirtyNoApply(1);
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        texture->Apply(false, false);
    }
    {
        ScopedActiveColorSpace linear(kLinearColorSpace);
        texture->Apply(false, false);
    }
    ASSERT_EQ(2u, device.uploads.size());
    EXPECT_EQ(0, device.uploads[0].colorSpace);
    EXPECT_EQ(1, device.uploads[1].colorSpace);
}

TEST_F(Texture2DTest, TextureLimitAndMaximumSizeSkipLevels)
{
    Texture2D* small = MakeFilled(16, 16, kTexFormatRGBA32, true, Bytes4Pattern);
    ASSERT_EQ(5, small->GetMipmapCount());
    // The limit is static state shared by textures, so it is put back to 0 before the second half.
    // A limit of 2 drops one level here, not two: 16 x 16 goes up as 8 x 8 with four of its five
    // levels.
    Texture::SetMasterTextureLimit(2, false);
    small->Apply(false, false);
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(8, device.uploads[0].width);
    EXPECT_EQ(4, device.uploads[0].mipCount);
    // Level one starts after the 16 * 16 * 4 = 1024 bytes of level zero and takes 256 bytes.
    EXPECT_EQ(0, memcmp(device.uploads[0].bytes.data(), small->GetSharedTextureData()->GetPixels() + 16 * 16 * 4, 8 * 8 * 4));

    Texture::SetMasterTextureLimit(0, false);
    // InitTexture still accepts a side of 8192 with the device maximum at 4096; the maximum takes
    // effect at upload. The texture has one level, so there is no smaller one to move to, and a
    // single ARGB32 pixel goes up instead.
    caps->maxTextureSize = 4096;
    Texture2D* huge = Make("huge");
    ASSERT_TRUE(huge->InitTexture(8192, 8192, kTexFormatAlpha8, Texture2D::kDontFillPixels, 1, 1, nullptr));
    huge->Apply(false, false);
    ASSERT_EQ(2u, device.uploads.size());
    const UploadRecordingDevice::Upload& fallback = device.uploads[1];
    EXPECT_EQ(1, fallback.width);
    EXPECT_EQ(1, fallback.height);
    EXPECT_EQ(kTexFormatARGB32, fallback.format);
    EXPECT_EQ((std::vector<uint8_t>{ 0xFF, 0x80, 0x80, 0xFF }), fallback.bytes);
}

// The second argument of Apply gives up readability. The first texture keeps its storage and can
// be reloaded; the second loses its storage once it is uploaded, which leaves the device copy as
// the last one.
TEST_F(Texture2DTest, ReadabilityDecidesWhetherTheStorageOutlivesTheUpload)
{
    Texture2D* readable = MakeFilled(8, 8, kTexFormatRGBA32, true, Bytes4Pattern);
    readable->Apply(true, false);
    EXPECT_NE(nullptr, readable->GetSharedTextureData());
    EXPECT_TRUE(readable->HasReloadableData());

    Texture2D* dropped = MakeFilled(8, 8, kTexFormatRGBA32, true, Bytes4Pattern);
    dropped->Apply(false, true);
    ASSERT_EQ(2u, device.uploads.size());
    EXPECT_EQ(1u, device.uploads[1].flags);
    EXPECT_EQ(nullptr, dropped->GetSharedTextureData());
    EXPECT_FALSE(dropped->GetIsReadable());
    EXPECT_FALSE(dropped->HasReloadableData());
    // Neither call may have an effect: an ordinary unload would lose the image for good, and no
    // data is left to upload again.
    dropped->UnloadFromGfxDevice(false);
    dropped->UploadToGfxDevice();
    EXPECT_EQ(2u, device.uploads.size());
    EXPECT_TRUE(device.deleted.empty());
    // Only a forced unload deletes it.
    dropped->UnloadFromGfxDevice(true);
    EXPECT_EQ(std::vector<TextureID>{ dropped->GetStoredTextureID() }, device.deleted);

    // Rebuilding the mips of a compressed format and applying a texture without storage both
    // report an error, and neither adds to the two uploads above.
    LogCapture log;
    Texture2D* compressed = Make("compressed");
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipmapMask, 1, -1, nullptr));
    compressed->RebuildMipMap();
    log.ExpectMessage("Rebuilding mipmaps of compressed textures is not supported", kLogTypeError);
    Texture2D* empty = Make("empty");
    empty->Apply(true, false);
    log.ExpectMessage("No texture data available to upload", kLogTypeError);
    EXPECT_EQ(2u, device.uploads.size());
}

// Level zero fills bytes 0 to 63, level one 64 to 79 and level two 80 to 83. The lower levels
// start at 0, so finding 200 in them proves they were computed from level zero.
TEST_F(Texture2DTest, ApplyRebuildsMipsFromLevelZero)
{
    Texture2D* texture = MakeFilled(4, 4, kTexFormatRGBA32, true, [](size_t offset) { return offset < 64 ? 200 : 0; });
    texture->Apply(true, false);
    const uint8_t* pixels = texture->GetSharedTextureData()->GetPixels();
    EXPECT_EQ(200, pixels[64]);
    EXPECT_EQ(200, pixels[80]);
}

TEST_F(Texture2DTest, AWriteCopiesAStorageHeldByAnUploadInFlight)
{
    Texture2D* texture = MakeFilled(4, 4, kTexFormatRGBA32, false, [](size_t) { return 10; });
    device.holdReleases = true;
    texture->Apply(false, false);
    // The upload takes two references; with the texture's own one the storage has three.
    ASSERT_EQ(2u, device.held.size());
    SharedTextureData* inFlight = texture->GetSharedTextureData();
    EXPECT_EQ(3, inFlight->GetRefCount());

    ImageReference pixels;
    // Asking for write access moves the texture to a copy, because others still hold the storage.
    // The upload in flight keeps reading the old value 10.
    ASSERT_TRUE(texture->GetWriteImageReference(0, 0, pixels));
    pixels.GetImageData()[0] = 99;
    EXPECT_NE(inFlight, texture->GetSharedTextureData());
    EXPECT_EQ(10, inFlight->GetPixels()[0]);
    EXPECT_EQ(99, texture->GetSharedTextureData()->GetPixels()[0]);
    EXPECT_EQ(1, texture->GetSharedTextureData()->GetRefCount());
    // Gives back the last two references to the old storage, so inFlight must not be read after
    // this.
    device.ReleaseHeld();
}

TEST_F(Texture2DTest, ExtractImagePicksTheMatchingMipAndExpandsCompressedData)
{
    // 8 × 8 with a chain; mip 1 is all 77.
    Texture2D* texture = MakeFilled(8, 8, kTexFormatRGBA32, true, [](size_t offset) { return offset >= 256 && offset < 320 ? 77 : 5; });
    Image destination(4, 4, kTexFormatRGBA32);
    // With the third argument true, the 4 x 4 destination is served from level one, which has its
    // size: bytes 256 to 319, after the 256 bytes of level zero. With false, as below, the pixels
    // come from level zero.
    ASSERT_TRUE(texture->ExtractImage(&destination, kImageBlitPoint, true, 0));
    EXPECT_EQ(77, destination.GetImageData()[0]);
    EXPECT_EQ(77, destination.GetImageData()[63]);
    ASSERT_TRUE(texture->ExtractImage(&destination, kImageBlitPoint, false, 0));
    EXPECT_EQ(5, destination.GetImageData()[0]);

    // A copy into a larger image repeats the last column and row.
    Texture2D* small = MakeFilled(2, 2, kTexFormatAlpha8, false, [](size_t offset) { return 10 * (offset + 1); });
    Image wide(4, 3, kTexFormatAlpha8);
    ASSERT_TRUE(small->ExtractImage(&wide, kImageBlitCopy, false, 0));
    // The source rows are 10, 20 and 30, 40. Columns two and three repeat column one, and row two
    // repeats row one.
    const std::vector<uint8_t> expected = { 10, 20, 20, 20, 30, 40, 40, 40, 30, 40, 40, 40 };
    EXPECT_EQ(expected, std::vector<uint8_t>(wide.GetImageData(), wide.GetImageData() + 12));

    // ETC data comes out as the decoder expands it; DXT has no decoder here.
    Texture2D* etc = MakeFilled(4, 4, kTexFormatETC_RGB4, false, [](size_t offset) { return 0x35 * (offset + 1); });
    // The decoder called directly gives the reference, so no decoded colours are written out here.
    // Both images take 4 * 4 * 4 = 64 bytes.
    Image expandedByDecoder(4, 4, kTexFormatRGBA32), extracted(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, kTexFormatRGBA32, 4, 4, etc->GetSharedTextureData()->GetPixels(), 4, 4,
        expandedByDecoder.GetImageData()));
    ASSERT_TRUE(etc->ExtractImage(&extracted, kImageBlitCopy, false, 0));
    EXPECT_EQ(0, memcmp(expandedByDecoder.GetImageData(), extracted.GetImageData(), 64));
    Texture2D* dxt = MakeFilled(4, 4, kTexFormatDXT1, false, Bytes4Pattern);
    EXPECT_FALSE(dxt->ExtractImage(&extracted, kImageBlitCopy, false, 0));

    LogCapture log;
    EXPECT_FALSE(Make("no storage")->ExtractImage(&extracted, kImageBlitCopy, false, 0));
    log.ExpectMessage("Texture is not accessible.", kLogTypeError);
}

TEST_F(Texture2DTest, DestroyingDeletesBothDeviceTexturesAndFreesTheAlternativeID)
{
    caps->npotSupport = 1;
    Texture2D* texture = Make("destroyed");
    ASSERT_TRUE(texture->InitTexture(100, 100, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, -1, nullptr));
    texture->Apply(false, false);
    // Both IDs are read before the cleanup, while the texture still holds them.
    const TextureID id = texture->GetStoredTextureID(), alternative = texture->GetAlternativeTextureID();
    ASSERT_TRUE(texture->IsAlternativeTextureInUse());
    texture->CleanupBeforeDestroy();
    // The main texture is deleted first, then the alternative. Afterwards neither ID may be found,
    // or a lookup would return an object being destroyed.
    EXPECT_EQ((std::vector<TextureID>{ id, alternative }), device.deleted);
    EXPECT_EQ(nullptr, Texture::FindTextureByID(alternative));
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id));
    // Deleting a device texture and giving back its ID are recorded separately, and the
    // alternative must appear in both lists.
    EXPECT_NE(device.freed.end(), std::find(device.freed.begin(), device.freed.end(), alternative));
}

namespace
{
// Hands out one request record and counts what is queued.
class SingleRequestUploadManager : public IAsyncUploadManager
{
public:
    // The member is initialised before the body runs, so it holds the manager that was in place
    // earlier, and the destructor can put it back.
    SingleRequestUploadManager() : m_Installed(GetAsyncUploadManager()) { SetAsyncUploadManager(this); }
    ~SingleRequestUploadManager() override { SetAsyncUploadManager(m_Installed); }
    IAsyncUploadManager* m_Installed;

    // Hands out the same record on each call. A second request would overwrite the first, so the
    // test also checks the queued count.
    AsyncUploadRequest* NewRequest() override { return &request; }
    AsyncUploadHandle QueueRequest(AsyncUploadRequest* queued) override
    {
        ++queuedCount;
        return AsyncUploadHandle{ queued, 1 };
    }
    // Requests count as finished at once, so code that polls a handle does not wait.
    bool IsRequestDone(const AsyncUploadHandle&) const override { return true; }

    AsyncUploadRequest request;
    int queuedCount = 0;
};
}

// Pixels in a resource file are loaded in two steps: AwakeAfterLoadThreaded queues the request,
// and AwakeAfterLoad later drops the storage. The device sees no direct upload in between.
TEST_F(Texture2DTest, StreamedDataIsQueuedOnTheLoadingThreadAndItsStorageDropped)
{
    caps->npotSupport = 1;
    SingleRequestUploadManager manager;
    Texture2D* texture = Make("streamed");
    ASSERT_TRUE(texture->InitTexture(100, 100, kTexFormatRGBA32, Texture2D::kMipmapMask | Texture2D::kDontFillPixels, 1, -1, nullptr));
    texture->GetStreamData().path.assign("sharedassets0.assets.resS");
    texture->GetStreamData().offset = 64;
    texture->AwakeAfterLoadThreaded();
    ASSERT_EQ(1, manager.queuedCount);
    const AsyncUploadRequest& request = manager.request;
    EXPECT_EQ(kTexFormatRGBA32, request.format);
    EXPECT_EQ(texture->GetStoredTextureID(), request.textureID);
    EXPECT_EQ(texture->GetAlternativeTextureID(), request.secondaryTextureID);
    EXPECT_EQ(64u, request.fileOffset);
    EXPECT_EQ(8, request.mipCount);
    EXPECT_EQ(1, request.imageCount);
    // dataSize covers the stored levels of 100 x 100. convertedSize below covers the 128 x 128
    // chain: 21845 pixels, or 87380 bytes of RGBA32.
    EXPECT_EQ(uint64_t(CalculateMipMapsSize(100, 100, kTexFormatRGBA32, 8)), request.dataSize);
    EXPECT_EQ(0xE0000000u | 8u, request.layoutFlags);
    EXPECT_EQ(128, request.deviceWidth);
    EXPECT_EQ(uint64_t(CalculateFullMipMapsSize(128, 128, kTexFormatRGBA32)), request.convertedSize);
    EXPECT_TRUE(texture->IsAlternativeTextureInUse());

    // Mode bit 0x20 leaves the upload to the caller.
    texture->AwakeAfterLoad(AwakeFromLoadMode(0x20));
    EXPECT_NE(nullptr, texture->GetSharedTextureData());
    // Completing the load drops the storage but keeps the alternative ID registered.
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(nullptr, texture->GetSharedTextureData());
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetAlternativeTextureID()));
    EXPECT_TRUE(device.uploads.empty());
}

// With no resource path the pixels are uploaded from memory, in AwakeAfterLoad. Since readability
// is switched off first, the storage goes away after that upload.
TEST_F(Texture2DTest, LoadedDataHeldInMemoryIsUploadedWhenLoadingCompletes)
{
    Texture2D* texture = MakeFilled(8, 8, kTexFormatRGBA32, false, Bytes4Pattern);
    texture->SetIsReadable(false);
    texture->AwakeAfterLoad(AwakeFromLoadMode(0x20));
    EXPECT_TRUE(device.uploads.empty());
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(1u, device.uploads[0].flags);
    EXPECT_EQ(nullptr, texture->GetSharedTextureData());
    EXPECT_TRUE(texture->IsUploaded());
}

namespace
{
class GLESRecordingDevice : public UploadRecordingDevice
{
public:
    // Set in the constructor, so textures made afterwards meet this renderer from the start.
    GLESRecordingDevice() { SetRenderer(kGfxRendererOpenGLES3x); }
};
}

// A chain of three levels holds (256 + 64 + 16) * 4 = 1344 bytes, while five levels need 1364, so
// naming five would read past the storage. Being a plain TEST, it sets its own capabilities and
// destroys its own textures.
TEST(Texture2DOnGLESWithoutPartialChains, UploadNamesNoMoreLevelsThanTheStorageHolds)
{
    ScopedGraphicsCaps caps;
    caps->maxTextureSize = 4096;
    caps->npotSupport = 2;
    caps->gles.hasTextureMaxLevel = false;
    GLESRecordingDevice device;
    struct Case
    {
        int32_t flags, mipCount, expectedLevels;
    };
    // A full chain of 16 x 16 has 5 levels.
    const Case cases[] = { { Texture2D::kMipmapMask, 3, 3 }, { Texture2D::kMipmapMask, -1, 5 }, { 0, 1, 1 } };
    for (const Case& c : cases)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, c.flags, 1, c.mipCount, nullptr));
        // The cases share one device; clearing makes index 0 the upload of this case.
        device.uploads.clear();
        texture->Apply(false, false);
        ASSERT_EQ(1u, device.uploads.size());
        EXPECT_EQ(c.expectedLevels, device.uploads[0].mipCount);
        EXPECT_EQ(CalculateMipMapsSize(16, 16, kTexFormatRGBA32, c.expectedLevels), device.uploads[0].bytes.size());
        // Must happen while the device and the capabilities are still in scope.
        DestroySingleObject(texture);
    }
}
