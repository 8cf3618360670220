// Script code drawing through the player's frame on the OpenGL ES device
// over a headless context: a material the script makes from a shader and
// colours green, given to a mesh renderer as its shared material, and the
// main camera's background colour set from script; the screenshot path:
// the frame read back into a script texture and encoded to PNG; and GL's
// immediate quads drawn in pixel coordinates with a material's pass.
#include <gtest/gtest.h>
#include <png.h>
#include <cstring>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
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
            RegisterTextureBindings();
            RegisterGLBindings();
        }
        // A frame is read before it is presented; the next test begins its own.
        void TearDown() override
        {
            if (GetGfxDevice().IsInsideFrame())
                GetGfxDevice().EndFrame();
            PlayerFrameGLESTest::TearDown();
        }

        // A green quad over the left half, blue on the right; the frame is
        // left open, as at the end of a frame before it is presented.
        void RenderFrame()
        {
            GetGraphicsCaps().clearHonorsViewport = true;
            AddQuad(MakeMaterial("Fixture/ShotSolid", false, ColorRGBAf(0, 1, 0, 1)), -1.0f, 0.0f, 0);
            AddCamera(0.0f, ColorRGBAf(0, 0, 1, 1), Rectf(0, 0, 1, 1), ~0u);
            PlayerRenderAllDisplays(false);
        }

        Ref<TarvoEngine::Texture2D> NewTexture(int32_t width, int32_t height)
        {
            const Ref<TarvoEngine::Texture2D> texture = New<TarvoEngine::Texture2D>(width, height, kTexFormatRGBA32, false);
            m_Assets.push_back(Bindings::NativeOrNull<Texture2D>(texture.GetObject()));
            return texture;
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

    // What the screenshot sharing does at the end of a frame: the screen
    // read into a texture and encoded; the decoded file is the back buffer,
    // its first row the frame's top row.
    TEST_F(RenderingScriptOnGLES, AScreenshotReadFromScriptEncodesToTheBackBuffer)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        RenderFrame();
        ASSERT_TRUE(GetGfxDevice().IsInsideFrame()) << "read before the frame is presented";
        const std::vector<uint8_t> frame = ReadBackBuffer();
        ExpectPixels(frame, { { 10, 10, 0, 255, 0 }, { 1135, 639, 0, 0, 255 } });
        const Ref<TarvoEngine::Texture2D> shot = NewTexture(kPlayerFrameWidth, kPlayerFrameHeight);
        shot->ReadPixels(TarvoEngine::Rect(0, 0, kPlayerFrameWidth, kPlayerFrameHeight), 0, 0, false);
        const Ref<Array<uint8_t>> png = shot->EncodeToPNG();
        ASSERT_FALSE(png.IsNull());

        png_image reader;
        std::memset(&reader, 0, sizeof(reader));
        reader.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&reader, &(*png)[0], size_t(png->GetLength())));
        ASSERT_EQ(uint32_t(kPlayerFrameWidth), reader.width);
        ASSERT_EQ(uint32_t(kPlayerFrameHeight), reader.height);
        reader.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rows(PNG_IMAGE_SIZE(reader));
        ASSERT_TRUE(png_image_finish_read(&reader, nullptr, rows.data(), 0, nullptr));
        const size_t rowBytes = size_t(kPlayerFrameWidth) * 4;
        for (int32_t row = 0; row < kPlayerFrameHeight; ++row)
        {
            const size_t glRow = size_t(kPlayerFrameHeight - 1 - row);
            ASSERT_TRUE(std::equal(rows.begin() + row * rowBytes, rows.begin() + (row + 1) * rowBytes, frame.begin() + glRow * rowBytes)) << "row " << row;
        }
    }

    // (0.9, 0.9, 10.9, 10.9) reads the whole-pixel rectangle (0, 0, 10, 10):
    // rounding would reach column and row 10 of the texture.
    TEST_F(RenderingScriptOnGLES, AReadRectangleIsTruncatedToWholePixels)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        RenderFrame();
        const Ref<TarvoEngine::Texture2D> texture = NewTexture(16, 16);
        Ref<Array<TarvoEngine::Color32>> red = Array<TarvoEngine::Color32>::New(16 * 16);
        for (int32_t i = 0; i < red->GetLength(); ++i)
            (*red)[i] = TarvoEngine::Color32(255, 0, 0, 255);
        texture->SetPixels32(red);
        texture->ReadPixels(TarvoEngine::Rect(0.9f, 0.9f, 10.9f, 10.9f), 0, 0, false);
        const Ref<Array<TarvoEngine::Color32>> pixels = texture->GetPixels32();
        auto at = [&](int32_t x, int32_t y) { return (*pixels)[y * 16 + x]; };
        EXPECT_EQ(255, at(9, 9).g) << "the quad's green, read";
        EXPECT_EQ(255, at(0, 0).g);
        EXPECT_EQ(255, at(10, 0).r) << "column 10 not read";
        EXPECT_EQ(255, at(0, 10).r) << "row 10 not read";
    }

    // A quad from (100, 50) to (300, 250) in pixels of the camera's
    // viewport, after the frame's camera drew its clear: the material's
    // colour lands exactly there, the rest keeps the clear.
    TEST_F(RenderingScriptOnGLES, AGLQuadInPixelCoordinatesDrawsWithTheActivatedPass)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        GetGraphicsCaps().clearHonorsViewport = true;
        Camera& camera = AddCamera(0.0f, ColorRGBAf(0, 0, 1, 1), Rectf(0, 0, 1, 1), ~0u);
        PlayerRenderAllDisplays(false);
        SerializedShader form;
        BuildTransformedColorShaderForm(form, "Fixture/GLQuad");
        Material* native = Material::CreateMaterial(objects.Load(form), 0);
        m_Assets.push_back(native);
        native->SetColor(Varnith::MakeFastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
        // The pixel matrix follows the camera that is rendering.
        GetRenderManager().SetCurrentCamera(&camera, nullptr);

        const Ref<TarvoEngine::Material> material = ScriptSide<TarvoEngine::Material>(native);
        ASSERT_TRUE(material->SetPass(0));
        TarvoEngine::GL::PushMatrix();
        TarvoEngine::GL::LoadPixelMatrix();
        TarvoEngine::GL::Begin(TarvoEngine::GL::QUADS);
        TarvoEngine::GL::Vertex3(100, 50, 0);
        TarvoEngine::GL::Vertex3(100, 250, 0);
        TarvoEngine::GL::Vertex3(300, 250, 0);
        TarvoEngine::GL::Vertex3(300, 50, 0);
        TarvoEngine::GL::End();
        TarvoEngine::GL::PopMatrix();

        ExpectPixels(ReadBackBuffer(),
            {
                { 101, 51, 255, 0, 0 },
                { 298, 248, 255, 0, 0 },
                { 98, 150, 0, 0, 255 },
                { 302, 150, 0, 0, 255 },
                { 200, 48, 0, 0, 255 },
                { 200, 252, 0, 0, 255 },
                { 1000, 600, 0, 0, 255 },
            });
    }
}
