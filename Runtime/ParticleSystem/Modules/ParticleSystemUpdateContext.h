#pragma once
// ParticleSystemUpdateContext: what one update of a particle system carries
// between its stages: the system, its main settings and run state, and the
// records of the child systems it drives as sub-emitters and of the wind
// zones that push its particles, prepared before the update and freed when
// it ends.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"

class ParticleSystem;
class ParticleSystemMainSettings;
struct CollisionPlane;
struct ParticleSystemModules;
struct PlaybackState;

// One child driven by this system. Only birth records carry the first
// three fields.
struct ParticleSubEmitterRecord
{
    float startLifetime;
    float startDelay;
    // The child's length, or 3.4028235e38 when it loops.
    float duration;
    int32_t properties;
    ParticleSystem* system;
};

// A child system as the sub-emitter module names it.
struct ParticleSubEmitterChild
{
    ParticleSystem* system;
    ParticleSystemMainSettings* settings;
    PlaybackState* state;
    ParticleSystemModules* modules;
    int32_t properties;
};

// The children grouped by what triggers them.
struct ParticleSubEmitterChildren
{
    const ParticleSubEmitterChild* births = nullptr;
    size_t birthCount = 0;
    const ParticleSubEmitterChild* collisions = nullptr;
    size_t collisionCount = 0;
    const ParticleSubEmitterChild* deaths = nullptr;
    size_t deathCount = 0;
};

// One wind zone as the external forces module reads it this frame: world
// position, forward axis (with the transform's scale), mode (0 directional,
// 1 spherical), radius and pulsed strength.
struct WindZoneRecord
{
    Vector3f position;
    Vector3f direction;
    int32_t mode;
    float radius;
    float strength;
};

struct ParticleSystemUpdateContext
{
    // The first three set, everything else zero.
    void Init(ParticleSystem* system, ParticleSystemMainSettings* settings, PlaybackState* state);
    // Frees the sub-emitter and wind records and the collision planes and
    // zeroes their pointers and counts.
    void Clear();
    // One record per child, births first, then collisions, then deaths;
    // each child is marked as driven by a parent. False without the memory
    // for the records (none made).
    bool PrepareSubEmitters(const ParticleSubEmitterChildren& children);
    // How many birth states the particles keep: one per birth child, at
    // most 2.
    int32_t SubEmitterBirthStateCount() const;

    ParticleSystem* system = nullptr;
    ParticleSystemMainSettings* settings = nullptr;
    PlaybackState* state = nullptr;
    // "TempJobAlloc", owned.
    ParticleSubEmitterRecord* subEmitterRecords = nullptr;
    size_t subEmitterRecordCount = 0;
    ParticleSubEmitterRecord* birthRecords = nullptr;
    size_t birthCount = 0;
    ParticleSubEmitterRecord* collisionRecords = nullptr;
    size_t collisionCount = 0;
    ParticleSubEmitterRecord* deathRecords = nullptr;
    size_t deathCount = 0;
    // "TempJobAlloc", owned; the frame's pulse time.
    WindZoneRecord* windZones = nullptr;
    size_t windZoneCount = 0;
    float windPulseTime = 0.0f;
    // "TempJobAlloc", owned: the collision module's planes of the frame.
    CollisionPlane* collisionPlanes = nullptr;
    size_t collisionPlaneCount = 0;
};
