// The player's frame on the OpenGL ES device hands every drawn renderer the
// default reflection the render settings publish: without a generated
// cubemap the built-in black cube, in both slots.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Settings/LitPlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"

namespace
{
    class ReflectionFrameOnGLES : public LitPlayerFrameGLESTest
    {
    protected:
        LightingModule m_Lighting;
    };
}

TEST_F(ReflectionFrameOnGLES, DrawnRenderersGetTheDefaultReflection)
{
    UseLighting(m_Lighting).ApplySettings();
    AddQuad(MakeMaterial("Fixture/Reflected", false, ColorRGBAf(1, 0, 0, 1)), -0.5f, 0.5f, 0);
    AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    values.GetWritableTexture(builtins.specCube0Texture).textureID = 0;
    values.GetWritableTexture(builtins.specCube1Texture).textureID = 0;
    PlayerRenderAllDisplays(false);
    EXPECT_EQ(GetBlackCubeTextureID(), TextureID(values.GetTexture(builtins.specCube0Texture).textureID));
    EXPECT_EQ(GetBlackCubeTextureID(), TextureID(values.GetTexture(builtins.specCube1Texture).textureID));
    EXPECT_TRUE(std::isinf(values.GetVector(builtins.specCubeFirst + 1).x)) << "the default box is unbounded";
}
