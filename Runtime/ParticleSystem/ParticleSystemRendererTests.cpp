// The particle system renderer's settings: the stream list's stored form,
// its repair and the upgrade of the old stream mask.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A renderer stored by an older version: only the fields named here.
    struct OldStoredRenderer
    {
        int32_t version = 2;
        bool storeMask = true;
        int32_t mask = 27;
        dynamic_array<uint8_t> streams{ kMemTempAlloc };

        static const char* GetTypeString() { return "ParticleSystemRenderer"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(streams, "m_VertexStreams");
            transfer.Align();
            // Leaving the field out is not the same as storing 0: without a stored mask the
            // upgrade falls back to 27, which the fourth case below expects.
            if (storeMask)
                transfer.Transfer(mask, "m_VertexStreamMask");
        }
    };

    class ParticleSystemRendererTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            if (Object* object = InstanceIDToObject(m_GameObject))
                DestroyObjectImmediate(object);
        }
        // The renderer stands alone on its game object, with no particle system beside it;
        // storing, reading and checking its settings need none.
        ParticleSystemRenderer& AddRenderer()
        {
            GameObject* gameObject = CreateGameObject("Effect", { "Transform" });
            m_GameObject = gameObject->GetInstanceID();
            return *static_cast<ParticleSystemRenderer*>(AddComponent(*gameObject, &TypeRecords::ParticleSystemRenderer, nullptr, nullptr));
        }
        static std::vector<uint8_t> Streams(const ParticleSystemRenderer& renderer)
        {
            // Cut at the terminator, so bytes left behind it by a longer list don't count in a
            // comparison.
            return std::vector<uint8_t>(renderer.m_VertexStreams, renderer.m_VertexStreams + renderer.GetVertexStreamCount());
        }

    private:
        int32_t m_GameObject = 0;
    };

    TEST_F(ParticleSystemRendererTest, OldStreamMasksBecomeStreamLists)
    {
        struct Case
        {
            int32_t version;
            bool storeMask;
            int32_t mask;
            std::vector<uint8_t> streams;
            bool custom;
        };
        // The rows differ by single bits: 25 is 1 + 8 + 16 and gives 0, 3, 4, 5; 27 adds bit 1 and
        // with it stream 1; 59, the first row, adds bit 5 and with it 5, 8, 9, so that 5 stands in
        // the list twice. Bit 14 alone gives an empty list. Custom streams come on only in the
        // version 1 row whose mask differs from 27.
        const Case cases[] = {
            { 2, true, 1 + 2 + 8 + 16 + 32, { 0, 1, 3, 4, 5, 5, 8, 9 }, false },
            { 1, true, 25, { 0, 3, 4, 5 }, true },
            { 1, true, 27, { 0, 1, 3, 4, 5 }, false },
            { 1, false, 0, { 0, 1, 3, 4, 5 }, false },  // no mask stored: 27
            { 2, true, 1 << 14, {}, false },
            { 3, true, 25, { 0, 1, 3, 4 }, false },     // current data ignores the mask
        };
        for (const Case& c : cases)
        {
            OldStoredRenderer stored;
            stored.version = c.version;
            stored.storeMask = c.storeMask;
            stored.mask = c.mask;
            // The stored list is 0, 1, 3, 4 in each case and equals none of the lists expected
            // from a mask, so the result shows which of the two fields was used. Only the version
            // 3 row expects it back.
            stored.streams.push_back(0), stored.streams.push_back(1), stored.streams.push_back(3), stored.streams.push_back(4);
            ParticleSystemRenderer& renderer = AddRenderer();
            SafeReadObject(StoredTreeOf(stored, "ParticleSystemRenderer"), WriteValue(stored), renderer, "ParticleSystemRenderer");
            EXPECT_EQ(c.streams, Streams(renderer)) << c.version << " " << c.mask;
            EXPECT_EQ(c.custom, renderer.m_UseCustomVertexStreams) << c.version << " " << c.mask;
        }
    }

    TEST_F(ParticleSystemRendererTest, TheStreamListKeepsAtMost39)
    {
        ParticleSystemRenderer& full = AddRenderer();
        // Fills all 39 entries before the terminator. The remainder keeps the codes within 0 to
        // 37, so the last entry, i = 38, wraps to 0.
        for (uint8_t i = 0; i < kMaxVertexStreams; ++i)
            full.m_VertexStreams[i] = uint8_t(i % 38);
        // Every entry before it now holds a code, so without this byte the list would have no end
        // to count up to.
        full.m_VertexStreams[kMaxVertexStreams] = StreamEnd;
        const Bytes bytes = WriteValue(full);
        ParticleSystemRenderer& read = AddRenderer();
        ReadValue<StreamedReader>(bytes, read);
        EXPECT_EQ(Streams(full), Streams(read));
        EXPECT_EQ(uint8_t(StreamEnd), read.m_VertexStreams[kMaxVertexStreams]) << "the terminator in the last byte";

        OldStoredRenderer stored;
        stored.version = 3;
        // Version 3 makes the reader take the list itself, which at 200 entries has to be cut to
        // the first 39.
        for (int i = 0; i < 200; ++i)
            stored.streams.push_back(uint8_t(i % 38));
        // Has to exist before the read, or the warning would pass uncaught.
        LogCapture log(LogCapture::kAllowErrors);
        ParticleSystemRenderer& many = AddRenderer();
        SafeReadObject(StoredTreeOf(stored, "ParticleSystemRenderer"), WriteValue(stored), many, "ParticleSystemRenderer");
        EXPECT_EQ(uint32_t(kMaxVertexStreams), many.GetVertexStreamCount());
        EXPECT_EQ(uint8_t(StreamEnd), many.m_VertexStreams[kMaxVertexStreams]);
        size_t warnings = 0;
        // The message names the stored count, 200, not the 39 kept, and comes once for the whole
        // list rather than once for each dropped entry.
        for (const CapturedLogMessage& m : log.GetMessages())
            warnings += m.message.find("stores 200 vertex streams") != std::string::npos ? 1 : 0;
        EXPECT_EQ(1u, warnings);
    }

    TEST_F(ParticleSystemRendererTest, ConsistencyAndStaleStreams)
    {
        ParticleSystemRenderer& renderer = AddRenderer();
        // The maximum is held against the repaired minimum: -1 becomes 0 first, and -2 is then
        // raised to 0. Taken in the other order the maximum would stop at -1. The normal direction
        // 3 is cut to 1.
        renderer.m_MinParticleSize = -1.0f;
        renderer.m_MaxParticleSize = -2.0f;
        renderer.m_NormalDirection = 3.0f;
        renderer.CheckConsistency();
        EXPECT_EQ(0.0f, renderer.m_MinParticleSize);
        EXPECT_EQ(0.0f, renderer.m_MaxParticleSize);
        EXPECT_EQ(1.0f, renderer.m_NormalDirection);

        // Makes the two flags equal, so the derived streams count as current and only the read
        // below can make them stale.
        renderer.activeStreamsCustomFlag = renderer.m_UseCustomVertexStreams;
        ParticleSystemRenderer& stretched = AddRenderer();
        stretched.m_RenderMode = 1;
        ReadValue<StreamedReader>(WriteValue(stretched), renderer);
        EXPECT_TRUE(renderer.ActiveStreamsStale()) << "a read that changes the render mode";
    }
}
