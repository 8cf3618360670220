/*
 * The tests drive the minimap through whole frames and compare positions, colours and lifetimes
 * with numbers worked out by hand. A first fixture builds a view whose picture gives round scales;
 * a second adds a player that becomes the view's target, so that marker icons can be measured from
 * it. Scrolling and icon placement are updated by frames, so a test moves an object, runs a frame
 * and only then reads the result. Objects that must vanish are followed through references taken
 * before the change.
 */
#include <algorithm>
#include "Scripts/Game/Minimap/MinimapTestSupport.h"

namespace MinimapTests
{
    using TE::Vector2;

    // A 57 x 42 picture (border 10) at 20 pixels a unit over the world from
    // (0, 0) to (37, -22): 5 view units a world unit, y flipped.
    class MinimapViewTest : public MinimapTest
    {
    protected:
        Ref<TE::Sprite> Picture()
        {
            // The texture is larger than the picture: the sprite's 57 x 42 rectangle, not the 64 x
            // 64 texture, sets the size that the mapping works with.
            Ref<TE::Texture2D> texture = New<TE::Texture2D>(64, 64, 4, false);
            return TE::Sprite::Create(texture, TE::Rect(0, 0, 57, 42), Vector2(0, 0), 20.0f);
        }

        Ref<MinimapView> ViewWithPicture(Vector2 frameSize = Vector2(200, 200))
        {
            Ref<MinimapView> view = MakeView(frameSize);
            RunFrames(1);
            // Without its border of 10 on each side the picture is 37 x 22 pixels, as many as the
            // world units it covers, so here one pixel stands for one world unit. The corners run
            // from the top down, which makes the second y negative.
            view->SetMap(Picture(), true, 0, 0, 37, -22);
            return view;
        }

        Ref<TE::GameObject> Placed(const char* name, float x, float y)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->get_transform()->set_position(TE::Vector3(x, y, 0));
            return object;
        }

        static void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what)
        {
            // The tolerance absorbs the float rounding of a trip through the scales and back.
            EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << ": " << Show(actual);
            EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << ": " << Show(actual);
        }
    };

    TEST_F(MinimapViewTest, TheMappingFollowsTheTargetAndTheConversionsRoundTrip)
    {
        Ref<MinimapView> view = ViewWithPicture();
        ExpectNear(view->viewScale, Vector2(5, -5), "view scale");
        ExpectNear(view->mapViewSize, Vector2(185, 110), "inner area");
        // The pivot's y counts from the bottom, so the top left inner corner is at 10 / 57 across
        // and 1 - 10 / 42 up. With the pivot there, an anchored position of zero puts world (0, 0)
        // at the view's centre.
        ExpectNear(view->mapRect->get_pivot(), Vector2(10.0f / 57, 1 - 10.0f / 42), "pivot on the inner corner");
        Ref<TE::GameObject> target = Placed("Target", 0, 0);
        view->set_Target(target->get_transform());
        // 4.5 lies above the mapped world and the other values lie on or inside its edge; the
        // picture must follow in both cases, without stopping at the border.
        for (float k : { 0.0f, -3.0f, 4.5f, -21.0f })
        {
            target->get_transform()->set_position(TE::Vector3(0, k, 0));
            RunFrames(1);
            ExpectNear(view->WorldToView(Vector2(0, k)), Vector2(0, 0), "target at " + std::to_string(k));
            EXPECT_GT(view->WorldToView(Vector2(0, k + 1)).y, 0.0f) << "above the target is up";
            // At k = -3 the target is 15 view units below the inner corner, so the picture has to
            // move up by 15 to bring it to the centre.
            ExpectNear(view->mapRect->get_anchoredPosition(), Vector2(0, k * -5), "map layer");
        }
        // (-4, 2) lies outside the mapped rectangle: the conversions extend past the picture and
        // do not clamp.
        for (Vector2 world : { Vector2(3, -7), Vector2(36.5f, -0.25f), Vector2(-4, 2) })
        {
            ExpectNear(view->ViewToWorld(view->WorldToView(world)), world, "world " + Show(world));
            const Vector2 pixels = view->WorldToPixel(world);
            ExpectNear(view->PixelToWorld(pixels), world, "pixels of " + Show(world));
            ExpectNear(view->ViewToPixel(view->PixelToView(pixels)), pixels, "view of pixels " + Show(pixels));
        }
        EXPECT_FLOAT_EQ(view->ViewToPixels(view->PixelsToView(7)), 7.0f);
    }

    TEST_F(MinimapViewTest, BeforeAnyPictureTheMapSitsAtTheOrigin)
    {
        Ref<MinimapView> view = MakeView();
        // The target is far from the origin, so any scrolling done without a picture would show up
        // in both values.
        view->set_Target(Placed("Target", 12, -30)->get_transform());
        RunFrames(2);
        ExpectNear(view->mapRect->get_anchoredPosition(), Vector2(0, 0), "map layer");
        ExpectNear(view->scrollOffset, Vector2(0, 0), "scroll");
    }

    TEST_F(MinimapViewTest, AReplacedPictureIsDestroyedOnlyWhenOwned)
    {
        Ref<MinimapView> view = ViewWithPicture();
        // These references are taken before the replacement, because afterwards the view no longer
        // leads to the old sprite. A destroyed object compares equal to null even while a
        // reference to it is held.
        Ref<TE::Sprite> owned = view->mapImage->get_sprite();
        Ref<TE::Texture2D> ownedTexture = owned->get_texture();
        Ref<TE::Sprite> lent = Picture();
        view->SetMap(lent, false, 0, 0, 37, -22);
        // The frame gives a deferred destroy time to take effect before the references are
        // compared.
        RunFrames(1);
        EXPECT_TRUE(owned == nullptr);
        EXPECT_TRUE(ownedTexture == nullptr);
        EXPECT_FALSE(view->ownsMapSprite);
        view->SetMap(Picture(), true, 0, 0, 37, -22);
        RunFrames(1);
        EXPECT_TRUE(lent != nullptr) << "a lent picture outlives its replacement";
        EXPECT_TRUE(lent->get_texture() != nullptr);
    }

    TEST_F(MinimapViewTest, TheFrameClampsToItsCircleOrRectangle)
    {
        // A circle pulls a point in along its direction: a 200 x 100 frame has radius 50, so (0,
        // -80) becomes (0, -50), while (30, 30), about 42.4 from the centre, stays. A rectangle
        // limits each axis by itself: half of 80 x 40 is 40 and 20, so (-60, 10) becomes (-40,
        // 10).
        struct Case
        {
            Vector2 size;
            int32_t shape;
            Vector2 point, clamped;
        };
        const Case cases[] = {
            { Vector2(200, 100), MinimapFrame::kCircle, Vector2(100, 0), Vector2(50, 0) },
            { Vector2(200, 100), MinimapFrame::kCircle, Vector2(30, 30), Vector2(30, 30) },
            { Vector2(200, 100), MinimapFrame::kCircle, Vector2(0, -80), Vector2(0, -50) },
            { Vector2(80, 40), MinimapFrame::kRectangle, Vector2(-60, 10), Vector2(-40, 10) },
            { Vector2(80, 40), MinimapFrame::kRectangle, Vector2(30, -25), Vector2(30, -20) },
        };
        for (const Case& c : cases)
        {
            MakeView(c.size, c.shape);
            Ref<MinimapFrame> frame = MinimapFrame::Instance;
            // The radius is half the shorter side for both shapes, so the rectangle cases expect
            // 20.
            EXPECT_EQ(frame->radius, std::min(c.size.x, c.size.y) * 0.5f);
            ExpectNear(frame->Clamp(c.point), c.clamped, "shape " + std::to_string(c.shape) + " " + Show(c.point));
            DestroyAll();
        }
        MakeView(Vector2(80, 40), 2);
        // The capture has to exist before Clamp is called, since the unknown shape is reported as
        // an error while the point comes back unchanged.
        LogCapture log(LogCapture::kAllowErrors);
        ExpectNear(MinimapFrame::Instance->Clamp(Vector2(500, 1)), Vector2(500, 1), "unknown shape");
        EXPECT_TRUE(log.ExpectMessage("MinimapFrame: unknown frame shape 2; the point is not clamped.", kLogTypeError));
    }

    // Markers on a 200 x 200 round frame (radius 100), the target at (10, -5).
    class MinimapMarkerTest : public MinimapViewTest
    {
    protected:
        void SetUp() override
        {
            MinimapViewTest::SetUp();
            m_View = ViewWithPicture();
            Ref<TE::GameObject> player = Placed("Player", 10, -5);
            m_Setter = player->AddComponent<MinimapTargetSetter>();
            // The frame lets the setter hand over its transform and the view scroll to it before a
            // test adds markers.
            RunFrames(1);
        }

        void TearDown() override
        {
            // Both members are static and would otherwise carry their references into the next
            // test, so they are emptied before the base class tears down.
            m_View = Ref<MinimapView>();
            m_Setter = Ref<MinimapTargetSetter>();
            MinimapViewTest::TearDown();
        }

        Ref<MinimapMarker> Marker(const char* name, float x, float y, bool onFrame = true)
        {
            Ref<TE::GameObject> object = Placed(name, x, y);
            // The object is inactive while the component is added, which holds back its Awake
            // until the container choice and colour are set. Adding it to an active object would
            // wake it with the defaults.
            object->SetActive(false);
            Ref<MinimapMarker> marker = object->AddComponent<MinimapMarker>();
            marker->useEdgeFrame = onFrame;
            marker->iconColor = TE::Color(1, 0, 0, 1);
            object->SetActive(true);
            return marker;
        }

        static inline StaticRef<MinimapView> m_View;
        static inline StaticRef<MinimapTargetSetter> m_Setter;
    };

    TEST_F(MinimapMarkerTest, TheTargetSetterHandsOverItsObjectAndStops)
    {
        EXPECT_TRUE(m_View->target == m_Setter->get_transform());
        EXPECT_FALSE(m_Setter->get_enabled());
    }

    TEST_F(MinimapMarkerTest, IconsFollowTheMappingClampedOnTheFrameAndFadeWithDistance)
    {
        // Places are offsets from the target times 5: x = 50 is 40 world units away, so 200 view
        // units, cut to 100 on the frame. The fade goes by world distance: 105 units give half
        // alpha and 110 give none. The last case is 130 units away and stays invisible although
        // its icon is clamped to the edge.
        struct Case
        {
            float x, y;
            bool onFrame;
            Vector2 place;
            float alpha;
        };
        // 5 view units a world unit from the target at (10, -5).
        const Case cases[] = {
            { 12, -5, true, Vector2(10, 0), 1.0f },
            { 10, 3, true, Vector2(0, 40), 1.0f },
            { 50, -5, true, Vector2(100, 0), 1.0f },
            { 50, -5, false, Vector2(200, 0), 1.0f },
            { 115, -5, false, Vector2(525, 0), 0.5f },
            { 120, -5, false, Vector2(550, 0), 0.0f },
            { 10, -135, true, Vector2(0, -100), 0.0f },
        };
        for (const Case& c : cases)
        {
            Ref<MinimapMarker> marker = Marker("Enemy", c.x, c.y, c.onFrame);
            RunFrames(1);
            const std::string what = Show(Vector2(c.x, c.y));
            EXPECT_TRUE(marker->iconTransform->get_parent() == (c.onFrame ? MinimapFrame::Instance->get_transform() : m_View->get_transform())) << what;
            EXPECT_EQ(Utf8(marker->iconTransform->get_gameObject()->get_name()), "Enemy (minimap)");
            ExpectNear(marker->iconTransform->get_anchoredPosition(), c.place, what);
            EXPECT_NEAR(marker->icon->get_color().a, c.alpha, 1e-4f) << what;
            // Fading may change only the alpha; the marker's red must come through untouched.
            EXPECT_EQ(marker->icon->get_color().r, 1.0f) << what;
            EXPECT_EQ(marker->icon->get_color().g, 0.0f) << what;
            TE::Object::DestroyImmediate(marker->get_gameObject());
        }
    }

    TEST_F(MinimapMarkerTest, SwitchingTheContainerMovesTheIconAndDestroyingTheMarkerRemovesIt)
    {
        Ref<MinimapMarker> marker = Marker("Goal", 12, -5);
        RunFrames(1);
        Ref<TE::GameObject> holder = marker->iconTransform->get_gameObject();
        marker->set_UseEdgeFrame(false);
        // The icon changes its parent inside the setter, so no frame is run before the check.
        EXPECT_TRUE(holder->get_transform()->get_parent() == m_View->get_transform());
        EXPECT_FALSE(marker->onEdgeFrame);
        marker->set_UseEdgeFrame(true);
        EXPECT_TRUE(holder->get_transform()->get_parent() == MinimapFrame::Instance->get_transform());
        // The icon hangs under the frame, not under the marker's object, so it does not go with
        // that object by itself; the marker has to remove it.
        TE::Object::Destroy(marker->get_gameObject());
        RunFrames(1);
        EXPECT_TRUE(holder == nullptr);
    }

    TEST_F(MinimapMarkerTest, AMarkerWithoutItsContainerFailsToWake)
    {
        // Markers use the edge frame by default here, so emptying its instance leaves this one
        // without a container when it wakes.
        MinimapFrame::Instance = Ref<MinimapFrame>();
        LogCapture log(LogCapture::kAllowErrors);
        Ref<MinimapMarker> marker = Marker("Lost", 0, 0);
        EXPECT_TRUE(marker->icon == nullptr);
        // The exception does not reach the test through SetActive; it shows only as a logged
        // message, so the messages are searched for its name.
        bool raised = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            raised |= message.message.find("NullReferenceException") != std::string::npos;
        EXPECT_TRUE(raised);
    }
}
