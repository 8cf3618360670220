/*
 * Checks that mesh vertex formats are shared by layout, how a channel request becomes a vertex
 * declaration, and how default streams stand in for channels a mesh lacks. The declaration tests
 * ask a MeshVertexFormat for declarations and read back the layouts MeshTestDevice recorded, so
 * the number recorded tells a cache hit from a miss. The defaultable channels come from the
 * graphics caps, which must be set before a request because they affect both the placement and the
 * cache key. Static formats have to be resolved before they are looked up.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"

namespace
{
constexpr uint8_t kF32 = kChannelFormatFloat32;
constexpr uint8_t kU8 = kChannelFormatUNorm8;
constexpr ChannelInfo kAbsent = { 0, 0, 0, 0 };

// Starts from a zeroed layout, so a channel that is not listed has dimension 0 and counts as
// absent. The first of each pair indexes channels directly and must be a valid channel number.
ChannelLayout FormatTestLayout(std::initializer_list<std::pair<int32_t, ChannelInfo> > channels)
{
    ChannelLayout layout = {};
    for (const auto& entry : channels)
        layout.channels[entry.first] = entry.second;
    return layout;
}

// All four fields must match, so comparing with kAbsent demands that the declaration left the
// channel entirely zero.
bool IsPlacedAs(const VertexChannelPlacement& placed, const ChannelInfo& expected)
{
    return placed.stream == expected.stream && placed.offset == expected.offset && placed.format == expected.format && placed.dimension == expected.dimension;
}
}

TEST(MeshVertexFormat, LayoutsDifferingInOneOffsetAreTwoFormats)
{
    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    const ChannelLayout a = FormatTestLayout({ { kVertexChannelVertex, { 0, 0, kF32, 3 } }, { kVertexChannelTexCoord0, { 0, 12, kF32, 2 } } });
    const ChannelLayout b = FormatTestLayout({ { kVertexChannelVertex, { 0, 0, kF32, 3 } }, { kVertexChannelTexCoord0, { 0, 16, kF32, 2 } } });
    MeshVertexFormat* first = manager.GetMeshVertexFormat(a);
    MeshVertexFormat* second = manager.GetMeshVertexFormat(b);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_NE(0u, first->GetID());
    EXPECT_EQ(first, manager.GetMeshVertexFormat(a));
    // Bits 0 (position) and 3 (texcoord 0): 1 + 8 = 9.
    EXPECT_EQ(0x9u, first->GetChannelMask());

    // Streams 0 and 2 are used and 1 is empty: the count is the highest used stream plus one, 3,
    // not the number of streams in use. A format without channels still reports one.
    const MeshVertexFormat streams(7, FormatTestLayout({ { kVertexChannelVertex, { 0, 0, kF32, 3 } }, { kVertexChannelColor, { 2, 0, kU8, 4 } } }), false);
    EXPECT_EQ(3u, streams.GetStreamCount());
    EXPECT_EQ(1u, MeshVertexFormat(8, ChannelLayout{}, false).GetStreamCount());
}

// Each case: the format's layout, an optional second format, the request,
// the device's defaultable channels, and what the declaration's channels
// must be.
TEST(MeshVertexFormat, DeclarationLayoutsFollowTheChannelRules)
{
    struct Case
    {
        const char* name;
        ChannelLayout layout;
        bool withSecond;
        ChannelLayout secondLayout;
        // Bit n asks for channel n: 0x87 is position, normal, colour and tangent (bits 0, 1, 2 and
        // 7).
        uint32_t channels;
        bool floatNormals;
        uint32_t defaultable;
        std::vector<std::pair<int32_t, ChannelInfo> > expected;
    };
    const ChannelInfo position = { 0, 0, kF32, 3 };
    const ChannelInfo uv0 = { 0, 12, kF32, 3 };
    // Default streams are numbered after the formats' own, in the order the channels first need
    // them. In the packed case the mesh has stream 0, normal opens stream 1, colour opens stream
    // 2, and tangent goes back to stream 1 at offset 4. With a second format, its normal moves
    // from stream 0 to 1, so the tangent default lands in stream 2.
    const std::vector<Case> cases = {
        { "missing texcoord2 reuses texcoord0", FormatTestLayout({ { 0, position }, { 3, uv0 } }), false, {}, 0x21, false, 0,
            { { 0, position }, { 3, kAbsent }, { 5, uv0 } } },
        { "a channel neither present, texcoord nor defaultable stays absent", FormatTestLayout({ { 0, position } }), false, {}, 0x87, false, 0x04,
            { { 1, kAbsent }, { 2, { 1, 0, kU8, 4 } }, { 7, kAbsent } } },
        { "packed normal and tangent defaults share slot 1", FormatTestLayout({ { 0, position } }), false, {}, 0x87, false, 0xFF,
            { { 1, { 1, 0, kU8, 4 } }, { 2, { 2, 0, kU8, 4 } }, { 7, { 1, 4, kU8, 4 } } } },
        { "float normal and tangent defaults come from slot 2", FormatTestLayout({ { 0, position } }), false, {}, 0x87, true, 0xFF,
            { { 1, { 1, 0, kF32, 3 } }, { 2, { 2, 0, kU8, 4 } }, { 7, { 1, 12, kF32, 4 } } } },
        { "other defaults read offset 4 of slot 0", FormatTestLayout({ { 0, position } }), false, {}, 0x0D, false, 0xFF,
            { { 2, { 1, 0, kU8, 4 } }, { 3, { 1, 4, kU8, 4 } } } },
        { "a second format's channels follow in later streams", FormatTestLayout({ { 0, position } }), true, FormatTestLayout({ { 1, { 0, 0, kF32, 3 } } }), 0x83, false, 0xFF,
            { { 0, position }, { 1, { 1, 0, kF32, 3 } }, { 7, { 2, 4, kU8, 4 } } } },
    };
    ScopedGraphicsCaps caps;
    uint32_t id = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Device and formats are new for each case, so the recorded list starts empty and no
        // cached declaration can answer instead of the device.
        MeshTestDevice device;
        caps->supportedVertexChannels = c.defaultable;
        MeshVertexFormat format(id++, c.layout, false);
        MeshVertexFormat second(id++, c.secondLayout, false);
        EXPECT_NE(nullptr, format.GetVertexDeclaration(c.channels, c.withSecond ? &second : nullptr, c.floatNormals));
        ASSERT_EQ(1u, device.requestedLayouts.size());
        for (const auto& expected : c.expected)
            EXPECT_TRUE(IsPlacedAs(device.requestedLayouts[0].channels[expected.first], expected.second)) << "channel " << expected.first;
    }
}

TEST(MeshVertexFormat, DeclarationsAreCachedPerChannelsSecondFormatAndFlag)
{
    MeshTestDevice device;
    ScopedGraphicsCaps caps;
    // With nothing defaultable, the first format can supply position alone, so bits 1 and 7 of the
    // requests below count for nothing unless the second format is passed.
    caps->supportedVertexChannels = 0;
    MeshVertexFormat format(200, FormatTestLayout({ { 0, { 0, 0, kF32, 3 } } }), false);
    MeshVertexFormat second(201, FormatTestLayout({ { 1, { 0, 0, kF32, 3 } } }), false);
    VertexDeclaration* alone = format.GetVertexDeclaration(0x3);
    VertexDeclaration* withSecond = format.GetVertexDeclaration(0x3, &second);
    VertexDeclaration* floats = format.GetVertexDeclaration(0x3, nullptr, true);
    EXPECT_EQ(3u, format.GetCachedDeclarationCount());
    EXPECT_NE(alone, withSecond);
    EXPECT_NE(alone, floats);

    // Hits ask the device nothing; channels the format can never supply
    // fold into the same key.
    EXPECT_EQ(withSecond, format.GetVertexDeclaration(0x3, &second));
    EXPECT_EQ(alone, format.GetVertexDeclaration(0x3));
    EXPECT_EQ(alone, format.GetVertexDeclaration(0x83));
    EXPECT_EQ(floats, format.GetVertexDeclaration(0x3, nullptr, true));
    EXPECT_EQ(3u, device.requestedLayouts.size());

    // A copy takes the cached declarations along, so its first request is already a hit.
    MeshVertexFormat copy(format);
    EXPECT_EQ(3u, copy.GetCachedDeclarationCount());
    EXPECT_EQ(alone, copy.GetVertexDeclaration(0x3));
    EXPECT_EQ(3u, device.requestedLayouts.size());

    // Keys arriving in descending order all land where a search finds them.
    caps->supportedVertexChannels = 0xFF;
    MeshVertexFormat many(202, FormatTestLayout({ { 0, { 0, 0, kF32, 3 } } }), false);
    std::vector<VertexDeclaration*> made;
    for (uint32_t channels = 0xFF; channels > 0; --channels)
        made.push_back(many.GetVertexDeclaration(channels));
    const size_t requests = device.requestedLayouts.size();
    // made was filled from 0xFF down, so the declaration for a mask sits at 0xFF - channels: 0xFF
    // at index 0, 1 at index 254.
    for (uint32_t channels = 1; channels <= 0xFF; ++channels)
        EXPECT_EQ(made[0xFF - channels], many.GetVertexDeclaration(channels));
    EXPECT_EQ(requests, device.requestedLayouts.size());
    EXPECT_EQ(255u, many.GetCachedDeclarationCount());
}

// Caches of up to eight are halved inline, larger ones out of line: at every
// size from empty to past twice the inline bound, a key not yet cached (in
// front, between or behind the others) asks the device once and gets what it
// built, and every key cached out of order is found again as the declaration
// made for it, without asking the device.
TEST(MeshVertexFormat, InlineAndOutOfLineHalvingFindEveryKey)
{
    MeshTestDevice device;
    ScopedGraphicsCaps caps;
    caps->supportedVertexChannels = 0xFF;
    // Seventeen distinct keys, one more than twice eight. After 0x11, 0x09 goes in front, 0x19
    // behind and, later, 0x0D between 0x09 and 0x11.
    const uint32_t order[] = { 0x11, 0x09, 0x19, 0x01, 0x21, 0x0D, 0x15, 0x05, 0x1D, 0x03, 0x0B, 0x13, 0x1B, 0x07, 0x0F, 0x17, 0x1F };
    for (uint32_t count = 1; count <= std::size(order); ++count)
    {
        MeshVertexFormat format(300 + count, FormatTestLayout({ { 0, { 0, 0, kF32, 3 } } }), false);
        std::vector<VertexDeclaration*> made;
        for (uint32_t i = 0; i < count; ++i)
        {
            made.push_back(format.GetVertexDeclaration(order[i]));
            // A search that took another key's entry for a hit would leave the count at i.
            ASSERT_EQ(i + 1, format.GetCachedDeclarationCount()) << "a miss at size " << i << ", key " << order[i];
            EXPECT_EQ(device.declarations.back().get(), made.back()) << "a miss at size " << i << ", key " << order[i];
        }
        // The device serves every count and its list keeps growing, so hits are checked against
        // this baseline rather than a fixed number.
        const size_t requests = device.requestedLayouts.size();
        for (uint32_t i = count; i-- > 0;)
            EXPECT_EQ(made[i], format.GetVertexDeclaration(order[i])) << count << " cached, key " << order[i];
        EXPECT_EQ(requests, device.requestedLayouts.size()) << count;
    }
}

TEST(MeshVertexFormat, ADestroyedDevicesDeclarationsAreForgotten)
{
    ResolveStaticMeshVertexFormats();
    MeshVertexFormat& format = *GetStaticMeshVertexFormat(kStaticFormatNormalOnly);
    const uint32_t channels = format.GetChannelMask();
    // The first device is the current one until DestroyGfxDevice frees it.
    ASSERT_NE(nullptr, NewWithLabel<MeshTestDevice>(kMemGfxDevice));
    ASSERT_NE(nullptr, format.GetVertexDeclaration(channels));
    // Destroying the device must also empty the caches of formats that live on, or a later hit
    // would return a pointer to a freed declaration.
    DestroyGfxDevice();
    EXPECT_EQ(0u, format.GetCachedDeclarationCount());

    MeshTestDevice second;
    VertexDeclaration* made = format.GetVertexDeclaration(channels);
    ASSERT_EQ(1u, second.requestedLayouts.size()) << "the new device is asked again";
    // Compared with the new device's own declaration: a freed address may be reused, so differing
    // from the old pointer would prove nothing.
    EXPECT_EQ(second.declarations.back().get(), made);
}

TEST(MeshVertexFormat, StaticFormatsResolveToTheirInterleavedLayouts)
{
    ResolveStaticMeshVertexFormats();
    const MeshVertexFormat* shared = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
    for (uint32_t slot = 0; slot < kStaticMeshVertexFormatCount; ++slot)
    {
        const MeshVertexFormat* format = GetStaticMeshVertexFormat(StaticMeshVertexFormatSlot(slot));
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(GetStaticMeshVertexFormatMask(StaticMeshVertexFormatSlot(slot)), format->GetChannelMask());
        EXPECT_EQ(1u, format->GetStreamCount());
        // 13 is 1 + 4 + 8: position, colour and texcoord 0. Slots with this mask must resolve to
        // one shared object, not to equal copies.
        if (format->GetChannelMask() == 13)
        {
            EXPECT_EQ(shared, format);
        }
    }
    // Position, colour, uv0: 12 + 4 bytes before the texture coordinates.
    EXPECT_EQ(16, shared->GetLayout().channels[kVertexChannelTexCoord0].offset);
    EXPECT_EQ(2u, GetStaticMeshVertexFormat(kStaticFormatNormalOnly)->GetChannelMask());
}

TEST(MeshVertexFormat, DefaultStreamsAreAppendedOncePerKind)
{
    struct Case
    {
        const char* name;
        uint32_t requested;
        uint32_t available;
        uint32_t defaultable;
        std::vector<int32_t> kinds;
    };
    // Channels are taken from the lowest bit up. 0x97 less the available 0x01 leaves normal,
    // colour, uv1 and tangent (bits 1, 2, 4 and 7): normal appends kind 1, colour appends kind 0,
    // and the other two find their kind already there.
    const std::vector<Case> cases = {
        { "normal and tangent share kind 1, colour and uv1 kind 0", 0x97, 0x01, 0xFF, { 1, 0 } },
        { "colour before tangent", 0x84, 0x00, 0xFF, { 0, 1 } },
        { "available channels need nothing", 0x83, 0x83, 0xFF, {} },
        { "channels the device cannot default are skipped", 0x86, 0x00, 0x04, { 0 } },
    };
    ScopedGraphicsCaps caps;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshTestDevice device;
        caps->supportedVertexChannels = c.defaultable;
        VertexStreamSource streams[4] = {};
        // Slot 0 stands for a stream already bound, so defaults must be appended from slot 1 on.
        int32_t count = 1;
        AddDefaultVertexStreams(device, streams, count, 4, 100, c.requested, c.available);
        ASSERT_EQ(int32_t(1 + c.kinds.size()), count);
        for (size_t i = 0; i < c.kinds.size(); ++i)
        {
            int32_t stride = 0;
            // Asking again for the same kind and vertex count gives the same buffer, which is how
            // the appended stream is recognised.
            EXPECT_EQ(GetDefaultVertexBuffer(device, c.kinds[i], 100, &stride), streams[1 + i].buffer);
            EXPECT_EQ(uint32_t(stride), streams[1 + i].stride);
            EXPECT_GE(streams[1 + i].buffer->desc.size, 100u * 8u);
        }
    }
    // The fourth to sixth values add up: 5 + 10 + 20 = 35. With -50 the sum is -20, which must
    // give 0 instead of wrapping to a huge unsigned count.
    EXPECT_EQ(35u, GetDefaultStreamVertexCount(DrawBuffersRange{ 0, 0, 6, 5, 10, 20, 0 }));
    EXPECT_EQ(0u, GetDefaultStreamVertexCount(DrawBuffersRange{ 0, 0, 6, -50, 10, 20, 0 }));
}
