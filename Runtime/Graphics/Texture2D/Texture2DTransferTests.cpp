/*
 * Checks the stored form of a 2D texture by writing, reading and remapping textures and by
 * comparing with streams put together by hand. StoredTexture2D builds such a stream from fields
 * that a test can spoil one at a time, and the Texture2DLayout fixture wraps the writer, the type
 * tree generator and the streamed reader. The safe reader needs a type tree beside the bytes, so
 * tests that use it generate one from a texture first. The hand-written streams must follow the
 * field order of Texture2D::Transfer.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// The streamed bytes of a stored 2D texture, written by hand.
struct StoredTexture2D
{
    int32_t width = 8, height = 8, imageSize = 256, format = kTexFormatRGBA32, mipCount = 1;
    bool readable = true;
    int32_t imageCount = 1;
    uint32_t byteCount = 256;
    const char* streamPath = "";
    uint32_t streamSize = 0;

    Bytes Write() const
    {
        StreamBytes s;
        s.String("stored").Int(width).Int(height).Int(imageSize).Int(format).Int(mipCount);
        // The flag takes one byte and is padded to four, as the writer's Align does.
        s.bytes.insert(s.bytes.end(), { uint8_t(readable), 0, 0, 0 });
        s.Int(imageCount).Int(kTexDim2D).Int(1).Int(1).Float(0.0f).Int(0).Int(0).Int(0);
        s.Int(int32_t(byteCount));
        // The byte at offset i is i modulo 256, which lets a reader's result be checked by
        // position.
        for (uint32_t i = 0; i < byteCount; ++i)
            s.bytes.push_back(uint8_t(i));
        // The blob is aligned too, so the stream record starts on a multiple of four.
        while (s.bytes.size() % 4 != 0)
            s.bytes.push_back(0);
        // The record is stored as offset, size and path.
        s.Int(0).Int(int32_t(streamSize)).String(streamPath);
        return s.bytes;
    }
};

class Texture2DLayout : public Texture2DTest
{
protected:
    // Writing unshares the texture's storage, so storage pointers taken earlier may no longer be
    // the texture's.
    Bytes WriteTexture(Texture2D& texture)
    {
        return WriteWith([&](StreamedWriter& writer) { texture.SerializeStreamedWrite(writer); });
    }
    TypeTree TreeOf(Texture2D& texture)
    {
        TypeTree tree;
        GenerateTypeTree(texture, tree, 0);
        return tree;
    }
    // Reads bytes into a new texture with the streamed reader; the reader's
    // end position goes into end.
    Texture2D* ReadStreamed(const Bytes& bytes, uint32_t flags = 0, uint64_t* end = nullptr)
    {
        Texture2D* texture = Make("read");
        // The position shows how many bytes the texture consumed, which matters when its header is
        // refused.
        const uint64_t position = ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { texture->SerializeStreamedRead(reader); }, flags);
        if (end != nullptr)
            *end = position;
        return texture;
    }
};
}

// Spells out the whole stream of a texture that has a name field and settings but no storage. The
// first two ones in a row are the mip count and the readable flag, the latter with its three
// padding bytes read as one little-endian int.
TEST_F(Texture2DLayout, WithoutStorageStoresAnEmptyRecord)
{
    Texture2D* texture = Make("");
    StreamBytes expected;
    expected.String("").Int(0).Int(0).Int(0).Int(0).Int(1).Int(1).Int(0).Int(0).Int(1).Int(1).Float(0.0f).Int(0).Int(0).Int(0).Int(0);
    expected.Int(0).Int(0).String("");
    EXPECT_EQ(expected.bytes, WriteTexture(*texture));
}

// The safe reader finds fields by name and type through this tree, so a renamed field or a changed
// type here would break the reading of stored data.
TEST_F(Texture2DLayout, TypeTreeRecordsTheFieldsWithTheirFlags)
{
    Texture2D* texture = Make();
    const TypeTree tree = TreeOf(*texture);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        uint32_t flags;
    };
    const Field fields[] = { { "m_Width", "int", 0x10 }, { "m_CompleteImageSize", "int", 0x10 }, { "m_TextureFormat", "int", 1 },
        { "m_MipCount", "int", 0x10 }, { "m_IsReadable", "bool", kMetaAlignBytes }, { "m_ImageCount", "int", 0x10 },
        { "m_TextureDimension", "int", 1 }, { "m_TextureSettings", "GLTextureSettings", 0 }, { "m_LightmapFormat", "int", 0 },
        { "image data", "TypelessData", 1 | kMetaAlignBytes }, { "m_StreamData", "StreamingInfo", 0 } };
    for (const Field& field : fields)
    {
        const TypeTreeIterator node = tree.Root().FindChild(field.name);
        ASSERT_FALSE(node.IsNull()) << field.name;
        EXPECT_STREQ(field.type, node.Type());
        // Masks the flags down to the three bits under test, so other bits may be set without
        // failing.
        EXPECT_EQ(field.flags, node.GetNode().m_MetaFlag & (0x11 | kMetaAlignBytes)) << field.name;
    }
}

// Writes a texture of two formats and reads it back through five paths: streamed, safe, and
// big-endian data in both readers. Pixels of RGB565 are 16-bit values and get swapped on the way
// in; RGBA32 is made of single bytes and stays as written.
TEST_F(Texture2DLayout, RoundTripsInEveryReader)
{
    // Consecutive bytes differ by 13, so two exchanged bytes cannot go unnoticed.
    const auto pattern = [](size_t offset) { return uint8_t(offset * 13 + 1); };
    struct Case
    {
        const char* name;
        int32_t format;
        bool pixelsSwapped;
        std::function<void(Texture2D&, const TypeTree&, Bytes&)> read;
    };
    // Swaps the fields the tree describes and leaves the typeless blob as it was. For RGB565 the
    // pixels are therefore still little-endian, and the reader's swap turns them round.
    const auto swapToBigEndian = [](const TypeTree& tree, Bytes& bytes) { ASSERT_TRUE(SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size())); };
    const Case cases[] = {
        { "streamed", kTexFormatRGBA32, false,
            [](Texture2D& texture, const TypeTree&, Bytes& bytes) {
                ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { texture.SerializeStreamedRead(reader); });
            } },
        { "safe", kTexFormatRGBA32, false,
            [](Texture2D& texture, const TypeTree& tree, Bytes& bytes) {
                SafeReadWith(tree, bytes, [&](SafeReader& reader) { texture.SerializeSafeRead(reader); });
            } },
        { "swapped RGBA32", kTexFormatRGBA32, false,
            [&](Texture2D& texture, const TypeTree& tree, Bytes& bytes) {
                swapToBigEndian(tree, bytes);
                ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) { texture.SerializeStreamedReadSwapped(reader); });
            } },
        { "swapped RGB565", kTexFormatRGB565, true,
            [&](Texture2D& texture, const TypeTree& tree, Bytes& bytes) {
                swapToBigEndian(tree, bytes);
                ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) { texture.SerializeStreamedReadSwapped(reader); });
            } },
        { "safe swapped RGB565", kTexFormatRGB565, true,
            [&](Texture2D& texture, const TypeTree& tree, Bytes& bytes) {
                swapToBigEndian(tree, bytes);
                // The safe reader has one type for both byte orders; this flag tells it that the
                // data is swapped.
                SafeReadWith(tree, bytes, [&](SafeReader& reader) { texture.SerializeSafeRead(reader); }, kTransferSwapEndianess);
            } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Seven levels from 64 x 32 down to 1 x 1 make the comparison cover the small mips too.
        Texture2D* written = MakeFilled(64, 32, c.format, true, pattern);
        ASSERT_EQ(7, written->GetMipmapCount());
        Bytes bytes = WriteTexture(*written);
        const TypeTree tree = TreeOf(*written);
        Texture2D* read = Make("read");
        c.read(*read, tree, bytes);

        const SharedTextureData* data = read->GetSharedTextureData();
        ASSERT_NE(nullptr, data);
        const SharedTextureData* original = written->GetSharedTextureData();
        ASSERT_EQ(original->GetDataSize(), data->GetDataSize());
        EXPECT_EQ(1, read->GetImageCount());
        EXPECT_EQ(7, read->GetMipmapCount());
        EXPECT_EQ(64, read->GetGpuWidth());
        EXPECT_EQ(32, read->GetGpuHeight());
        EXPECT_EQ(c.format, read->GetTextureFormat());
        // For swapped pixels, i ^ 1 picks the other byte of the pair: 0 and 1 trade places, then 2
        // and 3. Two-byte pixels give an even size, so the index stays inside.
        for (size_t i = 0; i < data->GetDataSize(); ++i)
            ASSERT_EQ(original->GetPixels()[c.pixelsSwapped ? i ^ 1 : i], data->GetPixels()[i]) << i;
        // Writing both again also compares the fields without a getter check here, and the name,
        // which must have changed from "read" to the stored one. Swapped pixels would differ, so
        // those cases are left out.
        if (!c.pixelsSwapped)
        {
            EXPECT_EQ(WriteTexture(*written), WriteTexture(*read));
        }
    }
}

// The storage object exists in all three cases, but pixels are allocated only if the texture is
// readable or the flag asks for them. A streamed texture that meets neither condition keeps just
// the description.
TEST_F(Texture2DLayout, StreamedDataAllocatesPixelsOnlyWhereTheyMayBeWritten)
{
    struct Case
    {
        bool readable;
        uint32_t flags;
        bool pixels;
    };
    const Case cases[] = { { false, 0, false }, { true, 0, true }, { false, kTransferReadWriteFromSerializedFile, true } };
    for (const Case& c : cases)
    {
        StoredTexture2D stored;
        stored.readable = c.readable;
        stored.byteCount = 0;
        stored.streamPath = "sharedassets0.assets.resS";
        // Matches the 256 bytes of the one image; any other size would have the header refused.
        stored.streamSize = 256;
        Texture2D* texture = ReadStreamed(stored.Write(), c.flags);
        ASSERT_NE(nullptr, texture->GetSharedTextureData());
        EXPECT_EQ(c.pixels, texture->GetSharedTextureData()->HasPixels());
        EXPECT_STREQ("sharedassets0.assets.resS", texture->GetStreamData().path.c_str());
    }
}

// Turns the current type tree into that of version 1 by changing the version and making m_MipCount
// the bool m_MipMap. The safe reader then takes the old branch and works out the level count
// itself.
TEST_F(Texture2DLayout, VersionOneMipMapFlagTakesTheDeviceChain)
{
    caps->npotSupport = 1;
    Texture2D* texture = Make();
    TypeTree tree = TreeOf(*texture);
    tree.m_Nodes[0].m_Version = 1;
    const TypeTreeIterator mipCount = tree.Root().FindChild("m_MipCount");
    ASSERT_FALSE(mipCount.IsNull());
    TypeTreeNode& node = tree.m_Nodes[mipCount.GetNodeIndex()];
    node.m_FieldNameOffset = tree.InternString("m_MipMap");
    node.m_TypeNameOffset = tree.InternString("bool");
    node.m_ByteSize = 1;

    // Eight levels, because the device takes 100 as 128. The size has to agree with that count, or
    // the header is refused.
    const int32_t imageSize = int32_t(CalculateMipMapsSize(100, 100, kTexFormatRGBA32, 8));
    StreamBytes s;
    s.String("old").Int(100).Int(100).Int(imageSize).Int(kTexFormatRGBA32);
    // m_MipMap and m_IsReadable lie side by side, and the padding follows the second one, so two
    // bytes of padding complete the four.
    s.bytes.insert(s.bytes.end(), { 1, 1, 0, 0 });
    // The pixels lie in a resource file.
    s.Int(1).Int(kTexDim2D).Int(1).Int(1).Float(0.0f).Int(0).Int(0).Int(0).Int(0).Int(0).Int(imageSize).String("old.resS");
    SafeReadWith(tree, s.bytes, [&](SafeReader& reader) { texture->SerializeSafeRead(reader); });
    EXPECT_EQ(8, texture->GetMipmapCount());
    EXPECT_EQ(128, texture->GetGpuWidth());
    ASSERT_NE(nullptr, texture->GetSharedTextureData());
    // The second flag marks the texture readable, so pixels are allocated although their bytes are
    // in a file.
    EXPECT_TRUE(texture->GetSharedTextureData()->HasPixels());
}

// Spoils one aspect of a valid header per case and expects the same outcome from both readers: no
// storage, no stream record, one error and no upload afterwards.
TEST_F(Texture2DLayout, CorruptHeadersAreRefusedAndTheirBytesConsumed)
{
    struct Case
    {
        const char* name;
        std::function<void(StoredTexture2D&)> corrupt;
    };
    // The chain of 8 x 8 is 8, 4, 2, 1, so five levels are one too many. An image size of 128
    // agrees with its blob but not with the 256 bytes the format needs. 0x1000000 images of 256
    // bytes make 2^32 bytes, above the signed 32-bit limit.
    const Case cases[] = {
        { "side above 16384", [](StoredTexture2D& s) { s.width = 16385; } },
        { "negative side", [](StoredTexture2D& s) { s.height = -8; } },
        { "invalid format", [](StoredTexture2D& s) { s.format = 28; } },
        { "mip count above the chain", [](StoredTexture2D& s) { s.mipCount = 5; } },
        { "image size not the chain's", [](StoredTexture2D& s) { s.imageSize = 128; s.byteCount = 128; } },
        { "image count overflows", [](StoredTexture2D& s) { s.imageCount = 0x1000000; s.byteCount = 0; } },
        { "no images", [](StoredTexture2D& s) { s.imageCount = 0; s.byteCount = 0; } },
        { "data longer than the images", [](StoredTexture2D& s) { s.byteCount = 260; } },
        { "data shorter than the images", [](StoredTexture2D& s) { s.byteCount = 252; } },
        // A few dozen header bytes must not buy 1.6 GB of storage.
        { "images without bytes", [](StoredTexture2D& s) { s.imageCount = 6291457; s.byteCount = 0; } },
        { "images beyond the stream",
            [](StoredTexture2D& s) {
                // 6291457 * 256 is 1610612992 bytes, which still fits a signed 32-bit size, so the
                // count check lets it through. The comparison with the 256 streamed bytes is what
                // refuses it.
                s.imageCount = 6291457;
                s.byteCount = 0;
                s.streamPath = "sharedassets0.assets.resS";
                s.streamSize = 256;
            } },
        { "stream shorter than the images",
            [](StoredTexture2D& s) {
                // 252 bytes are one pixel short of the image.
                s.byteCount = 0;
                s.streamPath = "sharedassets0.assets.resS";
                s.streamSize = 252;
            } },
    };
    // Taken from an ordinary texture: the layout is sound in these cases, and just the values are
    // wrong.
    const TypeTree tree = TreeOf(*Make());
    for (const Case& c : cases)
    {
        for (const bool safe : { false, true })
        {
            SCOPED_TRACE(std::string(c.name) + (safe ? ", safe reader" : ", streamed reader"));
            StoredTexture2D stored;
            stored.readable = true;
            c.corrupt(stored);
            const Bytes bytes = stored.Write();
            // The refusal is reported as an error, which this capture has to permit.
            LogCapture log(LogCapture::kAllowErrors);
            Texture2D* texture = Make("read");
            // The tree guides the safe reader past what it refuses; the
            // streamed reader must consume the bytes itself.
            if (safe)
                SafeReadWith(tree, bytes, [&](SafeReader& reader) { texture->SerializeSafeRead(reader); });
            else
                EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { texture->SerializeStreamedRead(reader); }));
            EXPECT_EQ(nullptr, texture->GetSharedTextureData());
            EXPECT_EQ(0, texture->GetDataWidth());
            EXPECT_TRUE(texture->GetStreamData().path.empty());
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // One corrupt texture gives one message. Its name is already the stored one, because
            // the name is read ahead of the header.
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(0u, messages[0].message.find("Corrupt texture 'stored': ")) << messages[0].message;
            // Finishing the load of a refused texture must cope with having no storage.
            texture->AwakeAfterLoad(kDidLoadFromDisk);
            EXPECT_TRUE(device.uploads.empty());
        }
    }
    // The untouched header reads.
    Texture2D* valid = ReadStreamed(StoredTexture2D().Write());
    ASSERT_NE(nullptr, valid->GetSharedTextureData());
    EXPECT_EQ(7, valid->GetSharedTextureData()->GetPixels()[7]);
}

// Both passes must leave storage held elsewhere alone and continue on a copy. A remapping pass
// transfers no pixels but still counts as a writer.
TEST_F(Texture2DLayout, WritingAndRemappingUnshareAHeldStorage)
{
    struct Case
    {
        const char* name;
        std::function<void(Texture2D&)> pass;
    };
    const Case cases[] = {
        { "write", [this](Texture2D& texture) { WriteTexture(texture); } },
        { "remap", [](Texture2D& texture) {
             PPtrRemapper remapper(0, false);
             texture.SerializeRemapPPtrs(remapper);
         } },
    };
    for (const Case& c : cases)
    {
        Texture2D* texture = MakeFilled(4, 4, kTexFormatRGBA32, false, [](size_t) { return 1; });
        SharedTextureData* held = texture->GetSharedTextureData();
        // Plays the part of an upload in flight: the storage now has two references, the texture's
        // and this one.
        held->Retain();
        c.pass(*texture);
        EXPECT_NE(held, texture->GetSharedTextureData()) << c.name;
        // The texture has let go of the old storage, so the reference left is the test's own, and
        // the Release below gives it back.
        EXPECT_EQ(1, held->GetRefCount()) << c.name;
        held->Release(kMemTexture);
    }
}
