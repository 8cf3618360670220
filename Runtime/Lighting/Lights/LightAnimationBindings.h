#pragma once
// The animation bindings of Light (binding type 25): colour components,
// cookie size, halo, intensity, range, the four shadow values, spot angle
// and colour temperature. Made at class initialisation only while the
// animation module is present.
#include <cstdint>

enum : int32_t
{
    kLightBindingType = 25
};

void RegisterLightAnimationBindings();
void CleanupLightAnimationBindings();
