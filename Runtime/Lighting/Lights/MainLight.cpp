/*
 * Scores the directional lights and hands back the best one. The listed lights are first filtered
 * into two arrays, one of lights and one of their records, filled in step, so the index that wins
 * among the records also picks the light.
 */
#include "Runtime/Lighting/Lights/MainLight.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Lighting/Lights/Light.h"

namespace
{
// Never the main light.
const int32_t kRenderModeNotImportant = 2;
const float kShadowedLightFactor = 16.0f;
}

int32_t FindMainLightIndex(const SharedLightData* const* lights, int32_t count)
{
    int32_t best = -1;
    // Lower than a black light's score of 0, so such a light can still win when it is the only
    // candidate.
    float bestScore = -1.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const SharedLightData& data = *lights[i];
        if (data.m_RenderMode == kRenderModeNotImportant)
            continue;
        // A white light of intensity 1 with shadows scores 16 and beats an unshadowed white one of
        // intensity 15.
        const float score = GetLightLuminance(data) * (data.m_Shadows.m_Type != 0 ? kShadowedLightFactor : 1.0f);
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

Light* FindMainDirectionalLight(bool onlyContributing)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    dynamic_array<const SharedLightData*> data(kMemTempAlloc);
    ForEachListedLight([&](Light& light) {
        const SharedLightData& record = light.GetLightData();
        if (record.m_Type != kLightTypeDirectional || (onlyContributing && !LightContributes(record, 0xFFFFFFFFu)))
            return;
        lights.push_back(&light);
        data.push_back(&record);
    });
    const int32_t index = FindMainLightIndex(data.data(), int32_t(data.size()));
    return index >= 0 ? lights[size_t(index)] : nullptr;
}
