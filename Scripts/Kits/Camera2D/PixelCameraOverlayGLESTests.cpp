// The pixel camera overlay drawn by the player's frame on the OpenGL ES
// device over a headless context: its copy of the resource material of the
// overlay shader, the densities it writes, its colour over the whole view
// and, with the keyword, the art-pixel cells' lines.
#include <cctype>
#include <gtest/gtest.h>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/Camera2D/PixelCameraOverlay.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace
{
    using namespace Camera2DKit;
    namespace TE = TarvoEngine;

    class PixelCameraOverlayOnGLES : public PlayerFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            PlayerFrameGLESTest::SetUp();
            // Outside play mode the overlay's copy goes at once with it.
            KitPlayMode::Override(false, true);
        }
        void TearDown() override
        {
            // Loading the resource unloads it: it may be gone already.
            if (Object* asset = InstanceIDToObject(m_AssetID))
                DestroySingleObject(asset);
            PlayerFrameGLESTest::TearDown();
            KitPlayMode::ClearOverride();
        }

        // The overlay shader's material under the overlay's resource path.
        void AddOverlayResource()
        {
            SerializedShader form;
            BuildPixelOverlayShaderForm(form, kNoProgramBlobIndex);
            Shader* shader = objects.Load(form);
            ASSERT_TRUE(shader->IsSupported());
            Material* asset = Material::CreateMaterial(shader, 0);
            asset->SetIsPersistent(true);
            m_AssetID = asset->GetInstanceID();
            core::string path(KitTexts::kOverlayMaterialPath);
            for (char& c : path)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m_Resources->AddPath(path, PPtr<Object>(asset->GetInstanceID()));
        }

        // A pixel camera with an overlay of the mode, green, over a blue
        // clear; the overlay.
        Ref<PixelCameraOverlay> MakeOverlaidCamera(OverlayMode mode, int32_t cellSize)
        {
            // The scissored device clear stands for the drawn clear quad,
            // whose built-in shader the test does not load.
            GetGraphicsCaps().clearHonorsViewport = true;
            AddOverlayResource();
            const Camera& camera = AddCamera(0.0f, ColorRGBAf(0, 0, 1, 1), Rectf(0, 0, 1, 1), ~0u);
            const Ref<TE::GameObject> object = Ref<TE::GameObject>::FromObject(Bindings::WrapperOf(camera.GetGameObject()));
            object->AddComponent<PixelCamera>();
            Ref<PixelCameraOverlay> overlay = object->AddComponent<PixelCameraOverlay>();
            overlay->set_Mode(mode);
            overlay->set_Color(TE::Color(0.0f, 1.0f, 0.0f, 1.0f));
            overlay->set_CellSize(cellSize);
            return overlay;
        }

        static Camera& CameraOf(const Ref<PixelCameraOverlay>& overlay)
        {
            return *Bindings::NativeOrRaise<Camera>(overlay->get_gameObject()->GetComponent<TE::Camera>().GetObject());
        }

        int32_t m_AssetID = 0;
        ScopedGlobalManager<ResourceManager> m_Resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
    };

    TEST_F(PixelCameraOverlayOnGLES, TheOverlayColourCoversTheWholeTarget)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        const Ref<PixelCameraOverlay> overlay = MakeOverlaidCamera(OverlayMode::WithoutKeyword, 2);
        PlayerRenderAllDisplays(false);
        ExpectPixels(ReadBackBuffer(),
            {
                { 0, 0, 0, 255, 0 },
                { 568, 320, 0, 255, 0 },
                { 1135, 0, 0, 255, 0 },
                { 0, 639, 0, 255, 0 },
                { 1135, 639, 0, 255, 0 },
            });

        // Art pixels per unit and per camera pixel, each over the cell size.
        ASSERT_TRUE(TE::Object::op_Implicit(overlay->material));
        Material& copy = *Bindings::NativeOrRaise<Material>(overlay->material.GetObject());
        EXPECT_FLOAT_EQ(copy.GetFloat(Varnith::MakeFastPropertyName(KitTexts::kOverlayDensityProperty)), 50.0f);
        EXPECT_FLOAT_EQ(copy.GetFloat(Varnith::MakeFastPropertyName(KitTexts::kOverlayScreenDensityProperty)),
            CameraOf(overlay).GetOrthographicSize() * 2.0f / 640.0f * 100.0f / 2.0f);
    }

    TEST_F(PixelCameraOverlayOnGLES, WithTheKeywordOnlyTheCellLinesAreDrawn)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        // 100 art pixels per unit, one per camera pixel at this screen: a
        // cell of 4 is 4 camera pixels, its line 1 wide. The view's centre
        // (568, 320), world 0, starts a cell.
        const Ref<PixelCameraOverlay> overlay = MakeOverlaidCamera(OverlayMode::WithKeyword, 4);
        PlayerRenderAllDisplays(false);
        ASSERT_FLOAT_EQ(CameraOf(overlay).GetOrthographicSize(), 3.2f);
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        for (int32_t y : { 0, 1, 2, 3, 316, 317, 318, 319, 320, 321, 639 })
            for (int32_t x : { 0, 1, 2, 3, 564, 565, 566, 567, 568, 569, 1135 })
            {
                const bool line = x % 4 == 0 || y % 4 == 0;
                ExpectPixels(pixels, { { x, y, 0, line ? 255 : 0, line ? 0 : 255 } });
            }
    }
}
