#pragma once
// The lighting library behind the object model's light seam: what the
// rendering library asks of the scene's lights and render settings. The
// library's initialise callback installs it, its cleanup removes it; it has
// no player-loop step (lighting runs inside the cameras' culls and renders
// and on scene changes).
#include "Runtime/Objects/Modules/LightModule.h"

class LightingModule : public ILightModule
{
public:
    void RefreshAllLights() override;
    void GetAmbientProbe(float* coefficients) override;
    void ApplyAmbientAndFogColors(GfxDevice& device) override;
    float GetFogDensity() override;
    Vector4f GetAmbientColor() override;
    bool GetFog() override;
    void SetFog(bool enabled) override;
    void CullLights(Camera& camera, CullResults& results) override;
};

void RegisterLightingModule();
