// The collision module against a floor plane and against a raycast double
// whose world is the floor y = 0: the response (bounce, dampen, lost life,
// kill speeds), which particles collide with a plane, the factors read at
// time 0, the events, the stored form with its upgrades, and the world
// queries' windows, look-ahead and cache.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleCollisionCache.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemTestObjects.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Every cast that reaches down to y = radius hits the floor y = 0
    // there; the casts are kept.
    class FloorRaycast final : public IRaycast
    {
    public:
        // Stands in for the 3D query that Query3D makes. Each lane is recorded whether or not it
        // hits, so a test can check both what was asked and how the particle responded.
        void BatchSphereCast(const RayPacket* packets, int32_t laneCount, dynamic_array<BatchCastResult>& out, int32_t, bool, int32_t capacity, int32_t,
            bool) override
        {
            // Returns before recording anything, so a shape limit of 0 leaves no cast and no hit.
            if (capacity <= 0)
                return;
            // Lanes come four to a packet, rounded up: 2 lanes take one packet, 20 take five.
            for (int32_t g = 0; g < (laneCount + 3) / 4; ++g)
                for (int lane = 0; lane < 4; ++lane)
                {
                    const RayPacket& r = packets[g];
                    // Spare lanes of the last packet carry the lane count as their index. Without
                    // this skip the last particle would be recorded and hit more than once.
                    if (r.laneIndex[lane] >= laneCount)
                        continue;
                    const Vector3f a(r.originX[lane], r.originY[lane], r.originZ[lane]), b(r.endX[lane], r.endY[lane], r.endZ[lane]);
                    casts.push_back({ r.laneIndex[lane], a, b });
                    const float radius = r.radius[lane];
                    // A hit needs a start at or above the contact height and an end at or below
                    // it. A sphere that already starts lower gets none.
                    if (b.y > radius || a.y < radius)
                        continue;
                    // The fraction of the way at which the sphere touches. From y = 0.8 to 0.3
                    // with radius 0.5 it is 0.3 / 0.5 = 0.6, which puts the point at y = 0.5, the
                    // centre on contact and not the spot on the floor. Past the check above, equal
                    // heights mean both ends lie at the radius, and 0 avoids dividing 0 by 0.
                    const float f = a.y == b.y ? 0.0f : (a.y - radius) / (a.y - b.y);
                    const Vector3f point = a + (b - a) * f;
                    out.push_back(BatchCastResult{ r.laneIndex[lane], a, Normalize(b - a), Vector3f(0, 1, 0), point, colliderID, colliderID });
                }
        }
        // The particle queries use just the batch cast above, so the rest of the interface reports
        // no hit.
        void BatchSphereCastAny(RayPacketWithResults*, size_t, Collider* const*, size_t) override {}
        bool Raycast(const Vector3f&, const Vector3f&, int32_t, int32_t, RaycastHit&, float) override { return false; }
        void RaycastAll(const Vector3f&, const Vector3f&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
        GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

        struct Cast { int32_t lane; Vector3f start, end; };
        std::vector<Cast> casts;
        // Sent as both collider and body ID. It is nonzero by default because a hit with collider
        // ID 0 leaves no event.
        int32_t colliderID = 77;
    };

    // Runs the module by itself on particles placed by hand. A test picks planes or world with
    // UseFloor or UseFloorWorld, adds particles, and calls Step, after which velocities, ages and
    // events can be read straight from the storage.
    class CollisionTest : public testing::Test
    {
    protected:
        CollisionTest() : particles(ParticleStorage::Create())
        {
            // In world space the queries convert nothing, so recorded casts compare directly with
            // particle positions.
            settings.moveWithTransform = kParticleSimulationWorld;
            collision.SetEnabled(true);
        }
        ~CollisionTest() override
        {
            CollisionModule::ReleaseUpdateData(context);
            ParticleStorage::Release(particles);
            // Also undoes a test that set the service to null. Where no test replaced it, this
            // puts back what the fixture found when it was built.
            SetIRaycast(previous);
        }

        // Appends one particle and returns its index, which holds until the next Resize(0). Size 1
        // gives the radius of 0.5 that the heights in these tests count on: a centre at 0.2
        // touches the floor, one at 0.6 does not. The age is in percent of the lifetime.
        size_t Add(const Vector3f& position, const Vector3f& velocity, float age = 0.0f)
        {
            const size_t i = particles->Count();
            ParticleStorage& p = *particles;
            p.Resize(i + 1);
            p.positionX[i] = position.x, p.positionY[i] = position.y, p.positionZ[i] = position.z;
            p.velocityX[i] = velocity.x, p.velocityY[i] = velocity.y, p.velocityZ[i] = velocity.z;
            p.sizeX[i] = 1.0f;
            p.agePercent[i] = age;
            p.inverseStartLifetime[i] = 1.0f;
            return i;
        }

        // The floor y = 0 in slot, the other planes empty.
        void UseFloor(int slot = 0)
        {
            collision.planes[slot] = objects.AddGameObject("tarvo_test_floor").FindTransform();
            // Must follow the plane assignment, since preparing is what puts the planes into the
            // context that Step hands to the update.
            collision.PrepareUpdate(context);
        }

        // Puts the floor double in place of the raycast service and prepares for world collisions.
        // Quality 0 works without a cache and quality 1 with one. Call it at most once per test: a
        // second call would save the double itself as the service to restore, and it would stay
        // installed after the fixture is gone.
        void UseFloorWorld(int32_t quality, uint64_t budget)
        {
            previous = GetIRaycast();
            SetIRaycast(&world);
            collision.type = kParticleCollisionWorld;
            collision.quality = quality;
            collision.voxelSize = 0.25f;
            collision.PrepareUpdate(context);
            state.raycastBudget = budget;
        }

        // Runs the collision response alone and does not move particles along their velocity. The
        // stored position counts as the end of the step, and its start is worked back as position
        // minus velocity times h. The four equal entries are the step lengths of the four lanes,
        // picked by particle index modulo 4.
        void Step(float h = 0.1f)
        {
            const float steps[4] = { h, h, h, h };
            collision.Update(context, settings, state, *particles, 0, steps);
        }

        Vector3f Velocity(size_t i) const { return Vector3f(particles->velocityX[i], particles->velocityY[i], particles->velocityZ[i]); }
        Vector3f Position(size_t i) const { return Vector3f(particles->positionX[i], particles->positionY[i], particles->positionZ[i]); }

        ParticleTestObjects objects;
        ParticleStorage* particles;
        CollisionModule collision;
        ParticleSystemUpdateContext context;
        ParticleSystemMainSettings settings;
        PlaybackState state;
        FloorRaycast world;
        IRaycast* previous = GetIRaycast();
    };

    TEST_F(CollisionTest, BounceAndDampenShapeTheReflection)
    {
        // In the last row the incoming y of -2 becomes 1 through bounce 0.5, giving (1, 1, 0), and
        // dampen 0.5 then halves the whole vector to (0.5, 0.5, 0).
        struct Case { float bounce, dampen; Vector3f velocity; } cases[] = {
            { 1.0f, 0.0f, Vector3f(1, 2, 0) },   // mirrored, speed kept
            { 0.0f, 0.0f, Vector3f(1, 0, 0) },   // slides along the floor
            { 1.0f, 1.0f, Vector3f(0, 0, 0) },   // stops
            { 0.5f, 0.5f, Vector3f(0.5f, 0.5f, 0) },
        };
        UseFloor();
        for (const Case& c : cases)
        {
            // Emptied so that the next Add gets index 0 again with fresh values.
            particles->Resize(0);
            collision.m_Bounce.Reset(MinMaxCurve::ModeConstant, c.bounce);
            collision.m_Dampen.Reset(MinMaxCurve::ModeConstant, c.dampen);
            Add(Vector3f(0, 0.2f, 0), Vector3f(1, -2, 0));
            Step();
            const Vector3f v = Velocity(0);
            EXPECT_NEAR(c.velocity.x, v.x, 1e-5f) << c.bounce << " " << c.dampen;
            EXPECT_NEAR(c.velocity.y, v.y, 1e-5f) << c.bounce << " " << c.dampen;
            EXPECT_GE(Position(0).y, 0.5f - 1e-5f) << "pushed back to the radius above the floor";
        }
    }

    TEST_F(CollisionTest, LostLifeAndKillSpeedsDecideWhoDies)
    {
        // A loss of 0.25 adds 25 points of age. 80 + 25 passes 100 and kills, while 75 + 25 lands
        // on 100 and is stored as it is. A killed particle stays in the storage with its age set
        // to 100.00001f, the next float above 100, so the exact comparison can tell the two apart.
        struct Case { const char* what; float loss, minKill, maxKill, age, after; } cases[] = {
            { "80 + 25 is past the end", 0.25f, 0.0f, 10000.0f, 80.0f, 100.00001f },
            { "75 + 25 is the end itself", 0.25f, 0.0f, 10000.0f, 75.0f, 100.0f },
            { "every moving particle is too fast for 0", 0.0f, 0.0f, 0.0f, 10.0f, 100.00001f },
            { "slower than the least speed", 0.0f, 3.0f, 10000.0f, 10.0f, 100.00001f },
            { "within the speeds", 0.0f, 2.0f, 3.0f, 10.0f, 10.0f },
        };
        UseFloor();
        for (const Case& c : cases)
        {
            particles->Resize(0);
            collision.m_EnergyLossOnCollision.Reset(MinMaxCurve::ModeConstant, c.loss);
            collision.minKillSpeed = c.minKill;
            collision.maxKillSpeed = c.maxKill;
            // Bounce and dampen keep their defaults of 1 and 0, so the speed is about 2.24 both
            // before and after the response. That is under the least speed of 3 and inside the
            // range 2 to 3.
            Add(Vector3f(0, 0.2f, 0), Vector3f(1, -2, 0), c.age);  // speed √5
            Step();
            EXPECT_EQ(c.after, particles->agePercent[0]) << c.what;
            EXPECT_GT(Velocity(0).y, 0.0f) << c.what << ": a killed particle is answered too";
        }
    }

    TEST_F(CollisionTest, PlanesCatchEveryParticleBehindThemButNoneMovingAlong)
    {
        UseFloor(3);  // the slots before it empty
        ASSERT_EQ(1u, context.collisionPlaneCount);
        // All three lie on different sides of the rule: far is deep behind the plane and moving
        // in, along is within the radius but moves parallel to it, and above has its centre 0.6
        // away with a radius of 0.5.
        const size_t far = Add(Vector3f(0, -50, 0), Vector3f(0, -1, 0));
        const size_t along = Add(Vector3f(0, 0.2f, 0), Vector3f(1, 0, 0));
        const size_t above = Add(Vector3f(0, 0.6f, 0), Vector3f(0, -1, 0));
        Step();
        EXPECT_EQ(1.0f, Velocity(far).y) << "however far behind";
        EXPECT_EQ(Vector3f(1, 0, 0), Velocity(along));
        EXPECT_EQ(-1.0f, Velocity(above).y) << "beyond the radius";

        // The first preparation is released before the module is prepared again with its planes
        // gone.
        CollisionModule::ReleaseUpdateData(context);
        collision.planes[3] = PPtr<Transform>();
        collision.PrepareUpdate(context);
        EXPECT_EQ(0u, context.collisionPlaneCount) << "six missing planes";
        // The first step turned this velocity to 1. It has to point down again, or the particle
        // would be left alone even with a plane present.
        particles->velocityY[far] = -1.0f;
        Step();
        EXPECT_EQ(-1.0f, Velocity(far).y);
    }

    TEST_F(CollisionTest, TheFactorsAreReadAtTimeZeroAndEventsNeedMessagesAndACollider)
    {
        UseFloor();
        // A bounce rising from 0 to 1 over the life acts as 0: sliding.
        collision.m_Bounce.Reset(MinMaxCurve::ModeCurve, 1.0f);
        // Age 90 tells the two readings apart: a bounce taken at the particle's own age would be
        // near the top of the curve and throw it back up.
        Add(Vector3f(0, 0.2f, 0), Vector3f(1, -2, 0), 90.0f);
        Step();
        EXPECT_NEAR(0.0f, Velocity(0).y, 1e-5f);
        EXPECT_TRUE(particles->collisionEvents.empty()) << "messages off";

        collision.collisionMessages = true;
        // The step before left the particle sliding, and motion along a plane makes no collision,
        // so it needs a downward velocity again.
        particles->velocityY[0] = -2.0f;
        Step();
        ASSERT_EQ(1u, particles->collisionEvents.size());
        const ParticleCollisionEvent& event = particles->collisionEvents[0];
        // A plane has no collider of its own here, so the event carries the instance ID of the
        // plane's transform.
        EXPECT_EQ(collision.planes[0].GetInstanceID(), event.colliderInstanceID);
        EXPECT_EQ(-2.0f, event.velocity.y) << "the velocity before the response";
        EXPECT_EQ(Vector3f(0, 1, 0), event.normal);

        collision.collisionMessages = false;
        Step();
        EXPECT_TRUE(particles->collisionEvents.empty()) << "turning messages off discards the events";

        collision.collisionMessages = true;
        UseFloorWorld(0, 0);
        world.colliderID = 0;
        particles->velocityY[0] = -2.0f;
        Step();
        EXPECT_TRUE(particles->collisionEvents.empty()) << "collider ID 0";
        // Shows that the cast did hit, so the empty event list comes from the ID 0 and not from a
        // miss.
        EXPECT_GT(Velocity(0).y, -1.0f) << "the world answered the particle";
    }

    // Writes the module as versions 1 and 2 stored it, under the same type name so that the
    // current module reads it. The values are fixed apart from version, type and mode, which the
    // test sets.
    struct OldCollisionModule
    {
        int32_t version = 2;
        int32_t type = kParticleCollisionWorld;
        int32_t mode = kParticleCollision3D;

        static const char* GetTypeString() { return "CollisionModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            bool enabled = true;
            float radiusScale = 0.7f, dampen = 0.25f, bounce = 0.5f;
            transfer.SetVersion(version);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            transfer.Transfer(type, "type");
            transfer.Transfer(mode, "collisionMode");
            // Version 1 kept dampen and bounce as plain floats under these names. Version 2 data
            // from this struct has neither, so reading it leaves the module's defaults.
            if (version <= 1)
            {
                transfer.Transfer(dampen, "dampen");
                transfer.Transfer(bounce, "bounce");
            }
            transfer.Transfer(radiusScale, "radiusScale");
        }
    };

    TEST(CollisionModuleStoredForm, TheOrderTheRepairsAndTheUpgrades)
    {
        CollisionModule written;
        // Values outside their ranges, to be repaired after reading: bounce 3 comes down to 2,
        // dampen -1 goes up to 0, the least kill speed 8 drops to the most, 5, radius scale 0
        // becomes 0.01 and -4 shapes become 0. Quality 2 is valid and must come through unchanged.
        written.m_Bounce.scalar = 3.0f;
        written.m_Dampen.scalar = -1.0f;
        written.maxKillSpeed = 5.0f;
        written.minKillSpeed = 8.0f;
        written.radiusScale = 0.0f;
        written.maxCollisionShapes = -4;
        written.quality = 2;
        const TypeTree tree = StoredTreeOf(written, "CollisionModule");
        EXPECT_EQ(3, TypeTreeIterator(&tree, 0).GetNode().m_Version);
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        // Compared as a whole list, so a field that is added, renamed or moved fails here.
        EXPECT_EQ((std::vector<std::string>{ "enabled", "type", "collisionMode", "plane0", "plane1", "plane2", "plane3", "plane4", "plane5", "m_Dampen",
                      "m_Bounce", "m_EnergyLossOnCollision", "minKillSpeed", "maxKillSpeed", "radiusScale", "collidesWith", "maxCollisionShapes", "quality",
                      "voxelSize", "collisionMessages", "collidesWithDynamic", "interiorCollisions" }),
            names);
        CollisionModule read;
        SafeReadObject(tree, WriteValue(written), read, "CollisionModule");
        read.CheckConsistency();
        EXPECT_EQ(2.0f, read.m_Bounce.scalar);
        EXPECT_EQ(0.0f, read.m_Dampen.scalar);
        EXPECT_EQ(5.0f, read.minKillSpeed) << "no higher than the most";
        EXPECT_EQ(0.01f, read.radiusScale);
        EXPECT_EQ(0, read.maxCollisionShapes);
        EXPECT_EQ(2, read.quality);

        // The first row alone has its radius scale replaced, by 0.01. The next two change the mode
        // or the type and keep the stored 0.7, which shows that version 2 data needs both world
        // and 3D for the replacement. The last row checks that version 1 factors arrive in the
        // scalars of the new curves.
        struct Case { int32_t version, type, mode; float radiusScale, dampen, bounce; } cases[] = {
            { 2, kParticleCollisionWorld, kParticleCollision3D, 0.01f, 0.0f, 1.0f },
            { 2, kParticleCollisionWorld, kParticleCollision2D, 0.7f, 0.0f, 1.0f },
            { 2, kParticleCollisionPlanes, kParticleCollision3D, 0.7f, 0.0f, 1.0f },
            { 1, kParticleCollisionPlanes, kParticleCollision3D, 0.7f, 0.25f, 0.5f },
        };
        for (const Case& c : cases)
        {
            OldCollisionModule old;
            old.version = c.version, old.type = c.type, old.mode = c.mode;
            CollisionModule upgraded;
            SafeReadObject(StoredTreeOf(old, "CollisionModule"), WriteValue(old), upgraded, "CollisionModule");
            EXPECT_EQ(c.radiusScale, upgraded.radiusScale) << c.version << " " << c.type << " " << c.mode;
            EXPECT_EQ(c.dampen, upgraded.m_Dampen.scalar) << c.version;
            EXPECT_EQ(c.bounce, upgraded.m_Bounce.scalar) << c.version;
        }
    }

    TEST_F(CollisionTest, QualityZeroQueriesEveryParticleToItsTrueEnd)
    {
        // The budget is 0 as well, yet both particles must be queried: without a cache the budget
        // does not limit the window.
        UseFloorWorld(0, 0);
        // With h = 0.1 the step began at 0.3 + 5 * 0.1 = 0.8, so the sphere of radius 0.5 crosses
        // its contact height on the way.
        const size_t falling = Add(Vector3f(0, 0.3f, 0), Vector3f(0, -5, 0));
        const size_t resting = Add(Vector3f(3, 2, 0), Vector3f());
        Step();
        // Two casts although the packet has four lanes. They lie in the order of the particles, so
        // the particle indices also pick the casts.
        ASSERT_EQ(2u, world.casts.size());
        EXPECT_EQ(Vector3f(0, 0.8f, 0), world.casts[falling].start) << "where the step began";
        EXPECT_EQ(Vector3f(0, 0.3f, 0), world.casts[falling].end);
        EXPECT_EQ(world.casts[resting].start, world.casts[resting].end) << "a zero-length query";
        EXPECT_GT(Velocity(falling).y, 0.0f);
        EXPECT_EQ(nullptr, collision.GetCache());

        collision.maxCollisionShapes = 0;
        particles->velocityY[falling] = -5.0f;
        Step();
        EXPECT_EQ(-5.0f, Velocity(falling).y) << "no shapes, no collider";
        SetIRaycast(nullptr);
        // Shapes are allowed again, so the missing service alone has to explain the unchanged
        // velocity.
        collision.maxCollisionShapes = 256;
        Step();
        EXPECT_EQ(-5.0f, Velocity(falling).y) << "no physics, no records";
    }

    TEST_F(CollisionTest, BudgetedWindowsWalkTheParticlesAndTheCacheAnswersTheRest)
    {
        UseFloorWorld(1, 8);
        ASSERT_NE(nullptr, collision.GetCache());
        // At height 3 even the look-ahead ends near y = 2, so nothing hits, the cache stays empty
        // and the velocities stay at -1 through all frames.
        for (int i = 0; i < 20; ++i)
            Add(Vector3f(float(i) * 10.0f, 3.0f, 0), Vector3f(0, -1, 0));
        // The particles of each frame's window, told apart by their x.
        std::vector<std::pair<int, int> > windows;
        for (int frame = 0; frame < 4; ++frame)
        {
            world.casts.clear();
            // A step uses up the budget, so each frame has to set it anew.
            state.raycastBudget = 8;
            // The travel of 0.01 squares to 1e-4, still above the 1e-5 below which the look-ahead
            // shrinks to a zero-length query.
            Step(0.01f);
            ASSERT_FALSE(world.casts.empty());
            windows.push_back({ int(world.casts.front().start.x / 10.0f + 0.5f), int(world.casts.back().start.x / 10.0f + 0.5f) });
            EXPECT_NEAR(-1.0f, world.casts[0].end.y - world.casts[0].start.y, 1e-5f) << "four voxels ahead, not the step's 0.01";
        }
        // The third window starts at 16 and is cut short at the 20 particles. It leaves the next
        // start at 16 + 8 = 24, past the end, so the fourth frame begins at 0 again.
        EXPECT_EQ((std::vector<std::pair<int, int> >{ { 0, 7 }, { 8, 15 }, { 16, 19 }, { 0, 7 } }), windows);
        // A budget covering every particle queries them all, each frame,
        // while a new particle joins each frame.
        for (int frame = 0; frame < 3; ++frame)
        {
            world.casts.clear();
            // A budget equal to the count makes the window ignore where the last one stopped.
            // Otherwise the second frame here would start at 20 and query just the particle that
            // had joined.
            state.raycastBudget = particles->Count();
            Step(0.01f);
            EXPECT_EQ(particles->Count(), world.casts.size()) << "frame " << frame;
            Add(Vector3f(float(particles->Count()) * 10.0f, 3.0f, 0), Vector3f(0, -1, 0));
        }

        // A particle that nothing queried collides with the surface cached
        // for its cell and direction, and only there.
        particles->Resize(0);
        // Stores a floor surface for a particle moving down from y = 0.6. With voxel size 0.25 the
        // cell spans 0 to 0.25 in x and, being four times as tall, 0 to 1 in y.
        collision.GetCache()->Insert(Vector3f(0.1f, 0.6f, 0.1f), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(0.1f, 0.5f, 0.1f), 5, 5, 0.25f);
        // An empty window, so all three particles are looked up in the cache and none is cast.
        state.raycastBudget = 0;
        // The lookup uses the start of the step: 0.45 + 0.1 = 0.55, in the cell of the entry. The
        // rising particle also starts at 0.55 and differs in direction alone; the third differs in
        // x.
        const size_t same = Add(Vector3f(0.1f, 0.45f, 0.1f), Vector3f(0, -1, 0));
        const size_t rising = Add(Vector3f(0.1f, 0.65f, 0.1f), Vector3f(0, 1, 0));
        const size_t elsewhere = Add(Vector3f(5.1f, 0.45f, 0.1f), Vector3f(0, -1, 0));
        Step();
        EXPECT_GT(Velocity(same).y, 0.0f);
        EXPECT_EQ(1.0f, Velocity(rising).y) << "the other direction has no entry";
        EXPECT_EQ(-1.0f, Velocity(elsewhere).y) << "another cell";
    }

    TEST(ParticleCollisionCache, KeysTellCellsAndDirectionsApart)
    {
        const float v = 0.5f;
        const uint64_t key = ParticleCollisionCache::Key(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, -1, 0), v);
        // Both points lie in the cell from 0 to 0.5 in x and z and 0 to 2 in y, and the slanted
        // direction counts as the same downward one.
        EXPECT_EQ(key, ParticleCollisionCache::Key(Vector3f(0.4f, 1.9f, 0.4f), Vector3f(0.2f, -3, 0), v)) << "cells four times as tall";
        EXPECT_NE(key, ParticleCollisionCache::Key(Vector3f(0.1f, 2.1f, 0.1f), Vector3f(0, -1, 0), v));
        EXPECT_NE(key, ParticleCollisionCache::Key(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, 1, 0), v));
        // -0.1 / 0.5 must round down to cell -1. Truncation would give 0 and merge the cells on
        // both sides of the origin.
        EXPECT_NE(key, ParticleCollisionCache::Key(Vector3f(-0.1f, 0.1f, 0.1f), Vector3f(0, -1, 0), v)) << "floor, not truncation";
        EXPECT_EQ(ParticleCollisionCache::Key(Vector3f(1e30f, 0, 0), Vector3f(1, 0, 0), v), ParticleCollisionCache::Key(Vector3f(3e30f, 0, 0), Vector3f(1, 0, 0), v))
            << "far cells share the outermost";
    }
}

namespace
{
    // A parent falling onto a floor plane, whose every collision emits one
    // burst of its collision sub-emitter.
    TEST(CollisionSubEmitters, EachCollisionEmitsOneBurstIntoTheChild)
    {
        ParticleTestObjects objects;
        Transform* floor = objects.AddGameObject("tarvo_test_floor").FindTransform();
        ParticleSystem& child = objects.AddSystem("tarvo_test_child");
        ParticleSystem& parent = objects.AddSystem("tarvo_test_parent");
        parent.GetGameObject()->FindTransform()->SetPosition(Vector3f(0, 0.3f, 0));
        for (ParticleSystem* system : { &child, &parent })
        {
            // A fixed seed keeps the run repeatable.
            system->GetSettings().autoRandomSeed = false;
            system->GetSettings().moveWithTransform = kParticleSimulationWorld;
            ParticleSystemModules& m = system->GetModules();
            // Ten seconds outlast the 60 frames of 0.02, 1.2 seconds in all, so no child particle
            // reaches the end of its lifetime before the final count.
            m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 10.0f);
            m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
            // With no emission over time, the child's particles can come from the collision bursts
            // alone.
            m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
            m.shape.SetEnabled(false);
            system->Stop(0);
        }
        EmissionModule& burst = child.GetModules().emission;
        burst.m_BurstCount = 1;
        // Equal bounds make each burst exactly 2 particles, which the final count relies on.
        burst.m_Bursts[0].minCount = burst.m_Bursts[0].maxCount = 2;
        ParticleSystemModules& m = parent.GetModules();
        m.initial.gravityModifier.Reset(MinMaxCurve::ModeConstant, 1.0f);
        m.collision.SetEnabled(true);
        m.collision.collisionMessages = true;
        m.collision.planes[0] = floor;
        m.sub.SetEnabled(true);
        m.sub.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(&child), kSubEmitterCollision, 0 });
        parent.Play(true);
        parent.Emit(3);
        size_t collisions = 0;
        ParticleSystemRegistry& registry = GetParticleSystemRegistry();
        for (int frame = 0; frame < 60; ++frame)
        {
            registry.BeginFrameUpdate(0.02f);
            registry.SyncAllUpdateJobs();
            // Read after the update jobs are synced and before the frame ends. Each update starts
            // its event list afresh, so the sizes add up to the number of collisions.
            collisions += parent.GetParticles().collisionEvents.size();
            registry.EndFrameUpdate();
        }
        // Without this the comparison below would also hold for 0 collisions and 0 particles.
        ASSERT_GT(collisions, 0u);
        EXPECT_EQ(2 * collisions, child.GetParticleCount());
        parent.Stop(0);
        child.Stop(0);
    }
}
