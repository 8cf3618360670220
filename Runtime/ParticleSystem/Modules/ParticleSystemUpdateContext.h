#pragma once
// ParticleSystemUpdateContext: what one update of a particle system carries
// between its stages: the system, its main settings and run state, and the
// records of the child systems it drives as sub-emitters, prepared before
// the update and freed when it ends.
#include <cstddef>
#include <cstdint>

class ParticleSystem;
class ParticleSystemMainSettings;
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

struct ParticleSystemUpdateContext
{
    // The first three set, everything else zero.
    void Init(ParticleSystem* system, ParticleSystemMainSettings* settings, PlaybackState* state);
    // Frees the records and zeroes their pointers and counts.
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
};
