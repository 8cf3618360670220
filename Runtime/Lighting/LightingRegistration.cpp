/*
 * Registers the lighting classes by running the registration functions of Light, RenderSettings
 * and LightmapSettings in turn.
 */
#include "Runtime/Lighting/LightingRegistration.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"

void RegisterLightingClasses()
{
    RegisterLightClass();
    RegisterRenderSettingsClass();
    RegisterLightmapSettingsClass();
}
