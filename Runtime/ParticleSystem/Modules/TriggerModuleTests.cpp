// The trigger module's contract against 3D and 2D physics doubles whose
// volumes are boxes: the default kills inside, nothing is tested without an
// action, entries and exits are listed once, removed volumes make the
// tracked particles leave once, the 3D test sweeps the particle's sphere,
// the 2D test reads x and y only, and the radius and its load repair.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // An axis-aligned box given by its lowest and highest corner; the 2D double reads x and y of
    // it only.
    struct Box
    {
        Vector3f lo, hi;
    };

    // The segment a → b against the box grown by r on every side (slabs).
    bool SegmentTouchesBox(const Vector3f& a, const Vector3f& b, float r, const Box& box, int axes)
    {
        // t0 to t1 is the part of the path, as fractions of a → b, that lies within the slabs
        // checked so far; it starts as the whole path and each axis can only shorten it.
        float t0 = 0.0f, t1 = 1.0f;
        for (int k = 0; k < axes; ++k)
        {
            const float lo = box.lo[k] - r, hi = box.hi[k] + r, d = b[k] - a[k];
            // Without movement along this axis the division below would be by about zero, so the
            // position alone decides. A still particle at x 1.2 with r 1 passes the unit box's
            // slab, which reaches 1.5.
            if (std::fabs(d) < 1e-12f)
            {
                if (a[k] < lo || a[k] > hi)
                    return false;
                continue;
            }
            // Fractions at which the path crosses the two faces. From x 0 to 10 with r 1, a wall
            // from 4.95 to 5.05 grows to 3.95..6.05, which gives 0.395 and 0.605.
            float u = (lo - a[k]) / d, v = (hi - a[k]) / d;
            // Movement toward lower coordinates meets the high face first.
            if (u > v)
                std::swap(u, v);
            t0 = std::max(t0, u), t1 = std::min(t1, v);
            // The slabs are not all occupied at the same moment, so the path misses; equal values
            // still count as a touch.
            if (t0 > t1)
                return false;
        }
        return true;
    }

    // Stands in for the 3D physics: the any-hit sphere cast is worked out from the boxes map,
    // keyed by collider address, while the other queries find nothing. It also records the number
    // of batches and each lane's radius for the tests to check.
    class BoxRaycast final : public IRaycast
    {
    public:
        void BatchSphereCast(const RayPacket*, int32_t, dynamic_array<BatchCastResult>&, int32_t, bool, int32_t, int32_t, bool) override {}
        void BatchSphereCastAny(RayPacketWithResults* packets, size_t packetCount, Collider* const* colliders, size_t colliderCount) override
        {
            ++calls;
            // All four lanes of a packet are tested, the padding lanes too, so radii grows by four
            // per packet. Results are only ever raised to 1; a miss leaves what the caller put
            // there.
            for (size_t g = 0; g < packetCount; ++g)
                for (int lane = 0; lane < 4; ++lane)
                {
                    const RayPacket& r = packets[g].rays;
                    radii.push_back(r.radius[lane]);
                    // The lane's ray start and end are the particle's path. The lookup below uses
                    // at(), which throws for a collider that AddVolume did not register.
                    const Vector3f a(r.originX[lane], r.originY[lane], r.originZ[lane]), b(r.endX[lane], r.endY[lane], r.endZ[lane]);
                    for (size_t c = 0; c < colliderCount; ++c)
                        if (SegmentTouchesBox(a, b, r.radius[lane], boxes.at(colliders[c]), 3))
                            packets[g].result[lane] = 1;
                }
        }
        bool Raycast(const Vector3f&, const Vector3f&, int32_t, int32_t, RaycastHit&, float) override { return false; }
        void RaycastAll(const Vector3f&, const Vector3f&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
        GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

        std::map<const void*, Box> boxes;
        int calls = 0;
        std::vector<float> radii;
    };

    // Stands in for the 2D physics: it finds the 2D colliders behind component references and
    // tests particle paths against rectangles keyed by collider address. The remaining calls do
    // nothing or return empty results.
    class RectPhysics2D final : public IPhysics2D
    {
    public:
        void FixedUpdate() override {}
        void Update() override {}
        ScriptingObjectPtr ConvertCollisionToScript(void*) override { return nullptr; }
        bool GetRayIntersection(const Ray&, int32_t, RaycastHit2D&, float) override { return false; }
        GameObject* GetHitGameObject(const RaycastHit2D&) override { return nullptr; }
        void ParticleCollisionQuery(const ParticleQueryGroup*, int32_t, int32_t, int32_t, dynamic_array<ParticleCollisionRecord>&) override {}
        int32_t GetCollidersFromComponents(const int32_t* ids, int32_t count, Tarvo::Component** colliders) const override
        {
            // Found colliders are packed to the front, so the result can be smaller than count. An
            // ID that resolves to nothing, an object that is no component and a game object
            // without a 2D collider are skipped, which is how a 3D volume yields none here.
            int32_t n = 0;
            for (int32_t i = 0; i < count; ++i)
                if (Object* object = InstanceIDToObject(ids[i]); object != nullptr && object->IsDerivedFrom(&TypeRecords::Component))
                    if (Tarvo::Component* c = static_cast<Tarvo::Component*>(object)->GetGameObject()->FindComponentOfType(&TypeRecords::Collider2D))
                        colliders[n++] = c;
            return n;
        }
        void ParticleTriggerQuery(ParticleTriggerQueryGroup* groups, int32_t particleCount, Collider2D* const* colliders, int32_t colliderCount) override
        {
            // particleCount counts particles, not groups: particle 6 is lane 2 of group 1. Lanes
            // past the last particle stay untouched, unlike in the 3D double.
            for (int32_t i = 0; i < particleCount; ++i)
            {
                ParticleTriggerQueryGroup& q = groups[i / 4];
                const int lane = i % 4;
                // Only x and y enter the test, with z set to 0 and a radius of 0, so neither depth
                // nor particle size can change the outcome.
                const Vector3f a(q.previousX[lane], q.previousY[lane], 0.0f), b(q.currentX[lane], q.currentY[lane], 0.0f);
                for (int32_t c = 0; c < colliderCount; ++c)
                    if (SegmentTouchesBox(a, b, 0.0f, rects.at(colliders[c]), 2))
                        q.inside[lane] = 1;
            }
        }
        Vector2f GetRigidbodyVelocity(const Rigidbody2D&) const override { return Vector2f(); }
        bool IsRigidbodyKinematic(const Rigidbody2D&) const override { return false; }

        std::map<const void*, Box> rects;
    };

    // Installs both physics doubles for one test, with an enabled module, a particle storage and
    // equal steps of 0.1 in the four lanes. Tests add volumes, place particles, call Update and
    // read the lists or the kills.
    struct TriggerFixture : testing::Test
    {
        TriggerFixture() : particles(ParticleStorage::Create())
        {
            // The current interfaces are kept before they are replaced, since they are global and
            // the destructor has to put them back for later tests.
            saved3D = GetIRaycast();
            saved2D = GetIPhysics2D();
            SetIRaycast(&raycast);
            SetIPhysics2D(&physics2D);
            trigger.SetEnabled(true);
            steps[0] = steps[1] = steps[2] = steps[3] = 0.1f;
        }
        ~TriggerFixture() override
        {
            SetIRaycast(saved3D);
            SetIPhysics2D(saved2D);
            ParticleStorage::Release(particles);
            // Volumes are remembered by instance ID, not pointer, so one that no longer exists
            // resolves to null and is passed over.
            for (int32_t id : gameObjects)
                if (Object* object = InstanceIDToObject(id))
                    DestroyObjectImmediate(object);
        }

        // A volume: a game object whose collider (3D, or 2D) is the box;
        // the reference names another component of it, its Transform.
        void AddVolume(int slot, const Box& box, bool twoD = false)
        {
            // The ID is stored before the collider is added, so the game object is destroyed with
            // the fixture even when the assertion below ends this method early.
            GameObject* gameObject = CreateGameObject("Volume", { "Transform" });
            gameObjects.push_back(gameObject->GetInstanceID());
            Tarvo::Component* collider = AddComponent(*gameObject, twoD ? &TypeRecords::BoxCollider2D : &TypeRecords::BoxCollider, nullptr, nullptr);
            ASSERT_NE(nullptr, collider);
            (twoD ? physics2D.rects : raycast.boxes)[collider] = box;
            // The module has to go from the Transform to its game object and on to the collider; a
            // reference to the collider itself would not exercise that path.
            trigger.collisionShapes[slot] = PPtr<Tarvo::Component>(gameObject->FindComponentOfType(&TypeRecords::Transform));
        }

        // Particles at the x positions, moving by dx a step, size 2.
        void Place(const std::vector<float>& xs, float dx = 0.0f)
        {
            // Positions are those at the end of the step, and the velocity is chosen so that
            // velocity times step equals dx. With dx 10 and step 0.1 it is 100, so a particle
            // placed at 10 came from 0. Size 2 gives radius 1 at scale 1.
            ParticleStorage& p = *particles;
            p.Resize(xs.size());
            for (size_t i = 0; i < xs.size(); ++i)
            {
                p.positionX[i] = xs[i], p.positionY[i] = 0.0f, p.positionZ[i] = 0.0f;
                p.velocityX[i] = dx / steps[0];
                p.sizeX[i] = 2.0f;
                p.agePercent[i] = 10.0f;
            }
        }

        void MoveBy(float dx)
        {
            // Position and velocity change together, so the path of the next Update begins exactly
            // where the particle stood before the move. Changing the position alone would leave
            // the sweep with the old length.
            ParticleStorage& p = *particles;
            for (size_t i = 0; i < p.Count(); ++i)
                p.positionX[i] += dx, p.velocityX[i] = dx / steps[0];
        }

        std::vector<uint32_t> List(ParticleTriggerList list) const
        {
            const ParticleWordStream& l = particles->triggerLists[list];
            return std::vector<uint32_t>(l.begin(), l.end());
        }

        // A kill shows as an age of exactly 100 percent; the particle stays in the storage. Place
        // sets every age to 10, so a 100 found here was written by the module.
        std::vector<uint32_t> Killed() const
        {
            std::vector<uint32_t> killed;
            for (size_t i = 0; i < particles->Count(); ++i)
                if (particles->agePercent[i] == 100.0f)
                    killed.push_back(uint32_t(i));
            return killed;
        }

        void Update() { trigger.Update(settings, state, *particles, 0, steps); }

        // The two factories make the collider types creatable for AddVolume. They are declared
        // before the other members, so they are destroyed last, after the destructor's body has
        // destroyed the game objects made with them.
        ScopedTestFactory box3D{ TypeRecords::BoxCollider, &ObjectFactoryOf<FieldlessObject<TypeRecords::BoxCollider, Tarvo::Component>> };
        ScopedTestFactory box2D{ TypeRecords::BoxCollider2D, &ObjectFactoryOf<FieldlessObject<TypeRecords::BoxCollider2D, Tarvo::Component>> };
        IRaycast* saved3D;
        IPhysics2D* saved2D;
        BoxRaycast raycast;
        RectPhysics2D physics2D;
        TriggerModule trigger;
        ParticleSystemMainSettings settings;
        PlaybackState state;
        ParticleStorage* particles;
        float steps[4];
        std::vector<int32_t> gameObjects;
    };

    // One unit wide around the origin: a sphere of radius 1 moving along the x axis touches it
    // from -1.5 to 1.5.
    const Box kUnitBox{ Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f) };

    TEST_F(TriggerFixture, ANewModuleKillsInsideAndWithoutActionsTestsNothing)
    {
        settings.moveWithTransform = kParticleSimulationWorld;
        // Slot 3, with empty slots before it: references need not be packed at the front.
        AddVolume(3, kUnitBox);
        // Five particles fill more than one packet of four, yet the module is expected to make one
        // batched call for them.
        Place({ 0.0f, 5.0f, -0.2f, 9.0f, 1.2f });
        Update();
        EXPECT_EQ((std::vector<uint32_t>{ 0, 2, 4 }), Killed()) << "1.2 touches with radius 1";
        EXPECT_EQ(1, raycast.calls);
        EXPECT_FALSE(particles->hasTriggerFlags) << "kill inside needs no tracking";

        // The other three actions already ignore by default, so now no action is left that needs a
        // test.
        trigger.inside = kTriggerIgnore;
        Place({ 0.0f, 5.0f });
        // A leftover entry, so that an empty list afterwards proves Update clears it even when it
        // skips the physics.
        particles->triggerLists[kParticleTriggerInside].push_back(7);
        Update();
        EXPECT_EQ(1, raycast.calls) << "all actions 0 test nothing";
        EXPECT_TRUE(Killed().empty());
        EXPECT_TRUE(List(kParticleTriggerInside).empty()) << "the inside list is still emptied";
        // A capacity of 0 shows that the flag stream was not even allocated, since neither update
        // had to remember who was inside.
        EXPECT_EQ(0u, particles->triggerFlags.capacity());
    }

    TEST_F(TriggerFixture, EntriesAndExitsAreListedOnceAndTheListsFollowTheActions)
    {
        settings.moveWithTransform = kParticleSimulationWorld;
        AddVolume(0, kUnitBox);
        // With all four actions on callback, each particle must appear in exactly one of the
        // inside and outside lists at every step, and in the enter or exit list only when its
        // state changes.
        trigger.inside = trigger.outside = kTriggerCallback;
        trigger.enter = trigger.exit = kTriggerCallback;
        // Particle 0 passes the box (touched within 1.5 of its centre at
        // radius 1), particle 1 stays away.
        Place({ -4.0f, 10.0f });
        // dx is the move made before the update, the lists what it must leave. Particle 0 ends at
        // -4, -2, 0, 0, 3, 6 and 7. The last two paths start at 3 and 6, beyond 1.5, so both are
        // outside.
        const struct Step { float dx; std::vector<uint32_t> inside, outside, enter, exit; } path[] = {
            { 0.0f, {}, { 0, 1 }, {}, {} },
            { 2.0f, {}, { 0, 1 }, {}, {} },   // -4 to -2
            { 2.0f, { 0 }, { 1 }, { 0 }, {} }, // to 0: it enters
            { 0.0f, { 0 }, { 1 }, {}, {} },   // staying: not listed again
            { 3.0f, { 0 }, { 1 }, {}, {} },   // to 3: the sweep from 0 is inside
            { 3.0f, {}, { 0, 1 }, {}, { 0 } }, // to 6: it leaves
            { 1.0f, {}, { 0, 1 }, {}, {} },
        };
        int k = 0;
        for (const Step& s : path)
        {
            MoveBy(s.dx);
            // Update appends to the enter and exit lists without emptying them; left alone, the
            // entry of step 2 would still be found at step 3. The inside and outside lists need no
            // such help.
            particles->triggerLists[kParticleTriggerEnter].clear();  // the system empties these
            particles->triggerLists[kParticleTriggerExit].clear();
            Update();
            EXPECT_EQ(s.inside, List(kParticleTriggerInside)) << "step " << k;
            EXPECT_EQ(s.outside, List(kParticleTriggerOutside)) << "step " << k;
            EXPECT_EQ(s.enter, List(kParticleTriggerEnter)) << "step " << k;
            EXPECT_EQ(s.exit, List(kParticleTriggerExit)) << "step " << k;
            ++k;
        }
        EXPECT_TRUE(Killed().empty());
    }

    // An exit can come from the volumes vanishing as well as from the particle moving. None of the
    // particles moves here, so the kills can only stem from the removed references.
    TEST_F(TriggerFixture, RemovingEveryVolumeKillsTheParticlesThatWereInsideOnce)
    {
        settings.moveWithTransform = kParticleSimulationWorld;
        AddVolume(5, kUnitBox);
        trigger.inside = kTriggerIgnore;
        // A kill on exit is enough to turn tracking on; the first update then stores which
        // particles were inside without killing any.
        trigger.exit = kTriggerKill;
        Place({ 0.0f, 6.0f, 0.3f });
        Update();
        EXPECT_TRUE(Killed().empty());
        ASSERT_TRUE(particles->hasTriggerFlags);
        // All the slots are emptied, not just slot 5, so the next update finds no volume at all.
        for (PPtr<Tarvo::Component>& reference : trigger.collisionShapes)
            reference = PPtr<Tarvo::Component>();
        const int calls = raycast.calls;
        Update();
        EXPECT_EQ((std::vector<uint32_t>{ 0, 2 }), Killed());
        EXPECT_EQ(calls, raycast.calls) << "no volume, no test";
        // The ages are put back to 10, so a second kill of the same particles would show.
        for (size_t i = 0; i < particles->Count(); ++i)
            particles->agePercent[i] = 10.0f;
        Update();
        EXPECT_TRUE(Killed().empty()) << "their bits were cleared";
    }

    TEST_F(TriggerFixture, TheSweepTheSpaceAndThe2DTestDecideInside)
    {
        // A thin wall at x 5; a particle from 0 to 10 in one step passes it.
        AddVolume(0, Box{ Vector3f(4.95f, -1.0f, -1.0f), Vector3f(5.05f, 1.0f, 1.0f) });
        settings.moveWithTransform = kParticleSimulationWorld;
        trigger.inside = kTriggerCallback;
        // Particle 0 goes from 0 to 10 and particle 1 from 20 to 30. Neither end of the first path
        // is near the wall, so a test of the final position alone would miss it.
        Place({ 10.0f, 30.0f }, 10.0f);
        Update();
        EXPECT_EQ((std::vector<uint32_t>{ 0 }), List(kParticleTriggerInside));

        // A local system is tested in world space: the emitter 25 to the
        // left brings particle 1 onto the wall.
        settings.moveWithTransform = 0;
        // Shifted by -25, particle 1 goes from -5 to 5 and meets the grown wall at 3.95, while
        // particle 0 goes from -25 to -15 and stays clear.
        state.localToWorld.SetTranslate(Vector3f(-25.0f, 0.0f, 0.0f));
        Update();
        EXPECT_EQ((std::vector<uint32_t>{ 1 }), List(kParticleTriggerInside));

        // The radius: half the size times the scale, the largest axis with
        // 3D sizes; a stored scale of 0 loads as 0.01.
        raycast.radii.clear();
        // With 3D sizes the z size of 6 counts: 6 / 2 × 0.5 = 1.5 for particle 1, against 2 / 2 ×
        // 0.5 = 0.5 for particle 0.
        particles->Set3DSize(true);
        particles->sizeZ[1] = 6.0f;
        trigger.radiusScale = 0.5f;
        Update();
        // Two particles still make one full packet, hence four radii.
        ASSERT_EQ(4u, raycast.radii.size());
        EXPECT_EQ(0.5f, raycast.radii[0]);
        EXPECT_EQ(1.5f, raycast.radii[1]);
        EXPECT_EQ(0.5f, raycast.radii[2]) << "lanes past the end repeat the first";
        // The scale of 0 goes through the stored form first, so the repair is checked on a value
        // that was really loaded.
        TriggerModule written;
        written.radiusScale = 0.0f;
        TriggerModule read;
        SafeReadObject(StoredTreeOf(written, "TriggerModule"), WriteValue(written), read, "TriggerModule");
        read.CheckConsistency();
        EXPECT_EQ(0.01f, read.radiusScale);
    }

    TEST_F(TriggerFixture, TwoDimensionalVolumesIgnoreTheRadiusAndZ)
    {
        settings.moveWithTransform = kParticleSimulationWorld;
        AddVolume(2, kUnitBox, true);
        trigger.inside = kTriggerCallback;
        // This would make a sphere of radius 100, enough to touch the box from each of these
        // positions if the radius counted.
        trigger.radiusScale = 100.0f;
        Place({ 0.2f, 1.2f, 0.0f });
        // Particle 2 lies at the rectangle's centre in x and y but far from it in z.
        particles->positionZ[2] = 50.0f;
        Update();
        EXPECT_EQ((std::vector<uint32_t>{ 0, 2 }), List(kParticleTriggerInside)) << "1.2 is outside whatever its radius; z 50 is in";
        EXPECT_EQ(0, raycast.calls) << "no 3D volume";
    }

    TEST(TriggerModuleStoredForm, TheReferencesComeFirstAndTheDefaultsHold)
    {
        TriggerModule module;
        EXPECT_EQ(kTriggerKill, module.inside);
        EXPECT_EQ(1.0f, module.radiusScale);
        // The children of the type tree are the fields in the order they are stored, so this pins
        // both names and order; data already saved depends on them.
        const TypeTree tree = StoredTreeOf(module, "TriggerModule");
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        EXPECT_EQ((std::vector<std::string>{ "enabled", "collisionShape0", "collisionShape1", "collisionShape2", "collisionShape3", "collisionShape4",
                      "collisionShape5", "inside", "outside", "enter", "exit", "radiusScale" }),
            names);
        // No object with ID 42 is needed, since the reference only hands back the number it was
        // given.
        module.collisionShapes[1] = PPtr<Tarvo::Component>(42);
        module.Reset();
        EXPECT_EQ(42, module.collisionShapes[1].GetInstanceID()) << "Reset leaves the references";
    }
}
