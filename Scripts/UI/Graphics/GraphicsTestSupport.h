/*
 * Gives image and masking tests a graphics device, shader context and script classes that are set
 * up before each test and taken down after it, plus helpers that build textures, sprites,
 * materials and images. SetUp has to finish before a material is made, since shaders depend on the
 * device and its capabilities. Tests then read the shared log or look up stencil cache entries to
 * see what the code under test did.
 */
#pragma once
// The masking and image tests' fixture: sprites cut from a readable RGBA
// texture, a base material of the data's UI shader (which declares the
// stencil properties) and one of a shader without them, and an image that
// writes its clip and cull calls into the shared log.
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Masking/StencilMaterialCache.h"
#include "Scripts/UI/Masking/StencilProperties.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace UIGraphicsTests
{
    using namespace UICoreTests;

    // Each override writes its log entry before it calls Image, so the entry stands ahead of
    // anything the base call may log, and the real behaviour still runs.
    class RecordingImage : public Image
    {
        // The class name, namespace and module given here are repeated in
        // EnsureGraphicsTestClassesRegistered and must match.
        TARVO_CLASS_NAMED(RecordingImage, Image, "RecordingImage", "UIGraphicsTests", "UIGraphicsTests.dll")
    public:
        void SetClipRect(TE::Rect clipRect, bool validRect) override
        {
            // With an object named A and a valid rect this gives "A clip (0, 0, 10.5, 20)"; with
            // validRect false it gives "A clip off" and leaves the rect out.
            Log().push_back(NameOf(get_gameObject()) + (validRect ? " clip " + RectText(clipRect) : std::string(" clip off")));
            Image::SetClipRect(clipRect, validRect);
        }
        void Cull(TE::Rect clipRect, bool validRect) override
        {
            Log().push_back(NameOf(get_gameObject()) + " cull check");
            Image::Cull(clipRect, validRect);
        }

        // %g drops trailing zeros, so 100.0 prints as 100 and expected strings stay short. It
        // keeps six significant digits, so larger or finer values are rounded. Four numbers of at
        // most 13 characters plus 8 of punctuation make 60, which fits the buffer.
        static std::string RectText(TE::Rect r)
        {
            char text[96];
            snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.get_x(), r.get_y(), r.get_width(), r.get_height());
            return text;
        }
    };

    inline void EnsureGraphicsTestClassesRegistered()
    {
        // A function-local static runs its initializer once per process, so the class is
        // registered a single time however many tests call this. The error count is kept, so every
        // later test checks the same result again.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("UIGraphicsTests.dll");
            r.Class<RecordingImage>("UIGraphicsTests", "RecordingImage");
            MonoScript::CreateForClass(RecordingImage::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class UIGraphicsTest : public UICoreTest
    {
    protected:
        void SetUp() override
        {
            UICoreTest::SetUp();
            // Shaders build their properties only for a device that takes
            // their programs.
            m_Device = NewWithLabel<PassTestDevice>(kMemGfxDevice);
            // Installed before any shader is loaded. The fixture keeps m_Device as a plain pointer
            // and never deletes it; TearDown ends the device through DestroyGfxDevice.
            SetGfxDevice(m_Device);
            GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
            GetGraphicsCaps().gles.gpuProgramKindCount = 1;
            // Has to be read before CreateGlobal, after which the global exists in either case.
            // The flag makes TearDown destroy the context only if this fixture brought it into
            // being.
            m_OwnsPassContext = ShaderPassContext::GetGlobal() == nullptr;
            ShaderPassContext::CreateGlobal();
            EnsureGraphicsTestClassesRegistered();
            // Starts with an empty cache, so entries left by an earlier test can't be found by
            // EntryOf.
            StencilMaterialCache::ClearAll();
        }

        void TearDown() override
        {
            // Cached materials go before the shaders they were built on, and the shaders go before
            // the device.
            StencilMaterialCache::ClearAll();
            m_Shaders.Clear();
            if (m_OwnsPassContext)
                ShaderPassContext::DestroyGlobal();
            ::Shader::SetDefaultRuntimeShader(nullptr);
            ::Shader::ClearScheduledShaders();
            DestroyGfxDevice();
            // Puts back default capabilities, not the values from before SetUp.
            GetGraphicsCaps() = GraphicsCaps();
            UICoreTest::TearDown();
        }

        // A readable texture of w × h, every texel (1, 1, 1, alpha).
        static Ref<TE::Texture2D> MakeTexture(int32_t w, int32_t h, float alpha = 1)
        {
            Ref<TE::Texture2D> texture = New<TE::Texture2D>(w, h, 4, false);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    texture->SetPixel(x, y, TE::Color(1, 1, 1, alpha));
            // The second false keeps the texels readable, which the alpha hit test in Image needs
            // for GetPixelBilinear.
            texture->Apply(false, false);
            return texture;
        }

        // The pivot is the centre. The border is ordered left, bottom, right, top, and the default
        // of 100 pixels per unit makes Image::get_pixelsPerUnit return 1 when there is no canvas.
        static Ref<TE::Sprite> MakeSprite(const Ref<TE::Texture2D>& texture, TE::Rect rect, float ppu = 100, TE::Vector4 border = TE::Vector4(0, 0, 0, 0))
        {
            return TE::Sprite::Create(texture, rect, TE::Vector2(0.5f, 0.5f), ppu, 0, TE::SpriteMeshType::FullRect, border);
        }

        // A material of the data's UI shader, which declares the stencil
        // properties, or of a one-pass shader without them.
        Ref<TE::Material> MakeBaseMaterial(const char* name, bool withStencil)
        {
            // The form is only needed while loading; m_Shaders holds the shader until TearDown
            // clears it.
            SerializedShader form;
            if (withStencil)
                BuildUIDefaultShaderForm(form, false);
            else
                BuildOnePassShaderForm(form, "Plain", "P", 4, kNoProgramBlobIndex, nullptr);
            ::Shader* shader = m_Shaders.Load(form);
            Ref<TE::Material> material = New<TE::Material>(Cast<TE::Shader>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(shader))));
            material->set_name(GameTests::Text(name));
            return material;
        }

        ShaderObjects m_Shaders;
        PassTestDevice* m_Device = nullptr;
        bool m_OwnsPassContext = false;

        // Compares object identity, so an equal-looking but different material is not found.
        // Returns null when no entry holds the variant.
        static Ref<StencilMaterialEntry> EntryOf(const Ref<TE::Material>& variant)
        {
            Ref<List<Ref<StencilMaterialEntry>>> entries = StencilMaterialCache::GetEntries();
            for (int32_t i = 0; i < entries->get_Count(); ++i)
                if (entries->get_Item(i)->customMat.GetObject() == variant.GetObject())
                    return entries->get_Item(i);
            return nullptr;
        }

        // Pass RecordingImage as T to have clip and cull calls logged.
        template<class T = Image>
        Ref<T> MakeImage(const char* name, const Ref<TE::GameObject>& parent, float w = 100, float h = 100)
        {
            return MakeElement(name, parent, w, h)->template AddComponent<T>();
        }
    };
}
