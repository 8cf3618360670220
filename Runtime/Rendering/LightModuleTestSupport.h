#pragma once
// A base for the tests' light modules: the scene-wide values a module must
// give, neutral (no ambient, no fog), so a double overrides only what its
// test drives.
#include "Runtime/Objects/Modules/LightModule.h"

class TestLightModule : public ILightModule
{
public:
    void GetAmbientProbe(float* coefficients) override
    {
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            coefficients[i] = 0.0f;
    }
    void ApplyAmbientAndFogColors(GfxDevice&) override {}
    float GetFogDensity() override { return 0.0f; }
    Vector4f GetAmbientColor() override { return Vector4f(0, 0, 0, 0); }
    bool GetFog() override { return false; }
    void SetFog(bool) override {}
};
