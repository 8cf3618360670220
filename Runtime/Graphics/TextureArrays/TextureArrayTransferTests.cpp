/*
 * Checks the stored form of block textures by round trips, by recorded type trees and by byte
 * streams written by hand. Round trips write a texture, read it into a fresh one and compare both
 * bytes and pixels. The handwritten streams bypass the real writer, so a mistake shared by writer
 * and reader cannot hide, and each can be spoiled in one place to see it refused. The last test
 * goes through a serialized file, to show that pixels dropped after an upload can be fetched
 * again.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Graphics/Cubemap/CubemapArray.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The streamed bytes of a stored array (or, with volume set, a volume),
// written by hand: 4 x 4 x 2 RGBA32 without mips.
struct StoredBlockTexture
{
    bool volume = false;
    int32_t width = 4, height = 4, depth = 2, format = kTexFormatRGBA32, mipCount = 1;
    // dataSize is what the header claims and byteCount is how many bytes follow, kept apart so
    // that a case can make them disagree. The default is 4 * 4 * 2 pixels of 4 bytes, or 128.
    uint32_t dataSize = 128, byteCount = 128;
    bool readable = true;

    // Emits the fields in the order the Transfer methods read them, so a layout change has to be
    // repeated here by hand.
    Bytes Write() const
    {
        StreamBytes s;
        s.String("stored").Int(width).Int(height).Int(depth).Int(format).Int(mipCount);
        s.Int(int32_t(dataSize)).Int(1).Int(1).Float(0.0f).Int(0);
        // Only arrays store a colour space, between the texture settings and the readable flag.
        if (!volume)
            s.Int(0);
        // The flag takes one byte and three of padding, matching the Align call that follows it in
        // Transfer.
        s.bytes.insert(s.bytes.end(), { uint8_t(readable), 0, 0, 0 });
        // The pixel data carries its own length in front, separate from m_DataSize above.
        s.Int(int32_t(byteCount));
        for (uint32_t i = 0; i < byteCount; ++i)
            s.bytes.push_back(uint8_t(i));
        s.Int(0).Int(0).String("");
        return s.bytes;
    }
};

// Adds writing, type tree and round-trip helpers to the fixture that makes and destroys the
// textures.
class TextureArrayLayout : public BlockTextureTest
{
public:
    template<class T>
    Bytes WriteTexture(T& texture)
    {
        return WriteWith([&](StreamedWriter& writer) { texture.SerializeStreamedWrite(writer); });
    }
    template<class T>
    TypeTree TreeOf(T& texture)
    {
        TypeTree tree;
        GenerateTypeTree(texture, tree, 0);
        return tree;
    }

    // Writes source and reads it back into a new texture with every reader.
    template<class T>
    void ExpectRoundTrips(T& source)
    {
        const auto swapToBigEndian = [](const TypeTree& tree, Bytes& bytes) { ASSERT_TRUE(SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size())); };
        // All readers share one signature so that the loop can treat them alike. The bytes are
        // passed as mutable because the swapped case rewrites them in place.
        const std::function<void(T&, const TypeTree&, Bytes&)> readers[] = {
            [](T& texture, const TypeTree&, Bytes& bytes) { ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { texture.SerializeStreamedRead(reader); }); },
            [](T& texture, const TypeTree& tree, Bytes& bytes) { SafeReadWith(tree, bytes, [&](SafeReader& reader) { texture.SerializeSafeRead(reader); }); },
            [&](T& texture, const TypeTree& tree, Bytes& bytes) {
                // The type tree tells the swapper where each value lies and how wide it is, which
                // the raw bytes do not show.
                swapToBigEndian(tree, bytes);
                ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) { texture.SerializeStreamedReadSwapped(reader); });
            },
        };
        for (const auto& read : readers)
        {
            // Written anew for each reader, since the previous one may have swapped its bytes.
            Bytes bytes = WriteTexture(source);
            T* copy = Make<T>("copy");
            read(*copy, TreeOf(source), bytes);
            // Comparing the rewritten streams covers every stored field at once, including the
            // name: the copy starts out as "copy" and must take over the source's name.
            EXPECT_EQ(WriteTexture(source), WriteTexture(*copy));
            // Has to stop the test on a mismatch, or the memcmp below could run past the shorter
            // block.
            ASSERT_EQ(source.GetDataSize(), copy->GetDataSize());
            EXPECT_EQ(0, memcmp(source.GetPixels(), copy->GetPixels(), size_t(source.GetDataSize())));
            EXPECT_EQ(source.GetMipmapCount(), copy->GetMipmapCount());
            EXPECT_EQ(source.GetLayerCount(), copy->GetLayerCount());
        }
    }
};

// The values start 3, 10, 17 and, as 7 is odd, run through all 256 bytes before repeating, so
// shifted or missing data shows up, as does a block left at its creation fill.
void FillPattern(uint8_t* pixels, uint64_t size)
{
    for (uint64_t i = 0; i < size; ++i)
        pixels[i] = uint8_t(i * 7 + 3);
}
}

TEST_F(TextureArrayLayout, ArraysVolumesAndCubeArraysRoundTripInEveryReader)
{
    Texture2DArray* array = Make<Texture2DArray>("slices");
    // Unequal sides make swapped dimensions visible, and three slices with mips exercise the step
    // from one chain to the next.
    ASSERT_TRUE(array->InitTexture(8, 4, 3, kTexFormatRGBA32, true));
    array->SetWrapMode(1);
    FillPattern(array->GetPixels(), array->GetDataSize());
    {
        // The inner block ends the trace, so a failure further down is not labelled with this
        // texture.
        SCOPED_TRACE("array");
        ExpectRoundTrips(*array);
    }
    Texture3D* volume = Make<Texture3D>("volume");
    // The sides reach 1 at different levels, so the clamping in the size calculation takes part:
    // four levels, 300 bytes.
    ASSERT_TRUE(volume->InitTexture(4, 8, 2, kTexFormatRGBA32, true));
    FillPattern(volume->GetPixels(), volume->GetDataSize());
    {
        SCOPED_TRACE("volume");
        ExpectRoundTrips(*volume);
    }
    CubemapArray* cubes = Make<CubemapArray>("cubes");
    ASSERT_TRUE(cubes->InitTexture(4, 4, 2, kTexFormatRGBA32, true));
    FillPattern(cubes->GetPixels(), cubes->GetDataSize());
    {
        SCOPED_TRACE("cube-map array");
        ExpectRoundTrips(*cubes);
    }
}

TEST_F(TextureArrayLayout, TypeTreesRecordTheFieldsInOrder)
{
    // Collects only the direct fields. Node 0 is the root, and nodes deeper than 1 belong to
    // members such as m_TextureSettings.
    const auto names = [](const TypeTree& tree) {
        std::vector<std::string> result;
        for (size_t i = 1; i < tree.m_Nodes.size(); ++i)
            if (TypeTreeIterator(&tree, i).GetNode().m_Depth == 1)
                result.push_back(TypeTreeIterator(&tree, i).Name());
        return result;
    };
    const TypeTree arrayTree = TreeOf(*Make<Texture2DArray>());
    EXPECT_EQ(1, arrayTree.Root().GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_Width", "m_Height", "m_Depth", "m_Format", "m_MipCount", "m_DataSize", "m_TextureSettings",
                  "m_ColorSpace", "m_IsReadable", "image data", "m_StreamData" }),
        names(arrayTree));
    // The volume is expected at version 2 and without m_ColorSpace, the one field in which the two
    // lists differ.
    const TypeTree volumeTree = TreeOf(*Make<Texture3D>());
    EXPECT_EQ(2, volumeTree.Root().GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_Width", "m_Height", "m_Depth", "m_Format", "m_MipCount", "m_DataSize", "m_TextureSettings",
                  "m_IsReadable", "image data", "m_StreamData" }),
        names(volumeTree));
    EXPECT_STREQ("unsigned int", volumeTree.Root().FindChild("m_DataSize").Type());
    EXPECT_EQ(1u, volumeTree.Root().FindChild("image data").GetNode().m_MetaFlag & 1u);
}

// Each case spoils an otherwise valid stream. A refused texture must stay empty, log one message
// and still consume all its bytes.
TEST_F(TextureArrayLayout, CorruptHeadersAreRefusedWithoutData)
{
    struct Case
    {
        const char* name;
        std::function<void(StoredBlockTexture&)> corrupt;
    };
    // Other values are kept consistent where it matters: a depth of 4096 comes with the matching
    // 4096 * 64 bytes, so the limit itself is tested, and two 4 x 4 DXT1 layers do take 16 bytes.
    // A 4 x 4 slice has three levels, so a count of 4 is one too many. Large claims carry no
    // pixels, which keeps the streams small.
    const Case cases[] = {
        { "negative side", [](StoredBlockTexture& s) { s.width = -4; } },
        { "no elements", [](StoredBlockTexture& s) { s.depth = 0; s.dataSize = s.byteCount = 0; } },
        { "elements beyond the limit", [](StoredBlockTexture& s) { s.depth = 4096; s.dataSize = 4096 * 64; s.byteCount = 0; } },
        { "invalid format", [](StoredBlockTexture& s) { s.format = 99; } },
        { "mip count beyond the chain", [](StoredBlockTexture& s) { s.mipCount = 4; } },
        { "data size not the sizes'", [](StoredBlockTexture& s) { s.dataSize = 1u << 30; s.byteCount = 0; } },
        { "data shorter than the data size", [](StoredBlockTexture& s) { s.byteCount = 64; } },
        { "data longer than the data size", [](StoredBlockTexture& s) { s.byteCount = 132; } },
        { "volume compressed", [](StoredBlockTexture& s) { s.volume = true; s.format = kTexFormatDXT1; s.dataSize = s.byteCount = 16; } },
        { "volume data size not the sizes'", [](StoredBlockTexture& s) { s.volume = true; s.dataSize = s.byteCount = 124; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredBlockTexture stored;
        c.corrupt(stored);
        const Bytes bytes = stored.Write();
        LogCapture log(LogCapture::kAllowErrors);
        Texture* texture = stored.volume ? static_cast<Texture*>(Make<Texture3D>()) : Make<Texture2DArray>();
        const uint64_t end = ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { texture->SerializeStreamedRead(reader); });
        // The reader must end at the end of the stream even after a refusal, or whatever is stored
        // next would be read from the wrong place.
        EXPECT_EQ(bytes.size(), end);
        EXPECT_EQ(0, texture->GetDataWidth());
        EXPECT_EQ(0, texture->GetMemoryUsage());
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // Asserted before messages[0] is used, which would be out of range if nothing had been
        // logged.
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(0u, messages[0].message.find("Corrupt texture 'stored': ")) << messages[0].message;
        // Waking a refused texture must not send anything to the device.
        texture->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_TRUE(device.uploads.empty());
    }
    // The counterpart: unspoiled streams load, so the refusals above come from the corruption and
    // not from the handwritten layout. A volume also reports 128 bytes, without its spare pixel.
    for (bool volume : { false, true })
    {
        StoredBlockTexture stored;
        stored.volume = volume;
        Texture* texture = volume ? static_cast<Texture*>(Make<Texture3D>()) : Make<Texture2DArray>();
        ReadWith<StreamedReader>(stored.Write(), [&](StreamedReader& reader) { texture->SerializeStreamedRead(reader); });
        EXPECT_EQ(128, texture->GetMemoryUsage());
    }
}

namespace
{
const char kArrayFile[] = "mem:/textures/sharedassets0.assets";

class TextureArrayReload : public TextureArrayLayout, public PersistentManagerTest
{
};
}

TEST_F(TextureArrayReload, ANonReadableArrayIsReadAgainFromItsFile)
{
    Texture2DArray* stored = Make<Texture2DArray>("stored");
    ASSERT_TRUE(stored->InitTexture(4, 4, 2, kTexFormatRGBA32, false));
    FillPattern(stored->GetPixels(), stored->GetDataSize());
    // Stored with the object, so the loaded copy is non-readable too. The source has not been
    // uploaded and keeps its pixels for the comparison at the end.
    stored->SetIsReadable(false);
    SerializedFileWriter writer;
    writer.AddObject(*stored, 1);
    ASSERT_TRUE(writer.WriteToFile(kArrayFile));

    // The local ID 1 is the one given to AddObject above.
    const int32_t id = manager.GetInstanceIDFromPathAndLocalID(kArrayFile, 1);
    Forget(id);
    // Converting the PPtr loads the object from the file, and one upload is expected as part of
    // that.
    Texture2DArray* loaded = PPtr<Texture2DArray>(id);
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(nullptr, loaded->GetPixels());
    EXPECT_EQ(0u, loaded->GetDataSize());

    // By now no pixels are in memory, so the second upload can only get its bytes from the file.
    loaded->UnloadFromGfxDevice(false);
    loaded->UploadToGfxDevice();
    ASSERT_EQ(2u, device.uploads.size());
    // Comparing with both the first upload and the source shows that the second read found the
    // right data, not merely the right amount: 4 * 4 * 2 * 4 = 128 bytes.
    EXPECT_EQ(device.uploads[0].bytes, device.uploads[1].bytes);
    EXPECT_EQ(0, memcmp(stored->GetPixels(), device.uploads[1].bytes.data(), 128));
}
