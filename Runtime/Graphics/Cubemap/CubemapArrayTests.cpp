/*
 * Exercises cube-map arrays from creation through mip rebuilding, direct and streamed upload, and
 * storage. Textures are made through the fixture, whose adjustable capabilities stand for the
 * device limits and whose recording device keeps the uploaded bytes for comparison. Expected sizes
 * are worked out by hand from face, mip and cube counts. The failure tests check the logged
 * message together with the state left behind, since a refused creation must keep the old texture
 * while a refused read must leave an empty one.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Cubemap/CubemapArray.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
class CubemapArrays : public BlockTextureTest
{
};

Bytes WriteCubemapArray(CubemapArray& texture)
{
    return WriteWith([&](StreamedWriter& writer) { texture.SerializeStreamedWrite(writer); });
}
}

TEST_F(CubemapArrays, CreationSizesTheBlockFromFacesCountAndMips)
{
    CubemapArray* cubes = Make<CubemapArray>();
    ASSERT_TRUE(cubes->InitTexture(16, 16, 2, kTexFormatRGBA32, true));
    // The five levels hold 256 + 64 + 16 + 4 + 1 = 341 texels of 4 bytes, 1364 bytes per face;
    // twelve faces make 16368.
    EXPECT_EQ(1364u, cubes->GetFaceDataSize());
    ASSERT_EQ(16368u, cubes->GetDataSize());
    EXPECT_TRUE(std::all_of(cubes->GetPixels(), cubes->GetPixels() + 16368, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(5, cubes->GetMipmapCount());
    // Layers count faces, so two cubes report twelve.
    EXPECT_EQ(12, cubes->GetLayerCount());
    EXPECT_EQ(2, cubes->GetCubemapCount());
    EXPECT_EQ(kTexDimCubeArray, cubes->GetDimension());
    EXPECT_EQ(16, cubes->GetDataHeight());
}

TEST_F(CubemapArrays, TypeQueriesForTexturesFindThem)
{
    CubemapArray* cubes = Make<CubemapArray>();
    EXPECT_EQ(&TypeRecords::CubemapArray, GetTypeRegistry().FindTypeByName("CubemapArray"));
    EXPECT_TRUE(cubes->GetTypeRecord()->IsDerivedFrom(&TypeRecords::Texture));
    // The type record must not claim Texture2D, because code that casts on the strength of it
    // would treat the object as a class it is not.
    EXPECT_FALSE(cubes->GetTypeRecord()->IsDerivedFrom(&TypeRecords::Texture2D));
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Texture, textures, false);
    EXPECT_NE(textures.end(), std::find(textures.begin(), textures.end(), static_cast<Object*>(cubes)));
}

TEST_F(CubemapArrays, CreationOutsideTheDeviceLimitsFailsAndKeepsTheTexture)
{
    // Each row breaks one rule and keeps the other values valid, so the expected message can come
    // only from the check the row is named after.
    struct Case
    {
        const char* name;
        bool supported;
        int32_t width, height, count, format;
        const char* message;
    };
    // The caps allow 2048-pixel faces and 64 layers: 10 cube maps.
    const Case cases[] = {
        { "no device support", false, 8, 8, 1, kTexFormatRGBA32, "TextureCubeArray is not supported on this platform/GPU" },
        { "invalid format", true, 8, 8, 1, 99, "Invalid texture format (99) for TextureCubeArray" },
        { "width", true, 4096, 8, 1, kTexFormatRGBA32, "TextureCubeArray has out of range width (got 4096 max supported 2048)" },
        { "height", true, 8, 0, 1, kTexFormatRGBA32, "TextureCubeArray has out of range height (got 0 max supported 2048)" },
        { "no cube maps", true, 8, 8, 0, kTexFormatRGBA32, "TextureCubeArray has out of range cubemap count (got 0 max supported 10)" },
        { "more faces than layers", true, 8, 8, 11, kTexFormatRGBA32, "TextureCubeArray has out of range cubemap count (got 11 max supported 10)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Support is switched on again for the starting texture, because the previous row may have
        // switched it off.
        caps->hasCubeArrayTextures = true;
        CubemapArray* cubes = Make<CubemapArray>();
        // The starting size and format differ from those in the rows, so even a partly applied
        // creation would be noticed.
        ASSERT_TRUE(cubes->InitTexture(4, 4, 1, kTexFormatAlpha8, false));
        caps->hasCubeArrayTextures = c.supported;
        uint8_t* before = cubes->GetPixels();
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_FALSE(cubes->InitTexture(c.width, c.height, c.count, c.format, false));
        EXPECT_TRUE(log.ExpectMessage(c.message, kLogTypeError));
        // An unchanged pointer shows that the old block was not replaced.
        EXPECT_EQ(before, cubes->GetPixels());
        EXPECT_EQ(4, cubes->GetDataWidth());
        EXPECT_EQ(kTexFormatAlpha8, cubes->GetTextureFormat());
    }
}

TEST_F(CubemapArrays, MipsAreRebuiltPerFaceAndANonReadableBlockIsDroppedAfterUpload)
{
    CubemapArray* cubes = Make<CubemapArray>();
    ASSERT_TRUE(cubes->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
    // Fills the 16 bytes of each 2 x 2 top level with one value, at most 11 * 20 = 220, so it fits
    // a byte. The 1 x 1 level keeps its 0xFF from creation until the rebuild.
    for (int32_t face = 0; face < 12; ++face)
        memset(cubes->GetPixels() + cubes->GetFaceDataSize() * face, face * 20, 16);
    // Has to come before Apply, since the upload inside it decides whether the pixels are kept.
    cubes->SetIsReadable(false);
    cubes->Apply(true);
    ASSERT_EQ(1u, device.uploads.size());
    const BlockUploadRecordingDevice::Upload& upload = device.uploads[0];
    EXPECT_STREQ("cube array", upload.kind);
    // One face is 16 bytes for the 2 x 2 level plus 4 for the 1 x 1 level.
    EXPECT_EQ(20u, upload.elementSize);
    // The device receives the cube count here, not the twelve faces.
    EXPECT_EQ(2, upload.depth);
    EXPECT_EQ(2, upload.mipCount);
    // Byte 16 of a face is the start of its 1 x 1 level. Averaging four equal texels returns their
    // value, so face 3 must hold 60 at byte 76; a rebuild that mixed faces would give something
    // else. The 20 in the index is the face size, the 20 in the value is the fill step.
    for (size_t face = 0; face < 12; ++face)
        EXPECT_EQ(face * 20, upload.bytes[face * 20 + 16]) << face;
    EXPECT_TRUE(cubes->IsUploaded());
    EXPECT_EQ(nullptr, cubes->GetPixels());
    EXPECT_EQ(0, cubes->GetMemoryUsage());

    CubemapArray* compressed = Make<CubemapArray>();
    ASSERT_TRUE(compressed->InitTexture(8, 8, 1, kTexFormatDXT1, true));
    LogCapture log(LogCapture::kAllowErrors);
    compressed->RebuildMipMap();
    EXPECT_TRUE(log.ExpectMessage("Rebuilding mipmaps of compressed CubemapArray textures is not supported", kLogTypeError));
    // The last byte lies in the smallest mip and still has its creation value, so the refused
    // rebuild wrote nothing there.
    EXPECT_EQ(0xFF, compressed->GetPixels()[compressed->GetDataSize() - 1]);
}

TEST_F(CubemapArrays, AStreamedUploadReadsTheBlockOnce)
{
    CubemapArray* cubes = Make<CubemapArray>();
    ASSERT_TRUE(cubes->InitTexture(16, 16, 2, kTexFormatRGBA32, true));
    AsyncUploadRequest request;
    cubes->PrepareUploadData(request, 0);
    // The product is what the reader takes from the file, with an image count of 0 treated as 1.
    // Twelve images of the full 16368 bytes would ask for 196416.
    EXPECT_EQ(cubes->GetDataSize(), request.dataSize * uint64_t(std::max(request.imageCount, 1)));
    // The slice size still describes a single face, although the read covers the whole block.
    EXPECT_EQ(1364u, request.sliceSize);
    EXPECT_EQ(2, request.cubemapCount);
}

TEST_F(CubemapArrays, LayoutKeepsTheFaceSizeAndRefusesCorruptHeaders)
{
    // Every reader's round trip is among the block textures' layout tests.
    CubemapArray* cubes = Make<CubemapArray>("stored");
    ASSERT_TRUE(cubes->InitTexture(4, 4, 2, kTexFormatRGBA32, true));
    TypeTree tree;
    GenerateTypeTree(*cubes, tree, 0);
    // The count must appear in the type tree under its own name, for readers that match fields by
    // name.
    ASSERT_FALSE(tree.Root().FindChild("m_CubemapCount").IsNull());
    const Bytes bytes = WriteCubemapArray(*cubes);
    CubemapArray* streamed = Make<CubemapArray>();
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); });
    EXPECT_EQ(cubes->GetFaceDataSize(), streamed->GetFaceDataSize());
    EXPECT_EQ(2, streamed->GetCubemapCount());

    // The header fields follow the name: width, count, format, mips, size.
    const size_t header = 4 + 8;
    // The field is an index into 4-byte header values that start at byte 12, after the name's
    // length and its six characters padded to eight. Field 3, the mip count, is therefore at byte
    // 24. The values exceed the limit of 341 cubes, the three levels of a 4 x 4 face and the true
    // size of 1008 bytes.
    const struct
    {
        const char* name;
        size_t field;
        int32_t value;
    } corruptions[] = {
        { "count beyond the limit", 1, 100000 },
        { "mip count beyond the chain", 3, 4 },
        { "data size not the sizes'", 4, 1 << 30 },
    };
    for (const auto& c : corruptions)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy per row keeps one corruption from carrying over into the next.
        Bytes corrupt = bytes;
        memcpy(corrupt.data() + header + c.field * 4, &c.value, 4);
        CubemapArray* read = Make<CubemapArray>();
        LogCapture log(LogCapture::kAllowErrors);
        ReadWith<StreamedReader>(corrupt, [&](StreamedReader& reader) { read->SerializeStreamedRead(reader); });
        // Exactly one message: the refusal is reported once and causes no further errors.
        EXPECT_EQ(1u, log.GetMessages().size());
        EXPECT_EQ(nullptr, read->GetPixels());
        EXPECT_EQ(0u, read->GetFaceDataSize());
        // Waking a refused texture must not send anything to the device, as there is no block to
        // upload.
        read->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_TRUE(device.uploads.empty());
    }
}
