// The minimap's fog on the script side: the record's size and placement,
// the camera and brush it builds, the settings that act at once and those
// that wait for the next build, and what it leaves behind. Its pixels are
// the player process's (MinimapProcessTests.cpp).
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Minimap/MinimapFog.h"
#include "Scripts/Game/Minimap/MinimapTestSupport.h"
#include "Scripts/UI/Graphics/RawImage.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace MinimapTests
{
    using TE::Vector2;

    // Adds to the minimap fixture what the fog looks up by name: the reveal layer and its two
    // shaders. Each test calls MakeFog for a finished fog, then changes settings or the target and
    // runs frames to see what the fog's own update makes of them.
    class MinimapFogTest : public MinimapTest
    {
    protected:
        static constexpr int32_t kRevealLayer = 19;

        void SetUp() override
        {
            MinimapTest::SetUp();
            // The fog finds its layer by name, so the number is free; the tests compare it with
            // the camera's culling mask and the brush's layer.
            m_Tags->RegisterLayer(kRevealLayer, GameTexts::kMinimapRevealLayerName);
            // The shaders' own forms, for their colour properties.
            SerializedShader forms[2];
            BuildMinimapFogShaderForm(forms[0], GameTexts::kMinimapFogShader);
            BuildMinimapBrushShaderForm(forms[1], GameTexts::kMinimapBrushShader);
            for (const SerializedShader& form : forms)
            {
                Shader* shader = m_Shaders.Load(form);
                // A shader is found by name only if the mapper lists it. The object-to-name
                // entries go in first for both forms, and the reverse table is rebuilt once from
                // them after the loop.
                m_Mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, form.m_Name);
            }
            m_Mapper->m_Shaders.RebuildNameToObject();
        }

        void TearDown() override
        {
            MinimapTest::TearDown();
            m_Shaders.Clear();
        }

        // A view showing a 200 x 120 picture (border 10, 20 pixels a unit)
        // of the world from (0, 0) to (36, -20), and a fog beside it that
        // has built itself by the end of the first frame.
        Ref<MinimapFog> MakeFog(const Ref<TE::GameObject>& target = Ref<TE::GameObject>())
        {
            // The view must exist and hold its picture before the fog initialises, as the fog
            // takes its sizes from both. The frame in between lets the view start before SetMap
            // reaches it.
            Ref<MinimapView> view = MakeView();
            view->textureSettings->pixelsPerUnit = 20.0f;
            view->textureSettings->border = 10;
            RunFrames(1);
            Ref<TE::Texture2D> texture = New<TE::Texture2D>(256, 128, 4, false);
            // The sprite covers 200 x 120 of the 256 x 128 texture. Without the border of 10 on
            // each side 180 x 100 pixels remain for 36 x 20 world units, so 5 picture pixels make
            // one unit.
            view->SetMap(TE::Sprite::Create(texture, TE::Rect(0, 0, 200, 120), Vector2(0, 0), 20.0f), true, 0, 0, 36, -20);
            if (target)
                view->set_Target(target->get_transform());
            Ref<MinimapFog> fog = UiObject("MinimapFog", view->get_transform()->get_parent()->get_gameObject())->AddComponent<MinimapFog>();
            // Start only schedules Initialize among the delayed calls, so the fog is built during
            // this frame and not by AddComponent.
            RunFrames(1);
            return fog;
        }

        Ref<TE::GameObject> Placed(float x, float y)
        {
            Ref<TE::GameObject> object = MakeGameObject("Target");
            object->get_transform()->set_position(TE::Vector3(x, y, 0));
            return object;
        }

        // Clear flags and background colour are read from the engine's camera behind the script
        // object. It raises if the fog has built no camera, so tests assert initialized first.
        static ::Camera& NativeCamera(const Ref<MinimapFog>& fog) { return *Bindings::NativeOrRaise<::Camera>(fog->fogCamera.GetObject()); }

        ScopedGlobalManager<ScriptMapper> m_Mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
        ShaderObjects m_Shaders;
    };

    TEST_F(MinimapFogTest, TheRecordIsThePicturesPowerOfTwoSizeLinedUpWithItsInnerArea)
    {
        Ref<MinimapFog> fog = MakeFog();
        ASSERT_TRUE(fog->initialized);
        EXPECT_EQ(256, fog->fogTexture->get_width());
        EXPECT_EQ(128, fog->fogTexture->get_height());
        EXPECT_EQ(int32_t(TE::FilterMode::Point), Bindings::NativeOrRaise<::Texture>(fog->fogTexture.GetObject())->GetFilterMode());
        EXPECT_TRUE(fog->overlayImage->get_texture().GetObject() == fog->fogTexture.GetObject());
        EXPECT_EQ(Vector2(256, 128), fog->overlayRect->get_sizeDelta()) << "native size";
        EXPECT_EQ(TE::Vector3(5, 5, 5), fog->overlayRect->get_localScale()) << "a texel over a picture pixel";
        // Inner area 180 x 100 centred in the record.
        EXPECT_EQ(Vector2(38.0f / 256, 1.0f - 14.0f / 128), fog->overlayRect->get_pivot());

        // The camera sees the whole record, centred on the inner area
        // (world 36 x 20, 5 picture pixels a unit).
        Ref<TE::Camera> camera = fog->fogCamera;
        EXPECT_TRUE(NativeCamera(fog).GetOrthographic());
        // The orthographic size is half the visible height: 128 texels at 5 a unit are 25.6 units,
        // which gives 12.8.
        EXPECT_NEAR(128.0f / 5 * 0.5f, camera->get_orthographicSize(), 1e-3f);
        EXPECT_NEAR(18.0f, camera->get_transform()->get_position().x, 1e-3f);
        EXPECT_NEAR(-10.0f, camera->get_transform()->get_position().y, 1e-3f);
        EXPECT_EQ(1 << kRevealLayer, camera->get_cullingMask());
        // With any other flag the next frame would wipe the footprints gathered so far.
        EXPECT_EQ(uint32_t(TE::CameraClearFlags::Nothing), NativeCamera(fog).GetClearFlags()) << "after the first fill";
        EXPECT_TRUE(camera->get_targetTexture().GetObject() == fog->fogTexture.GetObject());
        EXPECT_EQ(kRevealLayer, fog->brushObject->get_layer());
        EXPECT_TRUE(fog->brushObject->get_transform()->get_parent().GetObject() == camera->get_transform().GetObject());
    }

    TEST_F(MinimapFogTest, TheBrushFollowsTheTargetAndHidesWithoutOne)
    {
        Ref<TE::GameObject> target = Placed(7, -4);
        Ref<MinimapFog> fog = MakeFog(target);
        ASSERT_TRUE(fog->initialized);
        EXPECT_TRUE(fog->brushObject->get_activeSelf());
        // The depth of 10 is the brush's own. The target stands at z = 0 here and moves to z = 3
        // below, and the brush stays at 10 both times.
        EXPECT_EQ(TE::Vector3(7, -4, 10), fog->brushObject->get_transform()->get_position());
        target->get_transform()->set_position(TE::Vector3(12, -9, 3));
        RunFrames(1);
        EXPECT_EQ(TE::Vector3(12, -9, 10), fog->brushObject->get_transform()->get_position());
        EXPECT_EQ(TE::Vector3(20, 20, 20), fog->brushObject->get_transform()->get_localScale());

        // The target is dropped through the view, since the fog keeps none of its own and asks the
        // view for it in each update.
        MinimapView::Instance->set_Target(Ref<TE::Transform>());
        RunFrames(1);
        EXPECT_FALSE(fog->brushObject->get_activeSelf()) << "nothing recorded without a target";
    }

    TEST_F(MinimapFogTest, TheBrushSizeAndAFullRevealActAtOnce)
    {
        Ref<MinimapFog> fog = MakeFog(Placed(3, -3));
        ASSERT_TRUE(fog->initialized);
        // No frame runs between the setter and the check, so the setter itself has to rescale the
        // brush already built.
        fog->set_BrushSize(8);
        EXPECT_EQ(TE::Vector3(8, 8, 8), fog->brushObject->get_transform()->get_localScale());

        // A full reveal takes the new colour at once.
        fog->set_RevealColor(TE::Color(1, 0, 0, 1));
        fog->RevealAll();
        // The default reveal colour is (0, 1, 0, 1), so red here proves that the fill read the new
        // value. The fill leaves its colour as the camera's background, while the flags must be
        // back at Nothing for recording to go on.
        EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), NativeCamera(fog).GetBackgroundColor());
        EXPECT_EQ(uint32_t(TE::CameraClearFlags::Nothing), NativeCamera(fog).GetClearFlags());
    }

    TEST_F(MinimapFogTest, WithoutAViewItStaysUnbuiltAndWhatItBuiltGoesWithIt)
    {
        {
            // Initialize raises inside a delayed call, so the exception ends up in the log and not
            // in this test. The capture has to allow errors for that.
            LogCapture log(LogCapture::kAllowErrors);
            Ref<MinimapFog> lonely = UiObject("Fog")->AddComponent<MinimapFog>();
            RunFrames(2);
            EXPECT_FALSE(lonely->initialized);
            // The failure comes before the camera is made, so no half-built camera is left behind.
            EXPECT_TRUE(lonely->fogCamera == nullptr);
            bool raised = false;
            for (const CapturedLogMessage& message : log.GetMessages())
                raised |= message.message.find("NullReferenceException") != std::string::npos;
            EXPECT_TRUE(raised);
        }

        Ref<MinimapFog> fog = MakeFog(Placed(1, -1));
        ASSERT_TRUE(fog->initialized);
        // The references are gathered before the fog goes, because its fields are the only way to
        // reach these objects.
        Ref<TE::Object> made[] = { fog->fogMaterial, fog->fogCamera->get_gameObject(), fog->fogTexture, fog->brushMaterial, fog->brushObject };
        TE::Object::Destroy(fog->get_gameObject());
        // Destroy takes effect at the end of the frame, so one frame must pass before the objects
        // count as gone.
        RunFrames(1);
        // The references in the array are still not null; the conversion to bool is what tells a
        // destroyed object from a live one.
        for (const Ref<TE::Object>& object : made)
            EXPECT_FALSE(TE::Object::op_Implicit(object));
    }
}
