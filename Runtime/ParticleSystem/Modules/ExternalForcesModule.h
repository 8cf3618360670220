#pragma once
// ExternalForcesModule: the scene's wind zones push the particles. Before
// each update the zones are copied with their pulsed strength into the
// update context; the update adds each zone's push times multiplier to the
// particles' own velocity, so it persists after the zone is gone.
// Directional zones push along their forward axis; spherical ones pull
// towards their centre, fading out at their radius, and only when they
// overlap the system's bounds.
#include <cstddef>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleSystemUpdateContext;

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() { Reset(); }

    void Reset();
    // The frame's records, one per zone of the wind-zone list (none without
    // the memory), and the pulse time from the game clock.
    void PrepareUpdate(ParticleSystemUpdateContext& context);
    void CollectWindZones(ParticleSystemUpdateContext& context);
    void Update(const ParticleSystemUpdateContext& context, ParticleStorage& particles, size_t first, size_t end, float step) const;

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float multiplier = 1.0f;
};
