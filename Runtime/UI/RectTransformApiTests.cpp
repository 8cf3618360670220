// The script RectTransform and RectTransformUtility over native rect
// transforms and canvases: offsets, edge placement and sizing, the setters'
// tolerance, the corners, the screen-point test with and without a camera,
// pixel snapping on a pixel-perfect canvas, and the driven-properties event.
#include <bit>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UITestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"

namespace RectTransformApiTests
{
    namespace TE = TarvoEngine;

    template<class T>
    Ref<T> ScriptOf(Object* object)
    {
        // Takes a native object to its script wrapper and then to a typed reference, so the tests
        // call the same script methods that user code does.
        return Ref<T>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
    }

    // std::to_string prints six decimals, so comparing the texts ignores differences smaller than
    // that.
    std::string Text(TE::Vector2 v) { return std::to_string(v.x) + " " + std::to_string(v.y); }

    class RectTransformApiTest : public UITest
    {
    protected:
        // An active root rect transform with the pivot and size delta.
        Ref<TE::RectTransform> Rect(const char* name, Vector2f pivot, Vector2f sizeDelta, GameObject* parent = nullptr)
        {
            GameObject& object = Add(name, { "RectTransform" }, parent);
            // Activated before the pivot and size are set, so the setters work on a live rect
            // transform.
            object.SetActive(true);
            RectTransform& rect = Get<RectTransform>(object);
            rect.SetPivot(pivot);
            rect.SetSizeDelta(sizeDelta);
            return ScriptOf<TE::RectTransform>(&rect);
        }
    };

    TEST_F(RectTransformApiTest, OffsetsEdgesAndSizesFollowTheAnchorsAndThePivot)
    {
        Ref<TE::RectTransform> parent = Rect("Parent", Vector2f(0.5f, 0.5f), Vector2f(300, 100));
        Ref<TE::RectTransform> element = Rect("Element", Vector2f(0.5f, 0.5f), Vector2f(100, 100));
        element->SetParent(parent, false);

        // The lower-left corner moves; the upper-right one stays.
        element->set_lowerLeftOffset(TE::Vector2(-40, -50));
        // The left side moves from -50 to -40. The width loses 10, and with the pivot at 0.5 the
        // position moves by half of that: 5 + 90 / 2 still puts the right side at 50.
        EXPECT_EQ("90.000000 100.000000", Text(element->get_sizeDelta()));
        EXPECT_EQ("5.000000 0.000000", Text(element->get_anchoredPosition()));
        EXPECT_EQ("50.000000 50.000000", Text(element->get_upperRightOffset()));

        // Edge 1 moves both x anchors to 1 and leaves y alone. The pivot lies the inset plus half
        // the size inside that edge: -(10 + 30 * 0.5) = -25.
        element->PlaceAgainstParentEdge(1, 10, 30);
        EXPECT_EQ("1.000000 0.500000", Text(element->get_anchorMin()));
        EXPECT_EQ("1.000000 0.500000", Text(element->get_anchorMax()));
        EXPECT_EQ(30.0f, element->get_sizeDelta().x);
        EXPECT_EQ(-25.0f, element->get_anchoredPosition().x);

        // Under the 300-wide parent a quarter-to-three-quarter span is 150
        // wide already; a root has no parent size.
        element->set_anchorMin(TE::Vector2(0.25f, 0.5f));
        element->set_anchorMax(TE::Vector2(0.75f, 0.5f));
        element->SetSizeKeepingAnchors(0, 200);
        // The size delta holds only what the anchors do not supply: 200 - (0.75 - 0.25) * 300 =
        // 50.
        EXPECT_EQ(50.0f, element->get_sizeDelta().x);
        EXPECT_EQ(200.0f, element->get_rect().m_Width);
        Ref<TE::RectTransform> root = Rect("Root", Vector2f(0.5f, 0.5f), Vector2f(10, 10));
        root->set_anchorMin(TE::Vector2(0.25f, 0.5f));
        root->set_anchorMax(TE::Vector2(0.75f, 0.5f));
        root->SetSizeKeepingAnchors(0, 200);
        // With no parent the anchor span contributes 0, so the size delta is the full 200.
        EXPECT_EQ(200.0f, root->get_sizeDelta().x);

        std::string raised;
        try
        {
            // Only axes 0 and 1 exist. An index of 2 has to raise the script exception and leave
            // the size as it was, which the last check confirms.
            root->SetSizeKeepingAnchors(2, 200);
        }
        catch (Exception* exception)
        {
            // Script exceptions are thrown as pointers, so the class name is read from the caught
            // object.
            raised = exception->GetClass()->name;
        }
        // The runtime keeps its own record of the exception in flight; catching it in C++ does not
        // clear that, and it would carry over into later script calls.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        EXPECT_EQ("IndexOutOfRangeException", raised);
        EXPECT_EQ(200.0f, root->get_sizeDelta().x);
    }

    TEST_F(RectTransformApiTest, SettersStoreNothingWithinTenUnitsInTheLastPlaceOrAcrossTheSignOfZero)
    {
        Ref<TE::RectTransform> rect = Rect("Rect", Vector2f(0.5f, 0.5f), Vector2f(100, 100));
        const float base = 0.3f;
        // Neighbouring positive floats have neighbouring bit patterns, so adding 3 to the bits
        // moves the value by three units in the last place; the 11 below is the first step beyond
        // the tolerance of ten.
        const float near = std::bit_cast<float>(std::bit_cast<uint32_t>(base) + 3);
        const float far = std::bit_cast<float>(std::bit_cast<uint32_t>(base) + 11);
        struct Case
        {
            TE::Vector2 stored;
            TE::Vector2 written;
            bool changes;
        };
        // Three units and a flipped sign of zero are ignored, while 11 units are stored.
        for (const Case& c : { Case{ TE::Vector2(base, 0.0f), TE::Vector2(near, 0.0f), false }, Case{ TE::Vector2(base, 0.0f), TE::Vector2(base, -0.0f), false },
                 Case{ TE::Vector2(base, 0.0f), TE::Vector2(far, 0.0f), true } })
        {
            rect->set_anchoredPosition(c.stored);
            // The second write is the one under test; the first brings the property to a known
            // value.
            rect->set_anchoredPosition(c.written);
            const TE::Vector2 read = rect->get_anchoredPosition();
            const TE::Vector2 expected = c.changes ? c.written : c.stored;
            // Compares bits, because 0.0f == -0.0f is true and an ordinary comparison would miss a
            // changed sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(expected.x), std::bit_cast<uint32_t>(read.x)) << c.written.x;
            EXPECT_EQ(std::bit_cast<uint32_t>(expected.y), std::bit_cast<uint32_t>(read.y)) << c.written.y;
        }
    }

    TEST_F(RectTransformApiTest, CornersRunFromTheLowerLeftClockwiseAndAShortArrayIsLeftAlone)
    {
        Ref<TE::RectTransform> rect = Rect("Rect", Vector2f(0.5f, 0.5f), Vector2f(100, 50));
        rect->set_position(TE::Vector3(10, 0, 0));
        // One element more than the four corners, so a write past the fourth would show.
        Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(5);
        (*corners)[4] = TE::Vector3(7, 7, 7);
        rect->GetCornersInLocalSpace(corners);
        // A 100 x 50 rectangle around a centred pivot, listed as lower left, upper left, upper
        // right, lower right.
        const float expected[4][2] = { { -50, -25 }, { -50, 25 }, { 50, 25 }, { 50, -25 } };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i][0], (*corners)[i].x) << i;
            EXPECT_EQ(expected[i][1], (*corners)[i].y) << i;
        }
        EXPECT_EQ(7.0f, (*corners)[4].x) << "past the fourth: untouched";
        rect->GetCornersInWorldSpace(corners);
        // The rectangle stands at x = 10, so the left side at -50 becomes -40 in world space.
        EXPECT_EQ(-40.0f, (*corners)[0].x);
        Ref<Array<TE::Vector3>> shortArray = Array<TE::Vector3>::New(3);
        rect->GetCornersInWorldSpace(shortArray);
        // Three elements cannot hold four corners, so the array must keep its initial zeros rather
        // than be filled in part.
        EXPECT_EQ(0.0f, (*shortArray)[0].x);
    }

    TEST_F(RectTransformApiTest, AScreenPointOnTheEdgeOrTheDiagonalIsInside)
    {
        // World corners 0..100 x 0..50.
        Ref<TE::RectTransform> rect = Rect("Rect", Vector2f(0, 0), Vector2f(100, 50));
        struct Case
        {
            float x, y;
            bool inside;
        };
        // Without a camera, screen points are compared with world positions directly. x = 100 lies
        // exactly on the right side and counts as inside; one unit further does not.
        for (const Case& c : { Case{ 50, 25, true }, Case{ 100, 25, true }, Case{ 101, 25, false }, Case{ 50, 51, false } })
            EXPECT_EQ(c.inside, TE::RectTransformUtility::RectangleContainsScreenPoint(rect, TE::Vector2(c.x, c.y), nullptr)) << c.x << " " << c.y;
        // A null rectangle contains no point and must not raise an exception.
        EXPECT_FALSE(TE::RectTransformUtility::RectangleContainsScreenPoint(nullptr, TE::Vector2(50, 25), nullptr));

        // An orthographic camera showing one world unit per pixel, the
        // screen's middle at the world origin.
        GameObject& eye = Add("Eye", { "Transform", "Camera" });
        eye.FindTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = Get<Camera>(eye);
        camera.SetOrthographic(true);
        // Half the height in world units: 2 * 384 units over 768 pixels makes one unit per pixel.
        camera.SetOrthographicSize(384);
        eye.SetActive(true);
        Ref<TE::Camera> script = ScriptOf<TE::Camera>(&camera);
        // (512, 384) is the middle of the screen and maps to the world origin. The points (50,
        // 25), (90, 5) and (10, 45) all lie on the diagonal y = 50 - x / 2, the seam if the
        // rectangle is tested as two triangles, so a strict test there would lose them.
        for (const Case& c : { Case{ 50, 25, true }, Case{ 90, 5, true }, Case{ 10, 45, true }, Case{ 101, 25, false } })
            EXPECT_EQ(c.inside, TE::RectTransformUtility::RectangleContainsScreenPoint(rect, TE::Vector2(512 + c.x, 384 + c.y), script)) << c.x << " " << c.y;
    }

    TEST_F(RectTransformApiTest, MirroringKeepsOnlyTheOuterPositionAndScreenPointsMeetTheRectanglesPlane)
    {
        Ref<TE::RectTransform> outer = Rect("Outer", Vector2f(0.2f, 0.4f), Vector2f(100, 50));
        Ref<TE::RectTransform> inner = Rect("Inner", Vector2f(0.1f, 0.3f), Vector2f(20, 10));
        inner->SetParent(outer, false);
        inner->set_anchorMin(TE::Vector2(0.1f, 0.0f));
        inner->set_anchorMax(TE::Vector2(0.3f, 1.0f));
        inner->set_anchoredPosition(TE::Vector2(4, 6));
        outer->set_anchoredPosition(TE::Vector2(8, 2));
        // Of the two flags, the first keeps the position of the outer rectangle and the second
        // carries the mirroring on to its children.
        TE::RectTransformUtility::MirrorLayoutOnAxis(outer, 0, true, true);
        // A pivot is mirrored to one minus itself: 1 - 0.2 = 0.8.
        EXPECT_NEAR(0.8f, outer->get_pivot().x, 1e-6f);
        EXPECT_EQ(8.0f, outer->get_anchoredPosition().x) << "kept";
        EXPECT_NEAR(0.9f, inner->get_pivot().x, 1e-6f);
        EXPECT_EQ(-4.0f, inner->get_anchoredPosition().x) << "a child is always mirrored";
        // The anchors swap roles while being mirrored, so that min stays below max: 1 - 0.3 = 0.7
        // becomes the new min and 1 - 0.1 = 0.9 the new max.
        EXPECT_NEAR(0.7f, inner->get_anchorMin().x, 1e-6f);
        EXPECT_NEAR(0.9f, inner->get_anchorMax().x, 1e-6f);
        TE::RectTransformUtility::SwapLayoutAxes(inner, false, false);
        // Swapping exchanges x and y: the size (20, 10) turns into (10, 20), and the position,
        // already mirrored to (-4, 6), into (6, -4).
        EXPECT_EQ("10.000000 20.000000", Text(inner->get_sizeDelta()));
        EXPECT_EQ("6.000000 -4.000000", Text(inner->get_anchoredPosition()));
        // A null rectangle must be accepted without an exception.
        TE::RectTransformUtility::MirrorLayoutOnAxis(nullptr, 0, false, true);

        // With no camera the ray starts 100 units in front of the screen point and runs along +z.
        const TE::Ray ray = TE::RectTransformUtility::RayFromScreenPoint(nullptr, TE::Vector2(10, 20));
        EXPECT_EQ(-100.0f, ray.m_Origin.z);
        EXPECT_EQ(10.0f, ray.m_Origin.x);
        EXPECT_EQ(1.0f, ray.m_Direction.z);
        Ref<TE::RectTransform> flat = Rect("Flat", Vector2f(0.5f, 0.5f), Vector2f(10, 10));
        flat->set_position(TE::Vector3(10, 0, 5));
        TE::Vector2 local;
        EXPECT_TRUE(TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(flat, TE::Vector2(15, 3), nullptr, local));
        // The ray meets the plane z = 5 at (15, 3), which is (5, 3) as seen from the rectangle's
        // pivot at (10, 0).
        EXPECT_EQ("5.000000 3.000000", Text(local));
        // The ray starts at z = -100 and runs towards +z, so it can never reach a plane at -200;
        // the call fails and sets the output to zero.
        flat->set_position(TE::Vector3(10, 0, -200));
        EXPECT_FALSE(TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(flat, TE::Vector2(15, 3), nullptr, local)) << "a plane behind the ray";
        EXPECT_EQ("0.000000 0.000000", Text(local));
    }

    TEST_F(RectTransformApiTest, APixelPerfectScreenCanvasSnapsToItsPixelsAndOtherCanvasesLeavePointsAlone)
    {
        struct Case
        {
            const char* name;
            int32_t mode;
            float scale;
            bool pixelPerfect;
            float x, y;
        };
        // In the first case (10.3, 4.8) times 2 is (20.6, 9.6), rounded to (21, 10) and divided
        // back to (10.5, 5.0); taking off the element's (3, 2) gives (7.5, 3.0). The other two
        // must return the point as it was given.
        const Case cases[] = {
            { "pixel-perfect overlay at scale 2", UI::kCanvasOverlay, 2, true, 7.5f, 3.0f },
            { "pixel perfect off", UI::kCanvasOverlay, 2, false, 7.3f, 2.8f },
            { "World canvas", UI::kCanvasWorld, 2, true, 7.3f, 2.8f },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            GameObject& holder = Add("Canvas", { "RectTransform", "Canvas" });
            UI::Canvas& canvas = Get<UI::Canvas>(holder);
            canvas.SetStoredRenderMode(c.mode);
            canvas.SetStoredPixelPerfect(c.pixelPerfect);
            holder.SetActive(true);
            canvas.SetScaleFactor(c.scale);
            // The element sits at (3, 2) in the canvas: its point (7.3, 2.8)
            // is the canvas's (10.3, 4.8), which snaps to (10.5, 5.0).
            GameObject& element = Add("Element", { "RectTransform" }, &holder);
            element.FindTransform()->SetLocalPosition(Vector3f(3, 2, 0));
            // Unit scale and no rotation leave the shift of (3, 2) as the only difference between
            // the element's space and the canvas's.
            element.FindTransform()->SetLocalScale(Vector3f(1, 1, 1));
            element.FindTransform()->SetLocalRotation(Quaternionf());
            element.SetActive(true);
            const TE::Vector2 adjusted = TE::RectTransformUtility::PixelAdjustPoint(TE::Vector2(7.3f, 2.8f), ScriptOf<TE::Transform>(element.FindTransform()),
                ScriptOf<TE::Canvas>(&canvas));
            EXPECT_NEAR(c.x, adjusted.x, 1e-4f);
            EXPECT_NEAR(c.y, adjusted.y, 1e-4f);
            // Checks the rectangle version as well: a size of 10.3 x 4.1 does not fall on whole
            // pixels, so any snapping would change the width or x.
            if (c.mode == UI::kCanvasWorld)
            {
                RectTransform& rect = RectOf(*element.FindTransform());
                rect.SetSizeDelta(Vector2f(10.3f, 4.1f));
                const Rectf unchanged = RectTransformUtility::PixelAdjustRect(&rect, &canvas);
                EXPECT_EQ(rect.GetRect().width, unchanged.width);
                EXPECT_EQ(rect.GetRect().x, unchanged.x);
            }
            // Each case builds its own canvas, so the old one is destroyed before the next is
            // added.
            DestroyObjectImmediate(&holder);
        }
        // A null rectangle gives an empty one instead of failing.
        EXPECT_EQ(0.0f, RectTransformUtility::PixelAdjustRect(nullptr, nullptr).width);
    }

    namespace
    {
        // Shared by both handlers, so the entries show the order of the calls as well as their
        // number.
        std::vector<std::string> s_Heard;

        void HearFirst(Ref<TE::RectTransform> driven) { s_Heard.push_back("first " + std::string(driven->get_name()->ToUTF8().c_str())); }
        void HearSecond(Ref<TE::RectTransform> driven) { s_Heard.push_back("second " + std::string(driven->get_name()->ToUTF8().c_str())); }
    }

    TEST_F(RectTransformApiTest, TheEngineReachesTheDrivenPropertiesHandlersEarlierOnesFirst)
    {
        using Handler = TE::RectTransform::DrivenPropertiesHandler;
        s_Heard.clear();
        Ref<TE::RectTransform> rect = Rect("Driven", Vector2f(0.5f, 0.5f), Vector2f(1, 1));
        // The event is raised from the native side, so the test needs the native object behind the
        // script reference.
        RectTransform* native = Bindings::NativeOrNull<RectTransform>(rect.GetObject());
        ASSERT_NE(nullptr, native);
        // Kept in a variable because removing needs the same handler again; the second one is
        // never removed singly and is passed straight in.
        const Ref<Handler> first = Handler::FromFunction(&HearFirst);
        TE::RectTransform::AddDrivenPropertiesHandler(first);
        TE::RectTransform::AddDrivenPropertiesHandler(Handler::FromFunction(&HearSecond));
        native->SendReapplyDrivenProperties();
        TE::RectTransform::RemoveDrivenPropertiesHandler(first);
        native->SendReapplyDrivenProperties();
        // Empties the whole event. The send that follows must reach nobody, and no handler is left
        // behind for other tests.
        TE::RectTransform::reapplyDrivenProperties = nullptr;
        native->SendReapplyDrivenProperties();
        // Two entries come from the first send, one from the second after the removal, and none
        // from the third.
        EXPECT_EQ((std::vector<std::string>{ "first Driven", "second Driven", "second Driven" }), s_Heard);
    }
}
