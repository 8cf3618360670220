#pragma once
// ParticleStorage: the particles of one particle system as parallel streams,
// one array of 4-byte elements per attribute, so that kernels take four
// particles at a time. Particle i is element i of every present stream; the
// count is the length of the position x stream. Streams only some modules
// need are made on demand and stay once made; their flags say whether they
// are in use. Geometry jobs share the storage through its reference count,
// and whoever releases the last reference frees it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/ParticleTrailData.h"

typedef dynamic_array<float> ParticleFloatStream;
typedef dynamic_array<uint32_t> ParticleWordStream;

enum
{
    kMaxParticleSubEmitterAccumulators = 2,
    kParticleCustomDataStreams = 2,
    kParticleCustomDataComponents = 4
};

// One particle as the lights module and the trail geometry read it.
struct ParticleExportRecord
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f emitterVelocity;   // zero without the stream
    Vector3f axisOfRotation;    // (0, 1, 0) without the stream
    Vector3f rotation;          // x and y 0 unless 3D
    Vector3f rotationSpeed;     // written only when the stream exists
    Vector3f size;              // y and z equal x unless 3D
    ColorRGBA32 color;
    uint32_t randomSeed;
    float remainingLifetime;
    float startLifetime;
    float subEmitterAccumulators[kMaxParticleSubEmitterAccumulators];
};

// A collision of one particle as scripts read it, in world space.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};

// The indices of the particles inside, outside, entering and leaving the
// trigger volumes at the last test.
enum ParticleTriggerList
{
    kParticleTriggerInside = 0,
    kParticleTriggerOutside,
    kParticleTriggerEnter,
    kParticleTriggerExit,
    kParticleTriggerListCount
};

struct ParticleSystemModules;

class ParticleStorage
{
public:
    // Reference count 1, every stream empty, every optional stream off; the
    // storage shares the system's module set, or none.
    static ParticleStorage* Create(ParticleSystemModules* modules = nullptr);
    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // The last release frees the storage and its module set, on whichever
    // thread makes it.
    static void Release(ParticleStorage* storage);
    ParticleSystemModules* GetModules() const { return m_Modules; }

    size_t Count() const { return positionX.size(); }

    // Every present stream gets at least n of capacity.
    void Reserve(size_t n);
    // Every present stream gets length n; new axis rows are (0, 1, 0), new
    // trail rings empty, the other new rows and bits 0. Without the memory every stream keeps the
    // shorter of the two lengths and the answer is false.
    bool Resize(size_t n);
    void CopyParticle(size_t to, size_t from);
    // The last particle moves into slot i: the order is not kept.
    void KillBySwap(size_t i);
    // No particles, the trigger lists empty and the trigger flags cleared
    // over their whole capacity.
    void Clear();

    // Emission of requested particles under the limit: the streams grow so
    // that the new ones start at the first multiple of 4 at or after the
    // count, in whole groups of four. Returns how many fit (none when the
    // limit is already below the count) and their first index.
    size_t GrowForEmission(size_t requested, size_t maxNumParticles, size_t& firstIndex);

    // The stream switches: a stream made for live particles gets the values
    // the switch names; without the memory for it the flag stays off.
    void EnableAxisOfRotation();                    // rows (0, 1, 0)
    void EnableRotationSpeed();                     // z, and x, y with 3D rotation, rows 0
    void Set3DRotation(bool on);                    // on: x, y rows 0, and x, y rotation speed; off: the flag only
    void Set3DSize(bool on);                        // on: y and z copied from x; off: the flag only
    void EnableEmitterVelocity();                   // rows 0
    void EnableLightFlags();
    void EnableTrailData();                        // rings for the capacity, empty
    void EnableCustomData(int32_t stream);          // four streams, rows 0
    void SetSubEmitterAccumulators(int32_t count);  // streams up to count (at most 2), rows 0
    void SetTriggerFlags(bool on);                  // off frees the bits

    // Records for particles [first, first + count) into out.
    void ExportParticles(size_t first, size_t count, ParticleExportRecord* out) const;

    ParticleFloatStream positionX, positionY, positionZ;
    ParticleFloatStream velocityX, velocityY, velocityZ;
    ParticleFloatStream animatedVelocityX, animatedVelocityY, animatedVelocityZ;
    ParticleFloatStream emitterVelocityX, emitterVelocityY, emitterVelocityZ;
    ParticleFloatStream axisOfRotationX, axisOfRotationY, axisOfRotationZ;
    ParticleFloatStream rotationX, rotationY, rotationZ;
    ParticleFloatStream rotationSpeedX, rotationSpeedY, rotationSpeedZ;
    ParticleFloatStream sizeX, sizeY, sizeZ;
    ParticleWordStream color;  // RGBA32
    ParticleWordStream randomSeed;
    // 0 at birth, 100 at the end of life; above 100 the particle is dead.
    ParticleFloatStream agePercent;
    ParticleFloatStream inverseStartLifetime;
    ParticleFloatStream subEmitterAccumulators[kMaxParticleSubEmitterAccumulators];
    int32_t subEmitterAccumulatorCount = 0;
    ParticleWordStream lightFlags;    // one bit a particle
    ParticleWordStream triggerFlags;  // one bit a particle
    // Sized by the capacity: reserving grows it.
    ParticleTrailData trailData;
    ParticleFloatStream customData[kParticleCustomDataStreams][kParticleCustomDataComponents];
    // Emptied by the collision module every update; the trigger lists after
    // the trigger message.
    dynamic_array<ParticleCollisionEvent> collisionEvents;
    ParticleWordStream triggerLists[kParticleTriggerListCount];

    bool hasAxisOfRotation = false;
    bool hasRotationSpeed = false;
    bool has3DRotation = false;
    bool has3DSize = false;
    bool hasEmitterVelocity = false;
    bool hasLightFlags = false;
    bool hasTrails = false;
    bool hasCustomData[kParticleCustomDataStreams] = {};
    bool hasTriggerFlags = false;
    bool hasCollisionEvents = false;

private:
    template<class Visit>
    void ForEachFloatStream(Visit visit);
    template<class Visit>
    void ForEachWordStream(Visit visit);
    template<class Visit>
    void ForEachBitStream(Visit visit);

    std::atomic<int32_t> m_References{ 1 };
    ParticleSystemModules* m_Modules = nullptr;
};

// The most particles a system can hold at once: the largest start
// lifetime times the largest emission rate, rounded up, plus the largest
// sum of a burst's count and the counts of the bursts following it within
// that lifetime (cycles and repeats not counted).
struct ParticleBurstEstimate
{
    float time;
    uint32_t maxCount;
};
size_t EstimateMaxParticles(float maxStartLifetime, float maxRate, const ParticleBurstEstimate* bursts, size_t burstCount);
// What play reserves: the estimate under 50,000 and the system's limit,
// raised to a multiple of 32.
size_t ParticlesReservedForPlay(size_t estimate, size_t maxNumParticles);
