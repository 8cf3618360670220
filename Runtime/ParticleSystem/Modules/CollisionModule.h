#pragma once
// CollisionModule: particles collide with up to six planes given by
// transforms (type 0) or with the colliders of the 3D or 2D physics world
// (type 1). After each step's motion the module finds one record per
// colliding particle, then answers every record: the particle loses some of
// its life, dies outside the kill speeds, is put back on the surface and
// its motion reflected with bounce and dampen, and the collision is kept
// for scripts. World queries of quality 1 and 2 query a budgeted window of
// particles per frame and answer the rest from a cache of the surfaces
// found, by cell and direction of travel.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"

class ParticleCollisionCache;
class ParticleStorage;
class ParticleSystemMainSettings;
class Transform;
struct ParticleSystemUpdateContext;
struct PlaybackState;

enum { kCollisionPlaneCount = 6 };

enum ParticleCollisionType : int32_t
{
    kParticleCollisionPlanes = 0,
    kParticleCollisionWorld = 1
};

enum ParticleCollisionMode : int32_t
{
    kParticleCollision3D = 0,
    kParticleCollision2D = 1
};

// One plane of the frame: a point X lies on it when normal · X + distance
// is 0.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t transformInstanceID;
};

typedef dynamic_array<ParticleCollisionRecord> ParticleCollisionRecords;

// What one update's collision step reads of the module.
struct CollisionParameters
{
    MinMaxCurve* bounce;
    MinMaxCurve* energyLoss;
    MinMaxCurve* dampen;
    float minKillSpeedSquared;
    float maxKillSpeedSquared;
    // radiusScale × 0.5: a particle's collision radius per unit of size.
    float radiusFactor;
    // World type with quality 1 or 2 only.
    ParticleCollisionCache* cache;
    float voxelSize;
};

class CollisionModule : public ParticleSystemModule
{
public:
    CollisionModule();
    ~CollisionModule() override;
    // A copy starts without a cache of its own.
    CollisionModule(const CollisionModule& other);
    CollisionModule& operator=(const CollisionModule&) = delete;

    // Disabled, planes, 3D, dampen 0, bounce 1, no life lost, kill speeds 0
    // and 10000, radius scale 1, dynamic colliders and interior collisions
    // on, 256 shapes, every layer, quality 0, voxel size 0.5, no messages;
    // the planes, the cache and the generator stay.
    void Reset();
    // The load repairs: the curves' scalars within their ranges, the kill
    // speeds ordered and not negative, radius scale at least 0.01, shapes
    // at least 0.
    void CheckConsistency();
    void SeedRandom(uint32_t randomSeed);

    // Main thread, before the update: the cache for world queries with a
    // quality of 1 or 2, or the frame's planes for the planes type.
    void PrepareUpdate(ParticleSystemUpdateContext& context);
    // The planes into the simulation space of a system that does not
    // simulate in world space.
    void TransformPlanesToSimulationSpace(ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings, const PlaybackState& state);
    static void ReleaseUpdateData(ParticleSystemUpdateContext& context);
    // The step after the motion for particles [first, count).
    void Update(ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings, PlaybackState& state, ParticleStorage& particles,
        size_t first, const float* steps);

    // A record for each particle in or behind one of the planes, the first
    // such plane in list order.
    static void TestPlanes(ParticleCollisionRecords& records, const ParticleSystemUpdateContext& context, const ParticleStorage& particles,
        float radiusFactor, size_t first);
    // The response to every record, last to first.
    static void ApplyCollisions(const ParticleCollisionRecords& records, ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings,
        const PlaybackState& state, ParticleStorage& particles, const CollisionParameters& parameters, Rand4& random, const float* steps);
    // The world queries of particles [first, count) in the window the
    // state's budget allows, the rest answered from the cache.
    static void QueryWorldCollisions(ParticleCollisionRecords& records, int32_t collisionMode, const ParticleSystemMainSettings& settings,
        PlaybackState& state, const ParticleStorage& particles, const CollisionParameters& parameters, size_t first, uint32_t layerMask,
        bool includeDynamic, int32_t maxShapes, bool interiorCollisions, const float* steps);
    static void LookupCachedCollisions(ParticleCollisionRecords& records, const ParticleSystemMainSettings& settings, const PlaybackState& state,
        const ParticleStorage& particles, const CollisionParameters& parameters, size_t begin, size_t end, const float* steps);

    ParticleCollisionCache* GetCache() const { return m_Cache; }

    static const char* GetTypeString() { return "CollisionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type;
    int32_t collisionMode;
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    float minKillSpeed;
    float maxKillSpeed;
    float radiusScale;
    bool collidesWithDynamic;
    bool interiorCollisions;
    int32_t maxCollisionShapes;
    BitField collidesWith;
    int32_t quality;
    float voxelSize;
    bool collisionMessages;
    PPtr<Transform> planes[kCollisionPlaneCount];
    // Every lane seeded with 0, without the lanes' offsets, until seeded.
    Rand4 random = Rand4WithEveryLaneSeeded(0);

private:
    ParticleCollisionCache* m_Cache = nullptr;
};
