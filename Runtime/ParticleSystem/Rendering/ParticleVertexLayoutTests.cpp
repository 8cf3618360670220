// The vertex layout of stream lists, the list hash, the mesh mode's
// channels, and the draw orders of the sort modes.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/Rendering/ParticleSort.h"
#include "Runtime/ParticleSystem/Rendering/ParticleVertexLayout.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Pads the codes to the full array length with StreamEnd. At most kMaxVertexStreams codes may
    // be passed, so that a terminator remains.
    std::vector<uint8_t> ListOf(std::initializer_list<uint8_t> codes)
    {
        std::vector<uint8_t> list(kMaxVertexStreams + 1, StreamEnd);
        std::copy(codes.begin(), codes.end(), list.begin());
        return list;
    }

    constexpr uint32_t Bit(int32_t channel) { return 1u << channel; }

    // Strides are 12 bytes for position, 4 for colour and 4 per packed float. The first case gives
    // 12 + 4 + 4 * (1 + 2) = 28; the spilling case packs 3 + 3 floats as 4 and 2, giving 12 + 24 =
    // 36.
    TEST(ParticleVertexLayout, ListsPackTheirStreamsIntoTextureCoordinates)
    {
        struct Case
        {
            const char* name;
            std::vector<uint8_t> list;
            // When false, the case's list must be ignored: the last row passes a size stream and
            // still expects position, normal, colour and UV, 12 + 12 + 4 + 8 = 36 bytes.
            bool custom;
            uint32_t mask;
            // Expected float count of each texture-coordinate channel, starting at channel 0.
            // Channels beyond the vector are covered by the mask alone.
            std::vector<uint8_t> texCoordWidths;
            uint32_t stride;
            // Counts UV streams, not channels, which is why four full channels of other data still
            // expect 0.
            uint32_t texCoordStreams;
        } cases[] = {
            { "position, colour and sizes", ListOf({ StreamPosition, StreamColor, StreamSize1, StreamSize2 }), true,
              Bit(kVertexChannelVertex) | Bit(kVertexChannelColor) | Bit(kVertexChannelTexCoord0), { 3 }, 28, 0 },
            { "four 4-float streams fill four channels", ListOf({ StreamSeedRandom4, StreamAgeRandom4, StreamCustomA4, StreamCustomB4 }), true,
              Bit(kVertexChannelTexCoord0) | Bit(kVertexChannelTexCoord1) | Bit(kVertexChannelTexCoord2) | Bit(kVertexChannelTexCoord3), { 4, 4, 4, 4 }, 64, 0 },
            { "a stream spilling into the next channel", ListOf({ StreamPosition, StreamCenter, StreamVelocity }), true,
              Bit(kVertexChannelVertex) | Bit(kVertexChannelTexCoord0) | Bit(kVertexChannelTexCoord1), { 4, 2 }, 36, 0 },
            { "the default list without custom streams", ListOf({ StreamSize1 }), false,
              Bit(kVertexChannelVertex) | Bit(kVertexChannelNormal) | Bit(kVertexChannelColor) | Bit(kVertexChannelTexCoord0), { 2 }, 36, 1 },
        };
        for (const Case& c : cases)
        {
            ParticleVertexLayout layout;
            BuildParticleVertexLayout(c.list.data(), c.custom, nullptr, layout);
            EXPECT_EQ(c.mask, layout.channelMask) << c.name;
            EXPECT_EQ(c.stride, layout.stride) << c.name;
            EXPECT_EQ(c.texCoordStreams, layout.texCoordStreams) << c.name;
            for (size_t j = 0; j < c.texCoordWidths.size(); ++j)
                EXPECT_EQ(c.texCoordWidths[j], layout.formats[kVertexChannelTexCoord0 + int32_t(j)].dimension) << c.name << " channel " << j;
        }
    }

    // The bad code sits between two valid ones, so the test also shows that the loop goes on after
    // logging.
    TEST(ParticleVertexLayout, AnInvalidStreamIsLoggedAndTheRestLaidOut)
    {
        LogCapture log;
        ParticleVertexLayout layout;
        const std::vector<uint8_t> list = ListOf({ StreamPosition, 45, StreamSize1 });
        BuildParticleVertexLayout(list.data(), true, nullptr, layout);
        EXPECT_TRUE(log.ExpectMessage("Unexpected Particle System vertex stream (45)", kLogTypeError));
        // Position's 12 bytes plus one 4-byte size; the skipped code adds nothing.
        EXPECT_EQ(16u, layout.stride);
        // The size starts at the front of channel 0, so the skipped code leaves no gap in the
        // packing either.
        EXPECT_EQ(1u, layout.formats[kVertexChannelTexCoord0].dimension);
    }

    TEST(ParticleVertexLayout, TheHashFollowsTheListOnlyWithCustomStreams)
    {
        // b is a with one more stream, so the two differ in a single slot of the padded array.
        const std::vector<uint8_t> a = ListOf({ StreamPosition, StreamColor }), b = ListOf({ StreamPosition, StreamColor, StreamSize1 });
        ParticleVertexLayout off, first, second, again;
        BuildParticleVertexLayout(a.data(), false, nullptr, off);
        BuildParticleVertexLayout(a.data(), true, nullptr, first);
        BuildParticleVertexLayout(b.data(), true, nullptr, second);
        BuildParticleVertexLayout(a.data(), true, nullptr, again);
        // The list is the same as for first; only the custom flag differs.
        EXPECT_EQ(0u, off.hash);
        EXPECT_NE(0u, first.hash);
        EXPECT_NE(first.hash, second.hash);
        // Two separate layouts built from one list must agree, which holds only if the bytes after
        // the terminator are the same in both.
        EXPECT_EQ(first.hash, again.hash);
    }

    TEST(ParticleVertexLayout, MeshModeTakesTheFirstMeshsChannels)
    {
        // Would add 4 bytes to each stride if it were read with custom streams off.
        const std::vector<uint8_t> unused = ListOf({ StreamSize1 });
        struct Case
        {
            ParticleMeshChannels mesh;
            uint32_t mask;
            // The first row sums to 72 bytes, with 16 for two 2-float channels and 8 for the
            // widening of channel 1. The others are 12 + 4 = 16, and 8 more for a single channel.
            uint32_t stride;
        } cases[] = {
            // Position, normal, colour, tangent; channel 0 two wide, channel
            // 1 four wide, and 8 more bytes with more than one channel.
            { { true, true, 2 },
              Bit(kVertexChannelVertex) | Bit(kVertexChannelNormal) | Bit(kVertexChannelColor) | Bit(kVertexChannelTangent) | Bit(kVertexChannelTexCoord0) |
                  Bit(kVertexChannelTexCoord1),
              12 + 12 + 4 + 16 + 16 + 8 },
            { { false, false, 0 }, Bit(kVertexChannelVertex) | Bit(kVertexChannelColor), 16 },
            { { false, false, 1 }, Bit(kVertexChannelVertex) | Bit(kVertexChannelColor) | Bit(kVertexChannelTexCoord0), 24 },
        };
        for (const Case& c : cases)
        {
            ParticleVertexLayout layout;
            BuildParticleVertexLayout(unused.data(), false, &c.mesh, layout);
            // The cases have no names, so the expected stride, different in each row, identifies
            // the failing one.
            EXPECT_EQ(c.mask, layout.channelMask) << c.stride;
            EXPECT_EQ(c.stride, layout.stride);
            // Channel 1 is declared only when the mesh has more than one channel; otherwise there
            // is no width to check.
            if (c.mesh.texCoordChannels > 1)
            {
                EXPECT_EQ(4u, layout.formats[kVertexChannelTexCoord1].dimension);
            }
        }
    }

    TEST(ParticleSort, ModesOrderByAgeOrDepth)
    {
        ParticleStorage* storage = ParticleStorage::Create();
        storage->Resize(3);
        // The ages and depths are chosen so that the three modes each give a different order.
        const float ages[3] = { 90.0f, 10.0f, 50.0f };
        // In front at depth 2 and 6, and one behind the camera.
        const float depths[3] = { -2.0f, -6.0f, 3.0f };
        for (size_t i = 0; i < 3; ++i)
        {
            storage->agePercent[i] = ages[i];
            // With the identity view matrix used below, z is the view depth itself, and negative z
            // lies in front of the camera.
            storage->positionZ[i] = depths[i];
        }
        struct Case
        {
            ParticleSortMode mode;
            // Particle indices in draw order, where later ones cover earlier ones: OldestInFront
            // draws age 10, then 50, then 90. ByDistance draws depth 6 before depth 2 and puts the
            // particle behind the camera last. The fourth slot repeats the last index.
            uint32_t order[4];
        } cases[] = {
            { ParticleSortMode::OldestInFront, { 1, 2, 0, 0 } },
            { ParticleSortMode::YoungestInFront, { 0, 2, 1, 1 } },
            { ParticleSortMode::ByDistance, { 1, 0, 2, 2 } },
        };
        // One entry more than there are particles, because the fourth slot is checked as well.
        ParticleSortEntry out[4];
        for (const Case& c : cases)
        {
            SortParticles(c.mode, *storage, Matrix4x4f::identity, out);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(c.order[i], out[i].index) << int(c.mode) << " slot " << i;
        }
        // Reads what the last case left in out, so ByDistance has to stay the final row; slot 2
        // then holds the particle behind the camera.
        float behind;
        // The key's bytes are copied into a float because the sentinel is compared as a float
        // value.
        std::memcpy(&behind, &out[2].key, 4);
        EXPECT_EQ(kParticleBehindCameraKey, behind);
        // EXPECT checks do not end the test on failure, so the storage is released in that case
        // too.
        ParticleStorage::Release(storage);
    }
}
