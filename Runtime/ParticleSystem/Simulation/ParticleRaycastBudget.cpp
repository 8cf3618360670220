/*
 * Writes this frame's raycast budget into the run state of each listed system. The first pass
 * advances the countdowns, serves quality 0 directly and collects the systems that must share. Two
 * further passes split the quality level's budget among those, first evenly and then by list
 * order.
 */
#include "Runtime/ParticleSystem/Simulation/ParticleRaycastBudget.h"

#include <algorithm>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
    // Frames between two budgets of a quality.
    int32_t RaycastInterval(int32_t quality)
    {
        // An interval of 4 means every fifth frame: the countdown goes 4, 3, 2, 1, 0 and a system
        // is served at 0.
        return quality == 2 ? 4 : 0;
    }

    int64_t QualityLevelBudget()
    {
        const QualitySettings* settings = GetQualitySettingsPtr();
        const QualitySetting* level = settings != nullptr ? settings->GetCurrent() : nullptr;
        return level != nullptr ? level->particleRaycastBudget : 0;
    }
}

void DistributeRaycastBudget(const dynamic_array<ParticleSystem*>& systems)
{
    dynamic_array<ParticleSystem*> sharing(kMemTempAlloc);
    for (ParticleSystem* system : systems)
    {
        PlaybackState& state = system->GetState();
        const CollisionModule& collision = system->GetModules().collision;
        if (collision.quality != state.raycastQuality)
        {
            state.raycastQuality = collision.quality;
            // A change of quality restarts the countdown, so a system switched to quality 2 waits
            // four frames for its first budget.
            state.raycastInterval = state.raycastCountdown = RaycastInterval(collision.quality);
        }
        state.raycastBudget = 0;
        const GameObject* gameObject = system->GetGameObject();
        if (collision.GetEnabled() && collision.type == kParticleCollisionWorld && state.raycastCountdown == 0 && gameObject != nullptr &&
            gameObject->IsActive())
        {
            if (collision.quality < 1)
                state.raycastBudget = system->GetParticleCount();
            else
                sharing.push_back(system);
        }
        // Runs for inactive systems too, so their place in the cycle keeps moving.
        state.raycastCountdown = state.raycastCountdown == 0 ? state.raycastInterval : state.raycastCountdown - 1;
    }
    if (sharing.empty())
        return;
    int64_t left = QualityLevelBudget();
    // With a budget of 100 and systems of 10, 50 and 60 particles the share is 33. They get 10, 33
    // and 33, which leaves 24.
    const int64_t share = std::max<int64_t>(left / int64_t(sharing.size()), 0);
    for (ParticleSystem* system : sharing)
    {
        const int64_t given = std::min<int64_t>(share, int64_t(system->GetParticleCount()));
        system->GetState().raycastBudget = uint64_t(given);
        left = std::max<int64_t>(left - given, 0);
    }
    for (ParticleSystem* system : sharing)
    {
        PlaybackState& state = system->GetState();
        // The remainder goes by list order: of the 24 left in that case the second system takes
        // the 17 it lacks and the third gets the last 7, ending at 40.
        const int64_t more = std::min<int64_t>(int64_t(system->GetParticleCount()) - int64_t(state.raycastBudget), left);
        state.raycastBudget += uint64_t(std::max<int64_t>(more, 0));
        left -= std::max<int64_t>(more, 0);
    }
}
