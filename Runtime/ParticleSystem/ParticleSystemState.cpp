#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"

void PlaybackState::AdvanceTime(const ParticleSystemMainSettings& settings, float step)
{
    cycleTime += step;
    if (!settings.looping)
    {
        cycleTime = std::min(cycleTime, settings.lengthInSec);
        return;
    }
    // One loop at most: a step longer than two loops leaves the time past
    // the loop's end until the next step.
    if (cycleTime > settings.lengthInSec)
    {
        cycleTime -= settings.lengthInSec;
        ++loopCount;
    }
}
