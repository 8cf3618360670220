// The kit's motion component, constraints and boundaries in the pipeline.
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Kits/Camera2D/ConstraintComponents.h"
#include "Scripts/Kits/Camera2D/FollowTargets.h"
#include "Scripts/Kits/Camera2D/MotionTestSupport.h"

namespace
{
    using namespace Camera2DTests;

    // Hands back the transform, so an object can be made, placed and used as a target in one
    // expression.
    Ref<TE::Transform> PlacedAt(Ref<TE::GameObject> object, float x, float y)
    {
        Ref<TE::Transform> transform = object->get_transform();
        transform->set_position(TE::Vector3(x, y, 0));
        return transform;
    }

    TEST_F(MotionTest, FollowTargetsMovesOntoTheAverageAndStepsAsideWhenItsTargetsAreGone)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        camera->SetPosition(1, 1, -10);
        Ref<FollowTargets> follow = AddModule<FollowTargets>(camera);
        // Targets at (0, 0) and (4, 2) average to (2, 1). From (1, 1) that is a delta of (1, 0),
        // and the camera's depth of -10 must survive.
        follow->set_Target(PlacedAt(MakeGameObject("A"), 0, 0));
        follow->get_Targets()->Add(PlacedAt(MakeGameObject("B"), 4, 2));
        camera->get_Pipeline()->Update();
        EXPECT_TRUE(MotionValue(1, 0, 0) == camera->get_MotionStates()->Lookup(follow)->get_Delta());
        EXPECT_EQ(TE::Vector3(2, 1, -10), camera->get_Position());

        Ref<TarvoTestMover> mover = AddModule<TarvoTestMover>(camera);
        mover->delta = MotionValue(0, 1, 0);
        TE::Object::DestroyImmediate(follow->get_Target()->get_gameObject());
        // get_Targets has just dropped the first destroyed target, so index 0 is now the second
        // one.
        TE::Object::DestroyImmediate(follow->get_Targets()->get_Item(0)->get_gameObject());
        camera->get_Pipeline()->Update();
        // Reads the field, because get_Targets would prune the list itself and hide whether the
        // update did.
        EXPECT_EQ(0, follow->targets->get_Count());
        EXPECT_EQ(Ref<ScriptObject>(mover), As<ScriptObject>(camera->get_Pipeline()->get_WinnerComponent()));
        // The follow state has no effect any more, so only the mover's step of 1 up counts: (2, 1)
        // becomes (2, 2).
        EXPECT_EQ(TE::Vector3(2, 2, -10), camera->get_Position());

        EXPECT_EQ("list", Raised<ArgumentNullException>([] { FollowTargets::AveragePosition(nullptr); }));
        EXPECT_EQ("list", Raised<ArgumentException>([&] { FollowTargets::AveragePosition(follow->targets); }));
    }

    TEST_F(MotionTest, TheZoomRangeTestsItsMinimumFirst)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<ZoomRangeConstraint> range = AddModule<ZoomRangeConstraint>(camera);
        // The default range is 1 to 10: 0.5 is raised, 3 passes and 12 is lowered.
        const struct
        {
            float in, out;
        } cases[] = { { 0.5f, 1 }, { 3, 3 }, { 12, 10 } };
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ(c.out, range->ConstrainZoom(c.in)) << c.in;
        range->set_MinZoom(0);
        EXPECT_FLOAT_EQ(0.0001f, range->get_MinZoom());
        // The minimum of 20 now lies above the maximum of 10. Testing the maximum first would turn
        // 15 into 10 instead of 20.
        range->set_MinZoom(20);
        EXPECT_FLOAT_EQ(20.0f, range->ConstrainZoom(15));

        // No mover is needed: the pipeline constrains the camera's own zoom of 1 and applies the
        // result.
        camera->get_Pipeline()->Update();
        EXPECT_FLOAT_EQ(20.0f, camera->get_Zoom()) << "installed by RefreshComponents";
    }

    TEST_F(MotionTest, TheBoundaryConstraintKeepsTheWholeViewInside)
    {
        struct Case
        {
            const char* name;
            TE::Rect bounds;
            TE::Vector2 from, to;
        };
        // The expected centres rest on a view of 12.8 by 7.2. In bounds of 20 by 10 the centre may
        // therefore run from 6.4 to 13.6 across and from 3.6 to 6.4 up. In the last case 12.8 does
        // not fit into 10, so x goes to the middle at 5, while y is still clamped to 3.6.
        const Case cases[] = {
            { "lower-left corner", TE::Rect(0, 0, 20, 10), { 1, 1 }, { 6.4f, 3.6f } },
            { "upper-right corner", TE::Rect(0, 0, 20, 10), { 19, 9 }, { 13.6f, 6.4f } },
            { "inside stays", TE::Rect(0, 0, 20, 10), { 10, 5 }, { 10, 5 } },
            { "a wider view is centred", TE::Rect(0, 0, 10, 10), { 1, 1 }, { 5, 3.6f } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<PixelCamera> camera = MakePixelCamera();
            camera->SetPosition(c.from.x, c.from.y, -10);
            Ref<TarvoTestBoundary> boundary = MakeComponent<TarvoTestBoundary>("Level");
            boundary->bounds = c.bounds;
            Ref<BoundaryConstraint> constraint = AddModule<BoundaryConstraint>(camera);
            constraint->set_Boundary(boundary);
            camera->get_Pipeline()->Update();
            EXPECT_NEAR(c.to.x, camera->get_Position().x, 1e-4f);
            EXPECT_NEAR(c.to.y, camera->get_Position().y, 1e-4f);
            constraint->set_Boundary(nullptr);
            // (50, 50) lies outside the bounds of each case, so a boundary still in force would
            // have moved it. The depth of 1 must come back too.
            EXPECT_EQ(TE::Vector3(50, 50, 1), constraint->ConstrainPosition(TE::Vector3(50, 50, 1))) << "no boundary";
            TE::Object::DestroyImmediate(camera->get_gameObject());
        }
    }

    TEST_F(MotionTest, ARectBoundaryCentresOrPushesCirclesAndClampsPoints)
    {
        Ref<TarvoTestBoundary> boundary = MakeComponent<TarvoTestBoundary>("Bounds");
        Ref<IBoundary> shape = boundary->get_Shape();
        // Set after the shape was fetched, so the shape has to read the bounds at each call rather
        // than keep a copy.
        boundary->bounds = TE::Rect(0, 0, 10, 10);
        // A radius of 2 keeps the centre between 2 and 8, so 1 is pushed to 2 and 9 to 8. A point
        // has no radius and may reach the edge itself.
        EXPECT_EQ(TE::Vector2(2, 5), shape->ConstrainCircle(1, 5, 2));
        EXPECT_EQ(TE::Vector2(8, 5), shape->ConstrainCircle(9, 5, 2));
        EXPECT_EQ(TE::Vector2(0, 10), shape->ConstrainPoint(-1, 12));
        // A circle 4 across cannot fit a width of 3, so x goes to the middle at 1.5. The height
        // still has room and leaves y alone.
        boundary->bounds = TE::Rect(0, 0, 3, 10);
        EXPECT_EQ(TE::Vector2(1.5f, 5), shape->ConstrainCircle(1, 5, 2));
    }

    TEST_F(MotionTest, ABoxBoundaryTakesItsRectTransformsCornerToTheWorld)
    {
        // This object gets no RectTransform, which the world bounds depend on. The check is only
        // that the call raises, not with what text.
        Ref<BoxBoundary> plain = MakeComponent<BoxBoundary>("Plain");
        EXPECT_NE("<none>", Raised<InvalidCastException>([&] { plain->GetWorldBounds(); }));

        Ref<TE::GameObject> panel = MakeGameObject("Panel");
        Ref<TE::RectTransform> rect = panel->AddComponent<TE::RectTransform>();
        ASSERT_TRUE(TE::Object::op_Implicit(rect));
        Ref<BoxBoundary> box = panel->AddComponent<BoxBoundary>();
        const TE::Rect local = rect->get_rect();
        rect->set_position(TE::Vector3(10, 20, 0));
        rect->set_localScale(TE::Vector3(2, 2, 1));
        const TE::Rect world = box->GetWorldBounds();
        // The corner is scaled first and then moved: a local x of -50 would land at 10 - 100 =
        // -90.
        EXPECT_FLOAT_EQ(10 + 2 * local.get_x(), world.get_x());
        EXPECT_FLOAT_EQ(20 + 2 * local.get_y(), world.get_y());
        EXPECT_FLOAT_EQ(local.get_width(), world.get_width()) << "the local size";
        // With a width of 0 the local and the scaled size would be equal, and the check above
        // would prove nothing.
        EXPECT_LT(0.0f, local.get_width());
    }
}
