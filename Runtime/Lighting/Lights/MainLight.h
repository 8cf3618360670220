#pragma once
// Which directional light is the scene's main light.
#include <cstdint>

class Light;
class SharedLightData;

// The light with the greatest score (luminance, x 16 with shadows) among
// those whose render mode is not 2; the first of equal scores wins; -1 when
// none qualifies.
int32_t FindMainLightIndex(const SharedLightData* const* lights, int32_t count);
// The main light among the listed directional lights (only contributing
// ones when asked); null when there is none.
Light* FindMainDirectionalLight(bool onlyContributing);
