// The sub module's birth emission: each living parent particle emits into
// its birth children while its age is inside the child's window.
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterSpawn.h"

// For each birth record the particles are taken in groups of up to four. A first pass finds each
// lane's time in the child's window, and a second one spawns for the lanes inside it.
void SubModule::Update(ParticleSystemUpdateContext& context, ParticleStorage& p, size_t first, size_t end, const float* steps)
{
    end = std::min(end, p.Count());
    for (size_t r = 0; r < context.birthCount; ++r)
    {
        const ParticleSubEmitterRecord& record = context.birthRecords[r];
        // Skipping a record still advances r, so the later records keep their own accumulator.
        if (record.system == nullptr)
            continue;
        const EmissionModule& childEmission = record.system->GetModules().emission;
        // Used just for the starting fraction of records that have no accumulator.
        const float rate = childEmission.rateOverTime.scalar + childEmission.rateOverDistance.scalar;
        const bool carried = r < size_t(p.subEmitterAccumulatorCount);
        for (size_t g = first; g < end; g += 4)
        {
            const size_t lanes = std::min<size_t>(4, end - g);
            float e[4];
            bool active[4] = {};
            bool any = false;
            for (size_t k = 0; k < lanes; ++k)
            {
                const size_t i = g + k;
                // Age percent over inverse lifetime gives seconds: 50 percent of a 4 second life
                // is 50 × 0.01 / 0.25 = 2, and a start delay of 0.5 leaves 1.5. The window
                // includes 0 and excludes the duration.
                e[k] = p.agePercent[i] * 0.01f / p.inverseStartLifetime[i] - record.startDelay;
                active[k] = e[k] >= 0.0f && e[k] < record.duration;
                any |= active[k];
            }
            if (!any)
                continue;
            for (size_t k = 0; k < lanes; ++k)
            {
                if (!active[k])
                    continue;
                const size_t i = g + k;
                // The first two children carry their fraction on the
                // particle; the others start from where the age puts it.
                EmissionState state;
                // For a record without an accumulator, 1.3 seconds at rate 2 make 2.6 particles,
                // so the fraction starts at 0.6.
                state.emitFraction = carried ? p.subEmitterAccumulators[r][i] : e[k] * rate - std::floor(e[k] * rate);
                state.random.SetSeed(context.state->emission.random.x);
                SpawnFromParticle(state, context, kSubEmitterBirth, int32_t(r), i, e[k], steps[k], record.duration);
                // The state lives for one spawn. Without this write the leftover fraction would be
                // lost, and the next step would start from the old one.
                if (carried)
                    p.subEmitterAccumulators[r][i] = state.emitFraction;
            }
        }
    }
}
