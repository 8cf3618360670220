// The sub-emitter module's contract: the children it collects (live, own
// game object active, grouped by event and ordered by instance ID, repeats
// and the system itself left out), the count callers size buffers by, and
// the upgrade of the six-field stored form.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemTestObjects.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Keeps the test systems alive through m_Objects for the length of a test, and gives short
    // forms for building entries and for running the collector.
    class SubModuleTest : public testing::Test
    {
    protected:
        ParticleSystem& AddSystem(const char* name) { return m_Objects.AddSystem(name); }

        // A null system makes an entry without a child.
        static SubEmitterData Entry(const ParticleSystem* system, int32_t type, int32_t properties = 0)
        {
            return SubEmitterData{ PPtr<ParticleSystem>(system), type, properties };
        }

        struct Collected
        {
            std::vector<ParticleSystem*> systems;
            std::vector<int32_t> properties;
            size_t births = 0, collisions = 0, deaths = 0;
        };

        // Runs GetSubEmitters and cuts both arrays to the number it answers, so that tests can
        // compare whole vectors.
        static Collected Collect(const SubModule& module, const ParticleSystem* self = nullptr)
        {
            Collected c;
            // One slot for each entry is enough, since collecting only drops entries. The fill
            // values show a slot that was counted but not written: null for a system, -1 for
            // properties.
            c.systems.assign(module.subEmitters.size(), nullptr);
            c.properties.assign(module.subEmitters.size(), -1);
            const size_t n = module.GetSubEmitters(self, c.systems.data(), c.properties.data(), c.births, c.collisions, c.deaths);
            c.systems.resize(n);
            c.properties.resize(n);
            return c;
        }

    private:
        ParticleTestObjects m_Objects;
    };

    TEST_F(SubModuleTest, TheLiveChildrenAreCollectedByEventAndInstanceID)
    {
        ParticleSystem& a = AddSystem("A");
        ParticleSystem& b = AddSystem("B");
        ParticleSystem& hidden = AddSystem("Hidden");
        hidden.GetGameObject()->SetActive(false);
        SubModule module;
        // The death entry goes in first, so just the sort can bring the births to the front.
        module.AppendSubEmitter(Entry(&b, kSubEmitterDeath, 1));
        module.AppendSubEmitter(Entry(&a, kSubEmitterBirth, 2));
        module.AppendSubEmitter(Entry(&a, kSubEmitterBirth, 4));
        module.AppendSubEmitter(Entry(&hidden, kSubEmitterBirth));
        module.AppendSubEmitter(Entry(nullptr, kSubEmitterBirth));
        // Unlike the null reference above, this one has an ID, but no system is found for it. It
        // must be dropped all the same, which the single collision below confirms.
        module.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(987654), kSubEmitterCollision, 0 });
        module.AppendSubEmitter(Entry(&b, kSubEmitterCollision));
        module.AppendSubEmitter(Entry(&a, kSubEmitterDeath));
        EXPECT_TRUE(Collect(module).systems.empty()) << "a disabled module collects nothing";

        module.SetEnabled(true);
        const Collected c = Collect(module);
        // The order of the two instance IDs isn't taken for granted, so the expected order of the
        // deaths is worked out from the IDs themselves.
        ParticleSystem* const lowDeath = a.GetInstanceID() < b.GetInstanceID() ? &a : &b;
        ParticleSystem* const highDeath = lowDeath == &a ? &b : &a;
        // Eight entries leave four: the hidden child, the null reference, the unknown ID and the
        // second birth of A fall out.
        EXPECT_EQ((std::vector<ParticleSystem*>{ &a, &b, lowDeath, highDeath }), c.systems);
        EXPECT_EQ(2, c.properties[0]) << "of two entries for one child and event the first holds";
        EXPECT_EQ(1u, c.births);
        EXPECT_EQ(1u, c.collisions);
        EXPECT_EQ(2u, c.deaths) << "A as birth and as death collects twice";

        // Only a lone entry without a child counts as 0. Two such entries count as 2, because the
        // count is a buffer size and not the number of live children.
        struct CountCase { std::vector<SubEmitterData> entries; size_t count; } counts[] = {
            { {}, 0 },
            { { Entry(nullptr, kSubEmitterBirth) }, 0 },
            { { Entry(&a, kSubEmitterBirth) }, 1 },
            { { Entry(nullptr, kSubEmitterBirth), Entry(nullptr, kSubEmitterDeath) }, 2 },
        };
        for (const CountCase& k : counts)
        {
            SubModule m;
            for (const SubEmitterData& e : k.entries)
                m.AppendSubEmitter(e);
            EXPECT_EQ(k.count, m.GetSubEmitterCount()) << k.entries.size();
        }
    }

    TEST_F(SubModuleTest, AnEntryNamingTheSystemItselfIsLeftOutWithAWarning)
    {
        ParticleSystem& self = AddSystem("Fountain");
        ParticleSystem& child = AddSystem("Drops");
        SubModule module;
        module.SetEnabled(true);
        module.AppendSubEmitter(Entry(&self, kSubEmitterBirth));
        module.AppendSubEmitter(Entry(&child, kSubEmitterDeath));
        // The capture has to stand before the collecting call, which is where the warning is
        // logged.
        LogCapture capture;
        const Collected c = Collect(module, &self);
        EXPECT_EQ((std::vector<ParticleSystem*>{ &child }), c.systems);
        // The entry is left out before the counting, so it doesn't show up as a birth either.
        EXPECT_EQ(0u, c.births);
        EXPECT_TRUE(capture.ExpectMessage("Sub-emitter of particle system 'Fountain' is the system itself and is ignored", kLogTypeWarning));
    }

    // The form before version 2: six references, two for each event.
    struct StoredSixFieldSubModule
    {
        bool enabled = true;
        PPtr<ParticleSystem> fields[6];

        // The type name is the module's own, so the stored data reads as an earlier SubModule.
        static const char* GetTypeString() { return "SubModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // Version 1 is what makes SubModule::Transfer take its upgrade path on reading.
            transfer.SetVersion(1);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            // The upgrade finds the references by these names, so they must match its own list,
            // spelling and order included.
            static const char* const kNames[6] = { "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1",
                "subEmitterDeath", "subEmitterDeath1" };
            for (int k = 0; k < 6; ++k)
                transfer.Transfer(fields[k], kNames[k]);
        }
    };

    TEST(SubModuleStoredForm, SixFieldDataBecomesTheListAndTheListRoundTrips)
    {
        StoredSixFieldSubModule old;
        // Slots 0 and 5 are the first birth and the second death field: 0 / 2 is 0 and 5 / 2 is 2.
        // The four empty slots between them must leave no entries, hence a list of 2.
        old.fields[0] = PPtr<ParticleSystem>(40);
        old.fields[5] = PPtr<ParticleSystem>(60);
        SubModule read;
        SafeReadObject(StoredTreeOf(old, "SubModule"), WriteValue(old), read, "SubModule");
        ASSERT_EQ(2u, read.subEmitters.size());
        EXPECT_EQ(40, read.subEmitters[0].emitter.GetInstanceID());
        EXPECT_EQ(kSubEmitterBirth, read.subEmitters[0].type);
        EXPECT_EQ(60, read.subEmitters[1].emitter.GetInstanceID());
        EXPECT_EQ(kSubEmitterDeath, read.subEmitters[1].type);
        EXPECT_EQ(0, read.subEmitters[1].properties);

        StoredSixFieldSubModule empty;
        // Reads into the module that still holds the two entries from above, so a size of 1 also
        // shows that the old list was cleared.
        SafeReadObject(StoredTreeOf(empty, "SubModule"), WriteValue(empty), read, "SubModule");
        ASSERT_EQ(1u, read.subEmitters.size()) << "all null: one entry without a child";
        EXPECT_EQ(0, read.subEmitters[0].emitter.GetInstanceID());

        SubModule written;
        // The IDs need no systems behind them, since the checks read the stored ID and never
        // resolve it. Properties 5 is color plus rotation (1 + 4), and 2 is size alone.
        written.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(12), kSubEmitterCollision, 5 });
        written.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(14), kSubEmitterDeath, 2 });
        SubModule back;
        SafeReadObject(StoredTreeOf(written, "SubModule"), WriteValue(written), back, "SubModule");
        ASSERT_EQ(2u, back.subEmitters.size());
        // The second entry is checked field by field, which also shows that the list keeps its
        // order.
        EXPECT_EQ(14, back.subEmitters[1].emitter.GetInstanceID());
        EXPECT_EQ(kSubEmitterDeath, back.subEmitters[1].type);
        EXPECT_EQ(2, back.subEmitters[1].properties);
    }
}
