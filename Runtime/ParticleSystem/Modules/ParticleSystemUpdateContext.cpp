/*
 * Holds a system's temporary update data and hands it back when done. PrepareSubEmitters packs the
 * birth, collision and death children into one allocation, and Clear frees that block, the wind
 * zones and the collision data. Init overwrites every member without freeing, so a context that
 * still holds memory needs Clear first.
 */
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"

#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
    // The largest finite float, so a looping child's duration does not run out.
    constexpr float kLoopingChildDuration = 3.4028235e38f;

    ParticleSubEmitterRecord* FillRecords(ParticleSubEmitterRecord* records, const ParticleSubEmitterChild* children, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // The three leading zeros stay as they are for collision and death children; only
            // birth records get times later.
            const ParticleSubEmitterChild& child = children[i];
            records[i] = ParticleSubEmitterRecord{ 0.0f, 0.0f, 0.0f, child.properties, child.system };
            // Driven by its parent: it emits only through it, never in
            // closed form.
            child.state->isSubEmitter = true;
            child.state->proceduralInvalid = true;
            child.state->emissionStopped = true;
        }
        return records;
    }
}

void ParticleSystemUpdateContext::Init(ParticleSystem* inSystem, ParticleSystemMainSettings* inSettings, PlaybackState* inState)
{
    *this = ParticleSystemUpdateContext();
    system = inSystem;
    settings = inSettings;
    state = inState;
}

void ParticleSystemUpdateContext::Clear()
{
    if (subEmitterRecords != nullptr)
        FreeWithLabel(subEmitterRecords, kMemTempJobAlloc);
    subEmitterRecords = birthRecords = collisionRecords = deathRecords = nullptr;
    subEmitterRecordCount = birthCount = collisionCount = deathCount = 0;
    if (windZones != nullptr)
        FreeWithLabel(windZones, kMemTempJobAlloc);
    windZones = nullptr;
    windZoneCount = 0;
    CollisionModule::ReleaseUpdateData(*this);
}

// Returns false only when the allocation fails; having no children is a success with no records.
// The Clear at the start also drops wind zones and collision data, so those have to be gathered
// afterwards.
bool ParticleSystemUpdateContext::PrepareSubEmitters(const ParticleSubEmitterChildren& children)
{
    Clear();
    const size_t total = children.birthCount + children.collisionCount + children.deathCount;
    if (total == 0)
        return true;
    void* memory = MallocWithLabel(total * sizeof(ParticleSubEmitterRecord), alignof(ParticleSubEmitterRecord), kMemTempJobAlloc, kAllocateOptionMayFail, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    subEmitterRecords = static_cast<ParticleSubEmitterRecord*>(memory);
    subEmitterRecordCount = total;
    // The groups lie back to back. With 2 births, 1 collision and 3 deaths, they start at records
    // 0, 2 and 3 of 6.
    birthRecords = FillRecords(subEmitterRecords, children.births, children.birthCount);
    birthCount = children.birthCount;
    collisionRecords = FillRecords(birthRecords + birthCount, children.collisions, children.collisionCount);
    collisionCount = children.collisionCount;
    deathRecords = FillRecords(collisionRecords + collisionCount, children.deaths, children.deathCount);
    deathCount = children.deathCount;

    for (size_t i = 0; i < birthCount; ++i)
    {
        const ParticleSubEmitterChild& child = children.births[i];
        ParticleSubEmitterRecord& record = birthRecords[i];
        record.startLifetime = child.modules->initial.startLifetime.scalar;
        // Seeding from the child's own seed gives the same delay on each preparation while its
        // settings are unchanged.
        record.startDelay = child.settings->startDelay.Evaluate(0.0f, ParticleRandom(uint32_t(child.settings->randomSeed), 0));
        record.duration = child.settings->looping ? kLoopingChildDuration : child.settings->lengthInSec;
    }
    return true;
}

int32_t ParticleSystemUpdateContext::SubEmitterBirthStateCount() const
{
    // At most two birth children are counted: 1 gives 1, 5 gives 2.
    return int32_t(std::min<size_t>(birthCount, 2));
}
