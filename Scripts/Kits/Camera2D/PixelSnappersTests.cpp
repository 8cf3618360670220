// The snappers over a pixel camera made by the pixel camera's fixture, and
// over a real sprite renderer's sprite.
#include "Scripts/Kits/Camera2D/PixelCameraTestSupport.h"
#include <cmath>
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Kits/Camera2D/PixelSnappers.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace Camera2DTests;

    TEST_F(PixelCameraTest, SnappersUseTheArtGridAndASpritesCornerRemainder)
    {
        MakePixelCamera();
        Ref<PixelSnapper> snapper = MakeComponent<PixelSnapper>("Snapped");
        // Start has not run here, and the calculation reads the cached transform.
        snapper->CacheComponents();
        snapper->get_transform()->set_position(TE::Vector3(1.234f, 5.678f, 3));
        // At 100 pixels per unit 1.234 is 123.4 pixels and rounds to 123, while 5.678 is 567.8 and
        // rounds to 568. The depth passes through.
        const TE::Vector3 snapped = snapper->ComputeSnappedPosition();
        EXPECT_NEAR(1.23f, snapped.x, 1e-5f);
        EXPECT_NEAR(5.68f, snapped.y, 1e-5f);
        EXPECT_EQ(3.0f, snapped.z);

        // 0.375 is 1.5 pixels and rounds to 2, so the remainder is -0.125 units; 0.5 is exactly 2
        // pixels and leaves nothing.
        const TE::Vector2 offset = SpriteCornerPixelOffset(TE::Vector2(-0.375f, -0.5f), 4);
        EXPECT_EQ(TE::Vector2(-0.125f, 0), offset);
        PixelCamera::get_Main()->set_PixelsPerUnit(4);
        const TE::Vector3 shift(offset.x, offset.y, 0);
        // Repeats the base class's calculation by hand: 1 + 0.125 is 4.5 pixels, which goes to the
        // even 4, or 1 unit, and adding the shift gives 0.875.
        EXPECT_EQ(TE::Vector3(0.875f, 1, 0), PixelCamera::get_Main()->SnapToArtPixel(TE::Vector3(1, 1, 0) - shift) + shift);
        EXPECT_EQ("sprite", Raised<ArgumentNullException>([] { PixelSnapperBase::GetSpritePixelOffset(nullptr, 4); }));
    }

    // Runs the whole path from a native sprite through its renderer to the moved transform, so the
    // corner comes from real bounds rather than from given numbers.
    TEST_F(PixelCameraTest, ASnapperPutsARealSpritesLowerLeftCornerOnTheGrid)
    {
        MakePixelCamera()->set_PixelsPerUnit(4);
        // 3 x 4 pixels at 4 per unit about its centre: its box starts at
        // (-0.375, -0.5).
        ::Sprite* sprite = static_cast<::Sprite*>(Object::Produce(::Sprite::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        sprite->Initialize(nullptr, Rectf(0, 0, 3, 4), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0), 4);
        Ref<TE::GameObject> object = MakeGameObject("Sprite");
        object->AddComponent<TE::SpriteRenderer>()->set_sprite(Ref<TE::Sprite>::FromObject(Bindings::WrapperOf(sprite)));
        Ref<PixelSnapper> snapper = object->AddComponent<PixelSnapper>();
        snapper->get_transform()->set_position(TE::Vector3(1, 1, 0));
        // Start caches the sprite renderer, so the renderer has to be on the object by now.
        snapper->Start();
        // The corner then lies at 0.875 - 0.375 = 0.5 and 1 - 0.5 = 0.5, both whole multiples of
        // the 0.25 unit pixel.
        EXPECT_EQ(TE::Vector3(0.875f, 1, 0), snapper->get_transform()->get_position());

        // Without the alignment the pivot lands on the grid.
        snapper->set_AlignToSprite(false);
        // 0.9 is 3.6 pixels and rounds to 4, which is 1 unit. The calculation is called directly
        // because Start has already switched the component off in play mode.
        snapper->get_transform()->set_position(TE::Vector3(0.9f, 1, 0));
        EXPECT_EQ(TE::Vector3(1, 1, 0), snapper->ComputeSnappedPosition());
        // The object goes first, so that its renderer never refers to a deleted sprite. Destroying
        // the object does not take the sprite along, hence the separate call.
        TE::Object::DestroyImmediate(object);
        DestroySingleObject(sprite);
    }

    TEST_F(PixelCameraTest, APixelSnapperSnapsOnceInPlayModeAndEveryFrameInTheEditor)
    {
        MakePixelCamera();
        Ref<PixelSnapper> snapper = MakeComponent<PixelSnapper>("Snapped");
        // 0.004 is 0.4 pixels and rounds to 0.
        snapper->get_transform()->set_position(TE::Vector3(0.004f, 0, 0));
        snapper->Start();
        EXPECT_EQ(TE::Vector3(0, 0, 0), snapper->get_transform()->get_position());
        // Start snaps by calling LateUpdate, which disables the component after that one pass.
        EXPECT_FALSE(snapper->get_enabled());

        // From here the kit reports edit mode, in which LateUpdate leaves the component enabled
        // and later moves are snapped too: 0.016 is 1.6 pixels and ends at 0.02.
        KitPlayMode::Override(false, true);
        Ref<PixelSnapper> editing = MakeComponent<PixelSnapper>("Edited");
        editing->Start();
        editing->get_transform()->set_position(TE::Vector3(0.016f, 0, 0));
        editing->LateUpdate();
        EXPECT_NEAR(0.02f, editing->get_transform()->get_position().x, 1e-6f);
        EXPECT_TRUE(editing->get_enabled());
    }

    // Six steps of 0.004 cover 0.4 to 2.4 pixels, so the drawn position jumps between pixels 0, 1
    // and 2 while the exact one advances evenly.
    TEST_F(PixelCameraTest, AVisualSnapperDrawsOnTheGridAndKeepsTheLogicalPosition)
    {
        MakePixelCamera();
        Ref<VisualPixelSnapper> snapper = MakeComponent<VisualPixelSnapper>("Moving");
        Ref<TE::Transform> transform = snapper->get_transform();
        float x = 0.0f;
        for (int frame = 0; frame < 6; ++frame)
        {
            SCOPED_TRACE(frame);
            x += 0.004f;
            transform->set_position(TE::Vector3(x, 0, 0));
            const bool changed = frame % 2 == 0;
            // Set after the move, which would raise the flag. Alternating it shows that both
            // states survive the two quiet writes.
            transform->set_hasChanged(changed);
            snapper->LateUpdate();
            snapper->OnWillRenderObject();
            const float drawn = transform->get_position().x * 100.0f;
            // A drawn position on the grid is a whole number once multiplied by 100 pixels per
            // unit.
            EXPECT_FLOAT_EQ(std::round(drawn), drawn);
            snapper->OnRenderObject();
            // Exact equality is intended: the recorded value is written back as it was, so no
            // rounding error can build up over the frames.
            EXPECT_EQ(x, transform->get_position().x);
            EXPECT_EQ(changed, transform->get_hasChanged());
        }
    }
}

namespace
{
    using namespace Camera2DTests;

    TEST_F(PixelCameraTest, WithoutAPixelCameraASnapperWarnsAtEachAttemptInPlayModeOnly)
    {
        Ref<PixelSnapper> snapper = MakeComponent<PixelSnapper>("Alone");
        // Keeps the component enabled after its first pass.
        snapper->set_SnapEveryFrame(true);
        snapper->get_transform()->set_position(TE::Vector3(0.004f, 0, 0));
        {
            LogCapture log;
            // Start makes the first attempt through LateUpdate and the direct call makes the
            // second, which accounts for exactly two warnings.
            snapper->Start();
            snapper->LateUpdate();
            EXPECT_TRUE(log.ExpectMessage(KitTexts::kNoPixelCameraToSnapTo, kLogTypeWarning));
            EXPECT_TRUE(log.ExpectMessage(KitTexts::kNoPixelCameraToSnapTo, kLogTypeWarning));
            EXPECT_EQ(2u, log.GetMessages().size());
        }
        // Without a camera the calculation returns the position it was given, so nothing moves.
        EXPECT_EQ(TE::Vector3(0.004f, 0, 0), snapper->get_transform()->get_position());
        KitPlayMode::Override(false, true);
        LogCapture quiet;
        snapper->LateUpdate();
        EXPECT_TRUE(quiet.GetMessages().empty());
    }

    TEST_F(PixelCameraTest, AVisualSnapperSwitchedOffBeforeItsFirstCaptureStaysWhereItWoke)
    {
        MakePixelCamera();
        Ref<TE::GameObject> object = MakeGameObject("Woken");
        object->get_transform()->set_position(TE::Vector3(3.004f, 4, 0));
        Ref<VisualPixelSnapper> snapper = object->AddComponent<VisualPixelSnapper>();
        // Switching off runs OnDisable, which restores the recorded position before any LateUpdate
        // has recorded one. The position must therefore come from Awake, or the object would jump
        // to the field's initial value.
        snapper->set_enabled(false);
        EXPECT_EQ(TE::Vector3(3.004f, 4, 0), object->get_transform()->get_position());
    }
}
