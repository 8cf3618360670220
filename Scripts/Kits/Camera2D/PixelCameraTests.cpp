// The pixel camera's projection, settings, snapping and position keeping,
// the pointer gate and the kit checks.
#include <bit>
#include "Scripts/Kits/Camera2D/MotionValue.h"
#include "Scripts/Kits/Camera2D/PixelCameraTestSupport.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace
{
    using namespace Camera2DTests;

    // The expected sizes fit half the pixel height divided by density times scale, at 100 pixels
    // per unit against a 640 x 480 reference. At 1280 x 720 the ratios are 2 for width and 1.5 for
    // height: fit floors 1.5 to 1, giving 720 / 200 = 3.6, and cover takes 2, giving 1.8.
    // Reference height keeps 1.5 and gives 2.4.
    TEST_F(PixelCameraTest, ScaleModesGiveTheOrthographicSizeOfTheirRow)
    {
        struct Case
        {
            const char* name;
            int32_t width, height;
            PixelScaleMode mode;
            float size;
        };
        // In the last row both ratios are 0.5, which would floor to a scale of 0. Holding the
        // scale at 1 avoids a division by zero and gives 240 / 200 = 1.2.
        const Case cases[] = {
            { "unscaled", 1280, 720, PixelScaleMode::Unscaled, 3.6f },
            { "integer fit floors the smaller ratio", 1280, 720, PixelScaleMode::IntegerFit, 3.6f },
            { "integer cover ceils the larger ratio", 1280, 720, PixelScaleMode::IntegerCover, 1.8f },
            { "cover", 1280, 720, PixelScaleMode::Cover, 1.8f },
            { "reference height", 1280, 720, PixelScaleMode::ReferenceHeight, 2.4f },
            { "reference width", 1280, 720, PixelScaleMode::ReferenceWidth, 1.8f },
            { "integer fit below the reference keeps 1", 320, 240, PixelScaleMode::IntegerFit, 1.2f },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<PixelCamera> camera = MakePixelCamera(c.width, c.height);
            camera->set_ScaleMode(c.mode);
            camera->RecalculateProjection();
            EXPECT_NEAR(c.size, camera->get_Camera()->get_orthographicSize(), 1e-5f);
            // The two densities must stay reciprocal in every mode, or conversions from pixels to
            // units and back would disagree.
            EXPECT_FLOAT_EQ(1.0f, camera->get_EffectivePixelsPerUnit() * camera->get_EffectiveUnitsPerPixel());
        }
        Ref<PixelCamera> plain = MakePixelCamera();
        // 1280 x 720 pixels at 100 per unit span 12.8 x 7.2 units, and the left edge lies half the
        // width from a centre at x = 0.
        EXPECT_NEAR(12.8f, plain->get_WorldViewSize().x, 1e-4f);
        EXPECT_NEAR(7.2f, plain->get_WorldViewSize().y, 1e-4f);
        EXPECT_NEAR(-6.4f, plain->get_WorldViewMin().x, 1e-4f);
    }

    // The projection is computed from the even size, so 721 rows give 720 / 200 = 3.6 and not
    // 3.605. An odd size would put the view's centre in the middle of a pixel.
    TEST_F(PixelCameraTest, AnOddRectangleRendersEvenAndAnEmptyOneKeepsTheProjection)
    {
        Ref<PixelCamera> camera = MakePixelCamera(1281, 721);
        Ref<TE::Camera> engineCamera = camera->get_Camera();
        EXPECT_NEAR(3.6f, engineCamera->get_orthographicSize(), 1e-5f);
        // The even pixel rectangle holds just between these two callbacks. OnPreRender also
        // publishes the camera as the rendering one, and OnPostRender has to undo both, which
        // leaves the full 1 x 1 viewport checked below.
        camera->OnPreRender();
        EXPECT_EQ(camera, PixelCamera::get_Rendering());
        EXPECT_FLOAT_EQ(1280.0f, engineCamera->get_pixelRect().get_width());
        EXPECT_FLOAT_EQ(720.0f, engineCamera->get_pixelRect().get_height());
        camera->OnPostRender();
        EXPECT_FALSE(PixelCamera::get_Rendering());
        EXPECT_FLOAT_EQ(1.0f, engineCamera->get_rect().get_width());
        EXPECT_FLOAT_EQ(1.0f, engineCamera->get_rect().get_height());

        // With no width there is nothing to project onto. Zoom 2 would otherwise halve the size to
        // 1.8, so the unchanged 3.6 and 12.8 show that the last valid projection was kept.
        m_Screen.width = 0;
        camera->set_Zoom(2);
        EXPECT_NEAR(3.6f, engineCamera->get_orthographicSize(), 1e-5f);
        EXPECT_NEAR(12.8f, camera->get_WorldViewSize().x, 1e-4f);
    }

    TEST_F(PixelCameraTest, SettingsRefuseBadDensitiesAndClampTheZoom)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        // Tiny densities are legal as long as their reciprocal is finite: 1 / 1e-30 still fits a
        // float, while 1 / 1e-44 overflows to infinity and is refused below with zero and the
        // negatives.
        camera->set_PixelsPerUnit(1e-30f);
        EXPECT_FLOAT_EQ(1e-30f, camera->get_PixelsPerUnit());
        camera->set_PixelsPerUnit(100);
        for (float bad : { 0.0f, -1.0f, 1e-44f })
        {
            EXPECT_EQ(KitTexts::kInvalidPixelsPerUnit, Raised<InvalidOperationException>([&] { camera->set_PixelsPerUnit(bad); }));
            // A refused value must leave the former density in place, so the setter has to check
            // before it stores.
            EXPECT_FLOAT_EQ(100.0f, camera->get_PixelsPerUnit());
        }
        for (float low : { 0.0f, -2.0f })
        {
            camera->set_Zoom(low);
            EXPECT_FLOAT_EQ(0.0001f, camera->get_Zoom());
            // Going back to 1 makes the next low value a real change again, since setting an equal
            // zoom does nothing.
            camera->set_Zoom(1);
        }
        // The 9 is planted behind the pixel camera's back. Any recomputation would overwrite it,
        // so its survival proves that the setter returned early.
        camera->get_Camera()->set_orthographicSize(9);
        camera->set_Zoom(1);
        EXPECT_FLOAT_EQ(9.0f, camera->get_Camera()->get_orthographicSize()) << "the same zoom does not recompute";
    }

    // The camera keeps an exact position beside the snapped one it writes to the transform. These
    // steps check the rounding, then that the difference between the two survives moves made
    // directly on the transform.
    TEST_F(PixelCameraTest, SnapsHalfToEvenAndCarriesOtherCodesMovesWithoutDrift)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        camera->set_PixelsPerUnit(4);
        // At 4 pixels per unit 0.125 is 0.5 pixels and goes to 0, while 0.375 is 1.5 pixels and
        // goes to 2, which is 0.5 units. Rounding halves up would give 0.25 for x. The depth is
        // not snapped.
        EXPECT_EQ(TE::Vector3(0, 0.5f, -10), camera->SnapToArtPixel(TE::Vector3(0.125f, 0.375f, -10)));

        camera->set_PixelsPerUnit(100);
        camera->set_SnapMode(PixelSnapMode::ArtPixel);
        camera->SetPosition(1.004f, 2, -10);
        EXPECT_EQ(TE::Vector3(1.0f, 2, -10), camera->get_transform()->get_position());
        // The transform showed 1.0 for an exact 1.004. A direct move to 2.0 is taken as a move of
        // the snapped position, so the remainder of 0.004 is carried over and the exact position
        // becomes 2.004.
        camera->get_transform()->set_position(TE::Vector3(2.0f, 2, -10));
        EXPECT_NEAR(2.004f, camera->get_Position().x, 1e-5f);
        // Repeated recalculation must not add the remainder again; five wrong passes would have
        // shifted x by 0.02.
        for (int i = 0; i < 5; ++i)
            camera->RecalculateProjection();
        EXPECT_NEAR(2.004f, camera->get_Position().x, 1e-5f);
        EXPECT_EQ(TE::Vector3(2.0f, 2, -10), camera->get_transform()->get_position());

        // The motion value's third component does not reach the depth, which stays at -10. Reading
        // the value back gives the exact 3.004 and not the snapped 3.0.
        camera->ApplyMotionValue(MotionValue(3.004f, 1, 2));
        EXPECT_EQ(TE::Vector3(3.0f, 1, -10), camera->get_transform()->get_position());
        EXPECT_TRUE(MotionValue(3.004f, 1, 2) == camera->GetMotionValue());
    }

    // A disabled camera must not be handed out even though it still exists, and a destroyed one
    // must not block the search for its successor.
    TEST_F(PixelCameraTest, MainIgnoresADisabledCameraAndFindsANewOneAfterDestruction)
    {
        Ref<PixelCamera> first = MakePixelCamera();
        EXPECT_EQ(first, PixelCamera::get_Main());
        first->set_enabled(false);
        EXPECT_FALSE(PixelCamera::get_Main());
        TE::Object::DestroyImmediate(first->get_gameObject());
        Ref<PixelCamera> second = MakePixelCamera();
        EXPECT_EQ(second, PixelCamera::get_Main());
    }

    TEST_F(PixelCameraTest, TheUiGateAsksTheCurrentEventSystem)
    {
        MakeComponent<UiPointerInputGate>("Gate");
        // The gate component registered itself when it was enabled, so the static call reaches it
        // and dereferences the missing event system.
        TarvoUI::EventSystem::set_current(nullptr);
        EXPECT_THROW(PointerInputGate::CanUsePointer(1, 2), NullReferenceException*);
        // A system without a module has no pointer over anything.
        Ref<TarvoUI::EventSystem> system = MakeComponent<TarvoUI::EventSystem>("EventSystem");
        EXPECT_TRUE(PointerInputGate::CanUsePointer(1, 2));
        // Disabling the system also withdraws it as the current one.
        system->set_enabled(false);
        EXPECT_TRUE(TarvoUI::EventSystem::get_current().IsNull());
    }

    TEST_F(PixelCameraTest, TheGateFallsBackToTheSharedOpenGate)
    {
        Ref<ScriptObject> open = OpenPointerInputGate::get_Instance();
        EXPECT_TRUE(PointerInputGate::CanUsePointer(1, 2));
        // The fallback is compared by identity: it has to be the one shared instance, not a fresh
        // gate for each query.
        EXPECT_EQ(open, CurrentGate());

        Ref<UiPointerInputGate> first = MakeComponent<UiPointerInputGate>("First");
        EXPECT_EQ(Ref<ScriptObject>(first), CurrentGate());
        // Destroying the component runs its OnDisable, which empties the slot; the next read then
        // installs the open gate.
        TE::Object::DestroyImmediate(first);
        EXPECT_EQ(open, CurrentGate());

        Ref<UiPointerInputGate> second = MakeComponent<UiPointerInputGate>("Second");
        Ref<UiPointerInputGate> third = MakeComponent<UiPointerInputGate>("Third");
        // OnDisable empties the slot whichever gate is in it. The third gate was installed last
        // and is still alive, yet the open gate answers from here on.
        second->set_enabled(false);
        EXPECT_EQ(open, CurrentGate());
        EXPECT_TRUE(third);
    }

    TEST_F(PixelCameraTest, KitChecksTellDestroyedObjectsAndPlayMode)
    {
        Ref<TE::GameObject> object = MakeGameObject("Gone");
        EXPECT_FALSE(CameraKitChecks::IsNullOrDestroyed(object));
        TE::Object::DestroyImmediate(object);
        // The reference itself is not null after destruction, so a plain null test would miss this
        // case. The string below has no engine object behind it and therefore counts as alive.
        EXPECT_TRUE(CameraKitChecks::IsNullOrDestroyed(object));
        EXPECT_TRUE(CameraKitChecks::IsNullOrDestroyed(nullptr));
        EXPECT_FALSE(CameraKitChecks::IsNullOrDestroyed(Text("plain")));
        EXPECT_EQ("<none>", Raised<InvalidOperationException>([] { CameraKitChecks::RequirePlayMode(nullptr); }));
        // Up to here play mode was on and the check raised nothing. Outside it, a null message
        // selects the default text and any given message is used as it stands.
        KitPlayMode::Override(false, true);
        EXPECT_EQ(KitTexts::kPlayModeRequired, Raised<InvalidOperationException>([] { CameraKitChecks::RequirePlayMode(nullptr); }));
        EXPECT_EQ("edit", Raised<InvalidOperationException>([] { CameraKitChecks::RequirePlayMode(Text("edit")); }));
    }
}

namespace
{
    using namespace Camera2DTests;

    // Implements both interfaces and returns its input, so the test can watch which slots the
    // object fills without altering the camera's values.
    class TarvoBothConstraints : public ScriptObject, public IPositionConstraint, public IZoomConstraint
    {
        TARVO_CLASS_NAMED(TarvoBothConstraints, ScriptObject, "TarvoBothConstraints", "Camera2DTests", "Camera2DTests.dll", IPositionConstraint, IZoomConstraint)
    public:
        TE::Vector3 ConstrainPosition(TE::Vector3 position) override { return position; }
        float ConstrainZoom(float zoom) override { return zoom; }
    };

    class TarvoZoomOnly : public ScriptObject, public IZoomConstraint
    {
        TARVO_CLASS_NAMED(TarvoZoomOnly, ScriptObject, "TarvoZoomOnly", "Camera2DTests", "Camera2DTests.dll", IZoomConstraint)
    public:
        float ConstrainZoom(float zoom) override { return zoom; }
    };

    // An object that serves both kinds is treated as one constraint: setting it through either
    // slot's setter concerns the other slot too.
    TEST_F(PixelCameraTest, AConstraintOfBothKindsFillsBothSlotsUntilReplacedInOne)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoBothConstraints> both = New<TarvoBothConstraints>();
        camera->SetPositionConstraint(both);
        EXPECT_EQ(Ref<ScriptObject>(both), As<ScriptObject>(camera->get_ZoomConstraint()));
        EXPECT_EQ(Ref<ScriptObject>(both), As<ScriptObject>(camera->get_PositionConstraint()));

        Ref<TarvoZoomOnly> zoomOnly = New<TarvoZoomOnly>();
        // The old object sat in both slots, so replacing it in one removes it from the other as
        // well. The new one has no position side, which leaves that slot empty.
        camera->SetZoomConstraint(zoomOnly);
        EXPECT_EQ(Ref<ScriptObject>(zoomOnly), As<ScriptObject>(camera->get_ZoomConstraint()));
        EXPECT_FALSE(camera->get_PositionConstraint());

        camera->SetPositionConstraint(both);
        // Clearing one slot clears its partner by the same rule.
        camera->SetPositionConstraint(nullptr);
        EXPECT_FALSE(camera->get_PositionConstraint());
        EXPECT_FALSE(camera->get_ZoomConstraint());
    }
}

namespace
{
    using namespace Camera2DTests;

    TEST_F(PixelCameraTest, MotionValuesCompareApproximatelyAndHashTheirBits)
    {
        const MotionValue value(1.5f, -2, 0.25f);
        // This is the chain ((17 * 23 + x) * 23 + y) * 23 + z multiplied out: 17 * 23 * 23 * 23 =
        // 206839 and 23 * 23 = 529. Unsigned arithmetic lets it wrap, where signed overflow would
        // be undefined.
        const uint32_t expected = 206839u + std::bit_cast<uint32_t>(1.5f) * 529u + std::bit_cast<uint32_t>(-2.0f) * 23u + std::bit_cast<uint32_t>(0.25f);
        EXPECT_EQ(static_cast<int32_t>(expected), value.GetHashCode());
        EXPECT_TRUE(value == MotionValue(1.5f, -2, 0.25f + 1e-8f));
        EXPECT_FALSE(value == MotionValue(1.5f, -2, 0.3f));
        EXPECT_TRUE(value.Equals(Box<MotionValue>::New(value)));
        // Three equal numbers are not enough; the boxed type has to match too.
        EXPECT_FALSE(value.Equals(Box<TE::Vector3>::New(TE::Vector3(1.5f, -2, 0.25f))));
        EXPECT_TRUE(MotionValue::get_Zero() == value + -value);
        EXPECT_EQ("(1.5, -2, 0.25)", value.ToString()->ToUTF8());
    }
}
