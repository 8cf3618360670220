// Script code drawing through the player's frame on the OpenGL ES device
// over a headless context: a material the script makes from a shader and
// colours green, given to a mesh renderer as its shared material, and the
// main camera's background colour set from script.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Player/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Shader.h"

namespace
{
    constexpr uint32_t kScriptMainCameraTag = 5;

    class RenderingScriptOnGLES : public PlayerFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            PlayerFrameGLESTest::SetUp();
            RegisterCameraBindings();
            RegisterRendererBindings();
            RegisterMaterialBindings();
            RegisterMaterialPropertyBindings();
        }

        template<class T>
        static Ref<T> ScriptSide(Object* object)
        {
            return Ref<T>::FromObject(Bindings::WrapperOf(object));
        }
    };

    TEST_F(RenderingScriptOnGLES, AScriptMaterialAndBackgroundColourReachThePixels)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        // The scissored device clear stands for the drawn clear quad, whose
        // built-in shader the test does not load.
        GetGraphicsCaps().clearHonorsViewport = true;
        Shader* shader = LoadSolidColorShader("Fixture/ScriptSolid", false);
        MeshRenderer& quad = AddQuad(nullptr, -1.0f, 0.0f, 0);
        Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 0, 0, 1), Rectf(0, 0, 1, 1), ~0u);
        camera.GetGameObject()->SetTag(kScriptMainCameraTag);

        // What the script does.
        const Ref<TarvoEngine::Material> material = New<TarvoEngine::Material>(ScriptSide<TarvoEngine::Shader>(shader));
        Material* native = Bindings::NativeOrNull<Material>(material.GetObject());
        ASSERT_NE(native, nullptr);
        m_Assets.push_back(native);
        material->set_color(TarvoEngine::Color(0.0f, 1.0f, 0.0f, 1.0f));
        ScriptSide<TarvoEngine::MeshRenderer>(&quad)->set_sharedMaterial(material);
        TarvoEngine::Camera::get_main()->set_backgroundColor(TarvoEngine::Color(0.0f, 0.0f, 1.0f, 1.0f));

        PlayerRenderAllDisplays(false);
        // The quad over the left half, the script's clear colour on the right.
        ExpectPixels(ReadBackBuffer(),
            {
                { 10, 10, 0, 255, 0 },
                { 560, 630, 0, 255, 0 },
                { 580, 10, 0, 0, 255 },
                { 1135, 639, 0, 0, 255 },
            });
    }
}
