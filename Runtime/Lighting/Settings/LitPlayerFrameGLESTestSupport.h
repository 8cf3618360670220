#pragma once
// Test support: the player's frame on the OpenGL ES device with a lighting
// module installed and the active scene's render settings over the built-in
// textures; all of it undone at tear-down.
#include <memory>
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"

class LitPlayerFrameGLESTest : public PlayerFrameGLESTest
{
protected:
    void TearDown() override
    {
        SetLightModule(nullptr);
        PlayerFrameGLESTest::TearDown();
        m_RenderSettings.reset();
        CleanupBuiltinTextures();
    }

    // Installs the module, the built-in textures and fresh render settings
    // (level-manager slot 26), not yet applied.
    RenderSettings& UseLighting(ILightModule& lighting)
    {
        SetLightModule(&lighting);
        InitializeBuiltinTextures();
        m_RenderSettings = std::make_unique<ScopedGlobalManager<RenderSettings>>(26, &TypeRecords::RenderSettings);
        return **m_RenderSettings;
    }

    std::unique_ptr<ScopedGlobalManager<RenderSettings>> m_RenderSettings;
};
