/*
 * Writes one render texture to bytes once, then reads those bytes back through four readers:
 * streamed, safe, and a byte-swapped form of each. The type tree generated from the written object
 * serves three ends: its top-level field names are checked in order, it guides the swap to
 * big-endian, and the safe readers match fields by it. Each reader fills a fresh texture, so no
 * result leaks from one kind into the next.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

TEST_F(RenderTextureTest, LayoutRoundTripsInEveryKindAndReadsOnlyItsFlagBits)
{
    // Format 12 keeps its filter mode only where float textures filter.
    caps->hasFloatFiltering = true;
    RenderTexture* written = Make(96, 48);
    written->SetName("target");
    written->SetRenderTextureDesc(RenderTextureDesc{ 96, 48, 4, 3, 12, 1, 5, 2, 0, 0x1 | 0x2 | 0x40 });
    written->SetFilterMode(2);
    written->SetAnisoLevel(5);
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { written->SerializeStreamedWrite(writer); });
    TypeTree tree;
    GenerateTypeTree(*written, tree, 0);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        fields.push_back(child.Name());
    // Vector equality checks order as well as names; m_Name comes first because the base class
    // transfers before the render texture's own fields.
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_Width", "m_Height", "m_AntiAliasing", "m_DepthFormat", "m_ColorFormat", "m_MipMap", "m_GenerateMips",
                  "m_SRGB", "m_TextureSettings", "m_Dimension", "m_VolumeDepth" }),
        fields);

    // Swaps a copy, since the unswapped kinds share the same bytes. The check is EXPECT because
    // ASSERT cannot be used in a lambda that returns a value.
    const auto swapped = [&] {
        Bytes big = bytes;
        EXPECT_TRUE(SwapObjectDataToBigEndian(tree, big.data(), big.size()));
        return big;
    };
    const struct
    {
        const char* name;
        std::function<void(RenderTexture&)> read;
    } kinds[] = {
        { "streamed", [&](RenderTexture& t) { ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { t.SerializeStreamedRead(reader); }); } },
        { "safe", [&](RenderTexture& t) { SafeReadWith(tree, bytes, [&](SafeReader& reader) { t.SerializeSafeRead(reader); }); } },
        { "swapped",
            [&](RenderTexture& t) {
                const Bytes big = swapped();
                ReadWith<SwappedStreamedReader>(big, [&](SwappedStreamedReader& reader) { t.SerializeStreamedReadSwapped(reader); });
            } },
        { "safe swapped",
            [&](RenderTexture& t) {
                const Bytes big = swapped();
                SafeReadWith(tree, big, [&](SafeReader& reader) { t.SerializeSafeRead(reader); }, kTransferSwapEndianess);
            } },
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        // Starts with size, formats, dimension and depth unlike the written ones, so a field the
        // reader skips shows up as a mismatch.
        RenderTexture* read = Make(8, 8);
        // Flags the layout does not hold keep their values; the stored ones
        // are set or cleared.
        read->SetRenderTextureDesc(RenderTextureDesc{ 8, 8, 1, 1, 0, 2, 2, 2, 0, 0x4 | 0x80 | 0x100 });
        kind.read(*read);
        EXPECT_STREQ("target", read->GetName());
        EXPECT_EQ(96, read->GetWidth());
        EXPECT_EQ(48, read->GetHeight());
        EXPECT_EQ(4, read->GetAntiAliasing());
        EXPECT_EQ(1, read->GetDepthFormat());
        EXPECT_EQ(12, read->GetColorFormat());
        EXPECT_EQ(5, int(read->GetDimension()));
        EXPECT_EQ(3, read->GetVolumeDepth());
        EXPECT_EQ(2, read->GetFilterMode());
        EXPECT_EQ(5, read->GetAnisoLevel());
        // Stored bits 0x1 and 0x2 arrive and 0x4 is cleared; 0x80 and 0x100 stay from the target,
        // and the writer's 0x40 never travels.
        EXPECT_EQ(0x1u | 0x2u | 0x80u | 0x100u, read->GetFlags());
    }
}
