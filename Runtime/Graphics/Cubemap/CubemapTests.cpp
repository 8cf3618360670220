/*
 * Checks cube textures from creation through upload, mip rebuilding and serialization, against a
 * recording device instead of a real one. Tests build cubes through a shared fixture, set the
 * device's non-power-of-two support where it matters, then compare the storage, the recorded
 * uploads or the captured log with what is expected. Pixel patterns differ from face to face, so a
 * swapped or skipped face shows up as a wrong byte. The serialization test sends one set of
 * written bytes through two readers and expects the same bytes back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
class Cubemaps : public BlockTextureTest
{
public:
    // The image count passed is 1, yet the cube ends up with six images, because the cube's own
    // InitTexture supplies the faces. A failed creation is reported but the cube is still
    // returned, so callers that use its storage rely on valid arguments.
    Cubemap* MakeCube(int32_t size, int32_t format, bool mipmaps)
    {
        Cubemap* cube = Make<Cubemap>("cube");
        EXPECT_TRUE(cube->InitTexture(size, size, format, mipmaps ? Texture2D::kMipmapMask : 0, 1, -1, nullptr));
        return cube;
    }
};
}

TEST_F(Cubemaps, CreationTakesSquarePowerOfTwoFacesUnlessTheDeviceAllowsOthers)
{
    struct Case
    {
        const char* name;
        // As the cases use it, support 0 refuses sizes that are not powers of two, 1 takes them
        // without mips and 2 takes them with mips too.
        int32_t npotSupport, width, height;
        bool mipmaps;
        // Null marks a case that must succeed without logging; otherwise this is the whole text of
        // the one expected message.
        const char* message;
    };
    // In the first case 128 and 64 are both powers of two and support is full, so the shape alone
    // can cause the refusal.
    const Case cases[] = {
        { "not square", 2, 128, 64, false, "Cubemap faces must be square" },
        { "NPOT with mips on partial support", 1, 100, 100, true, "NPOT Cubemaps are not supported" },
        { "NPOT without mips on partial support", 1, 100, 100, false, nullptr },
        { "NPOT without support", 0, 100, 100, false, "NPOT Cubemaps are not supported" },
        { "NPOT with mips on full support", 2, 100, 100, true, nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps->npotSupport = c.npotSupport;
        // A new capture for each case keeps the message count below free of earlier cases'
        // messages.
        LogCapture log(LogCapture::kAllowErrors);
        Cubemap* cube = Make<Cubemap>();
        EXPECT_EQ(c.message == nullptr, cube->InitTexture(c.width, c.height, kTexFormatRGBA32, c.mipmaps ? Texture2D::kMipmapMask : 0, 1, -1, nullptr));
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        if (c.message == nullptr)
        {
            EXPECT_TRUE(messages.empty());
            ASSERT_NE(nullptr, cube->GetSharedTextureData());
            EXPECT_EQ(6, cube->GetSharedTextureData()->GetImageCount());
            EXPECT_EQ(kTexDimCube, cube->GetDimension());
            EXPECT_EQ(6, cube->GetLayerCount());
        }
        else
        {
            // Must stop the test on a mismatch, since the next line indexes the first message.
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(c.message, messages[0].message);
            // A refused creation leaves the cube without storage.
            EXPECT_EQ(nullptr, cube->GetSharedTextureData());
        }
    }
}

TEST_F(Cubemaps, UploadsSixFacesClampedAndDropsAStorageThatIsNotReadable)
{
    Cubemap* cube = MakeCube(8, kTexFormatRGBA32, true);
    const SharedTextureData* data = cube->GetSharedTextureData();
    // Marks run from 1 to 6, so a face left at zero cannot pass for a copied one.
    for (int32_t face = 0; face < 6; ++face)
        data->GetImageData(face)[0] = uint8_t(face + 1);
    // Has to come before Apply, whose upload then releases the pixel storage. The data pointer
    // taken above must not be used after that.
    cube->SetIsReadable(false);
    cube->Apply(false, false);
    ASSERT_EQ(1u, device.uploads.size());
    const BlockUploadRecordingDevice::Upload& upload = device.uploads[0];
    EXPECT_STREQ("cube", upload.kind);
    // Four levels of an 8x8 face hold 64 + 16 + 4 + 1 = 85 pixels, or 340 bytes at 4 bytes each,
    // which makes 2040 bytes for six faces.
    EXPECT_EQ(CalculateMipMapsSize(8, 8, kTexFormatRGBA32, 4), upload.elementSize);
    ASSERT_EQ(upload.elementSize * 6, upload.bytes.size());
    // Faces lie back to back, each with its full mip chain, so face 2 starts at byte 680 and must
    // begin with 3.
    for (size_t face = 0; face < 6; ++face)
        EXPECT_EQ(face + 1, upload.bytes[face * upload.elementSize]);
    EXPECT_EQ(8, upload.width);
    EXPECT_EQ(4, upload.mipCount);
    EXPECT_EQ(1u, upload.flags);
    // The test sets no wrap mode, so the value comes from the cube itself and must also reach the
    // last sampler applied.
    EXPECT_EQ(1, cube->GetWrapMode());
    ASSERT_FALSE(device.samplers.empty());
    EXPECT_EQ(1, device.samplers.back().settings.wrap);
    EXPECT_EQ(cube, Texture::FindTextureByID(cube->GetTextureID()));
    EXPECT_EQ(nullptr, cube->GetSharedTextureData());
}

TEST_F(Cubemaps, AStorageThatIsNotSixFacesOfTheDeviceSizeIsNotUploaded)
{
    struct Case
    {
        const char* name;
        int32_t npotSupport;
        // Calls the base class's InitTexture by qualified name, which skips the cube's own checks
        // and can leave a storage the cube would refuse.
        std::function<void(Cubemap&)> make;
    };
    const Case cases[] = {
        { "one image", 2, [](Cubemap& cube) { cube.Texture2D::InitTexture(8, 8, kTexFormatRGBA32, 0, 1, -1, nullptr); } },
        { "not square", 2, [](Cubemap& cube) { cube.Texture2D::InitTexture(8, 4, kTexFormatRGBA32, 0, 6, -1, nullptr); } },
        { "device size beyond the storage", 0, [](Cubemap& cube) { cube.Texture2D::InitTexture(12, 12, kTexFormatRGBA32, 0, 6, -1, nullptr); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps->npotSupport = c.npotSupport;
        Cubemap* cube = Make<Cubemap>();
        c.make(*cube);
        LogCapture log(LogCapture::kAllowErrors);
        cube->UploadTexture();
        EXPECT_TRUE(log.ExpectMessage("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6", kLogTypeError));
        // The recorded uploads are not cleared between cases, so one stray upload fails the later
        // cases as well.
        EXPECT_TRUE(device.uploads.empty());
        EXPECT_FALSE(cube->IsUploaded());
    }
}

TEST_F(Cubemaps, MipRebuildsWorkPerFaceAndRefuseCompressedFaces)
{
    Cubemap* cube = MakeCube(2, kTexFormatRGBA32, true);
    const SharedTextureData* data = cube->GetSharedTextureData();
    // Fills the 2x2 top level, 16 bytes, with one value per face from 0 to 200. Averaging equal
    // pixels keeps the value, so byte 16, the start of the 1x1 level, must repeat it.
    for (int32_t face = 0; face < 6; ++face)
        memset(data->GetImageData(face), face * 40, 16);
    cube->RebuildMipMap();
    for (int32_t face = 0; face < 6; ++face)
        EXPECT_EQ(face * 40, cube->GetSharedTextureData()->GetImageData(face)[16]) << face;

    Cubemap* compressed = MakeCube(8, kTexFormatDXT1, true);
    const size_t size = compressed->GetSharedTextureData()->GetDataSize();
    // A copy of the bytes, because the refused rebuild must leave the compressed storage exactly
    // as it was.
    std::vector<uint8_t> before(compressed->GetSharedTextureData()->GetPixels(), compressed->GetSharedTextureData()->GetPixels() + size);
    LogCapture log(LogCapture::kAllowErrors);
    compressed->RebuildMipMap();
    EXPECT_TRUE(log.ExpectMessage("Rebuilding mipmaps of compressed textures is not supported", kLogTypeError));
    EXPECT_EQ(before, std::vector<uint8_t>(compressed->GetSharedTextureData()->GetPixels(), compressed->GetSharedTextureData()->GetPixels() + size));
}

TEST_F(Cubemaps, LayoutFollowsTheTexture2DOneWithItsSourceTextures)
{
    Cubemap* cube = MakeCube(4, kTexFormatRGBA32, false);
    // The pattern wraps at 256, so byte 52 holds 260 - 256 = 4.
    for (size_t i = 0; i < cube->GetSharedTextureData()->GetDataSize(); ++i)
        cube->GetSharedTextureData()->GetPixels()[i] = uint8_t(i * 5);
    // Two different slots get IDs, the last one among them, so a walk that ends early or shifts
    // the slots is noticed.
    cube->GetSourceTextures()[2].SetInstanceID(1234);
    cube->GetSourceTextures()[5].SetInstanceID(777);
    TypeTree tree;
    GenerateTypeTree(*cube, tree, 0);
    const TypeTreeIterator sources = tree.Root().FindChild("m_SourceTextures");
    ASSERT_FALSE(sources.IsNull());
    EXPECT_STREQ("vector", sources.Type());
    // Steps past the array's size entry to the element entry.
    EXPECT_STREQ("PPtr<Texture2D>", sources.Children().Children().Next().Type());
    EXPECT_NE(0u, sources.GetNode().m_MetaFlag & kMetaAlignBytes);

    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { cube->SerializeStreamedWrite(writer); });
    Cubemap* streamed = Make<Cubemap>("streamed");
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); });
    Cubemap* safe = Make<Cubemap>("safe");
    // This reader is guided by the type tree, while the streamed one relies on the layout in code;
    // both must accept the same bytes.
    SafeReadWith(tree, bytes, [&](SafeReader& reader) { safe->SerializeSafeRead(reader); });
    for (Cubemap* read : { streamed, safe })
    {
        // Writing the cube again compares the whole serialized state at once, pixels and source
        // IDs included.
        EXPECT_EQ(bytes, WriteWith([&](StreamedWriter& writer) { read->SerializeStreamedWrite(writer); }));
        EXPECT_EQ(6, read->GetImageCount());
        ASSERT_EQ(6u, read->GetSourceTextures().size());
        EXPECT_EQ(1234, read->GetSourceTextures()[2].GetInstanceID());
    }

    // Remapping visits every source.
    struct ShiftIDs : GenerateIDFunctor
    {
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return instanceID + 1; }
    } shift;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&shift);
    streamed->SerializeRemapPPtrs(remapper);
    // Each ID moves up by exactly one, so a slot visited twice would give 1236 here.
    EXPECT_EQ(1235, streamed->GetSourceTextures()[2].GetInstanceID());
    EXPECT_EQ(778, streamed->GetSourceTextures()[5].GetInstanceID());
}
