// Touch messages and points of interest: began touches each send the
// message to the object under the pointer, others none; a point clicked
// while the camera moves starts no second move; a point at start is moved
// to the camera's depth, hidden and glided to. And the test panels' areas.
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/MovementMotorTester.h"
#include "Scripts/Game/Actors/Props/Utilities.h"
#include "Scripts/Game/FrontEnd/Utilities/TouchAndPoints.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // The receiving component only bumps this count, so the tests need no handle on it; it lives
    // as long as the process and is set back to zero in SetUp and before each expectation.
    int s_Touched = 0;

    // Stands for any object that answers the touch message; it sits beside the collider the ray is
    // meant to hit.
    class TouchedCounter : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TouchedCounter, TE::MonoBehaviour, "TouchedCounter", "FrontEndTests", KitTexts::kGameImage)
    public:
        void Touched() { ++s_Touched; }
    };

    class TouchAndPointTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            // A static local is initialised once, so the class is registered by the first test
            // that runs and the later ones reuse the stored error count.
            static const int32_t s_Errors = [] {
                ScriptRegistration r(KitTexts::kGameImage);
                // Registered under the text of kTouchedMessage, the very constant
                // TouchMessageSender sends; the C++ name of the method plays no part in the
                // lookup.
                r.Class<TouchedCounter>("FrontEndTests", "TouchedCounter").Method<&TouchedCounter::Touched>(GameTexts::kTouchedMessage);
                MonoScript::CreateForClass(TouchedCounter::StaticClass());
                return r.GetErrorCount();
            }();
            // A fatal failure in SetUp keeps the test body from running, so a broken registration
            // shows here and not as a wrong message count.
            ASSERT_EQ(0, s_Errors);
            s_Touched = 0;
        }

        // The main camera at z -10 looking along +z, with a mover.
        Ref<CameraMover> MakeCamera()
        {
            Ref<TE::GameObject> camera = MakeGameObject("Camera");
            // The components under test reach the camera through Camera::get_main, so it has to
            // carry the main camera's tag.
            camera->set_tag(Text("MainCamera"));
            camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
            camera->AddComponent<TE::Camera>();
            return camera->AddComponent<CameraMover>();
        }

        // A point of interest at the origin with its marker child at
        // (4, 3, 5) carrying a sprite renderer.
        template<class Point>
        Ref<Point> MakePoint()
        {
            Ref<TE::GameObject> holder = MakeGameObject("Point");
            // The holder stays inactive while it is put together and the point is added last, so
            // the point first becomes active with its marker already a child.
            holder->SetActive(false);
            holder->AddComponent<TE::BoxCollider>();
            Ref<TE::GameObject> marker = New<TE::GameObject>(Text(GameTexts::kPointMarkerName));
            marker->get_transform()->set_parent(holder->get_transform());
            marker->get_transform()->set_position(Vector3(4.0f, 3.0f, 5.0f));
            marker->AddComponent<TE::SpriteRenderer>();
            Ref<Point> point = holder->AddComponent<Point>();
            holder->SetActive(true);
            return point;
        }

        // What Input reports as touches; a test replaces the whole list before it runs a frame.
        TestInputSource m_Touches;
    };

    // The target sits at the origin, straight ahead of the camera, and the pointer is put over it.
    // The touches' own coordinates are spread elsewhere on purpose: they must not matter.
    TEST_F(TouchAndPointTest, EveryTouchThatBeganSendsTheMessageToTheObjectUnderThePointer)
    {
        MakeCamera();
        Ref<TE::GameObject> target = MakeGameObject("Target");
        target->get_transform()->set_localScale(Vector3(4.0f, 4.0f, 1.0f));
        target->AddComponent<TE::BoxCollider>();
        target->AddComponent<TouchedCounter>();
        MakeComponent<TouchMessageSender>("Sender");
        m_Input->SetMousePosition(Vector2f(568.0f, 320.0f));
        RunFor(0.02);
        struct Case
        {
            const char* what;
            std::vector<TouchRecord> touches;
            int messages;
        };
        // In the first case both touches pass the phase check and each casts the same ray, so the
        // count is 2. In the second, all three are skipped before any ray is cast, so it stays 0.
        const Case cases[] = {
            { "two touches began in one frame", { Touch(10, 10, kTouchBegan), Touch(900, 600, kTouchBegan) }, 2 },
            { "touches that moved, stood or ended", { Touch(10, 10, kTouchMoved), Touch(20, 20, kTouchStationary), Touch(30, 30, kTouchEnded) }, 0 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            s_Touched = 0;
            m_Touches.touches = c.touches;
            RunFrames(1);
            EXPECT_EQ(c.messages, s_Touched);
        }
        // The pointer off the target: the ray hits nothing.
        m_Input->SetMousePosition(Vector2f(5.0f, 5.0f));
        s_Touched = 0;
        // This touch lies at the very spot that hit before; only the pointer has moved to the
        // corner, so a count of 0 shows that the ray follows the pointer and not the touch.
        m_Touches.touches = { Touch(568, 320, kTouchBegan) };
        RunFrames(1);
        EXPECT_EQ(0, s_Touched);
    }

    // OnMouseDown is called directly, as a press of the collider would do, so no pointer or ray is
    // involved here.
    TEST_F(TouchAndPointTest, APointClickedWhileTheCameraMovesStartsNoSecondMove)
    {
        Ref<CameraMover> mover = MakeCamera();
        Ref<CameraPointOnClick> point = MakePoint<CameraPointOnClick>();
        // One frame lets Start run, which hides the marker but, for this kind of point, starts no
        // move.
        RunFrames(1);
        EXPECT_FALSE(point->Marker()->GetComponent<TE::SpriteRenderer>()->get_enabled()) << "hidden at start";
        EXPECT_FALSE(mover->get_IsMoving()) << "nothing before the click";
        point->OnMouseDown();
        ASSERT_TRUE(mover->get_IsMoving());
        // The end is the marker's full position, z 5 included; a clicked point does not take the
        // camera's depth.
        EXPECT_EQ(Vector3(4.0f, 3.0f, 5.0f), mover->get_EndPosition());
        // The marker is moved so that a second move would show: it would end at (-4, 0, 0) instead
        // of (4, 3, 5).
        point->Marker()->set_position(Vector3(-4.0f, 0.0f, 0.0f));
        {
            // A second move would log the mover's busy error.
            LogCapture log;
            point->OnMouseDown();
            // Focus writes its log before it looks at the mover, so the line appears for the
            // refused click too.
            EXPECT_TRUE(log.ExpectMessage(GameTexts::kPointFocusLog, kLogTypeLog));
        }
        EXPECT_EQ(Vector3(4.0f, 3.0f, 5.0f), mover->get_EndPosition());
    }

    TEST_F(TouchAndPointTest, APointAtStartTakesTheCamerasDepthHidesItsMarkerAndIsGlidedTo)
    {
        Ref<CameraMover> mover = MakeCamera();
        Ref<CameraPointOnStart> point = MakePoint<CameraPointOnStart>();
        RunFrames(1);
        // x and y stay 4 and 3, while z changes from the marker's 5 to the camera's -10, so the
        // glide keeps the camera in its plane.
        EXPECT_EQ(Vector3(4.0f, 3.0f, -10.0f), point->Marker()->get_position());
        EXPECT_FALSE(point->Marker()->GetComponent<TE::SpriteRenderer>()->get_enabled());
        EXPECT_TRUE(mover->get_IsMoving());
        // The same depth in the end position shows that the marker was moved before the mover was
        // given it.
        EXPECT_EQ(Vector3(4.0f, 3.0f, -10.0f), mover->get_EndPosition());
    }

    // A mover is present and idle, so the missing marker is the one thing that can hold the move
    // back.
    TEST_F(TouchAndPointTest, APointWithoutItsMarkerNamesItselfAndMovesNothing)
    {
        Ref<CameraMover> mover = MakeCamera();
        Ref<TE::GameObject> holder = MakeGameObject("Bare");
        // The capture opens before the component is added, so the error that Start logs cannot
        // slip past it.
        LogCapture log;
        holder->AddComponent<CameraPointOnStart>();
        RunFrames(1);
        EXPECT_TRUE(log.ExpectMessage("Camera point of interest Bare: no child named PointMarker; nothing to move to.", kLogTypeError));
        EXPECT_FALSE(mover->get_IsMoving());
    }

    // Both areas come from static functions of the screen size, so no scene or fixture is needed.
    TEST(TestPanelAreas, ThePrefsPanelIsCentredWithTruncatedHalvesAndTheMotorPanelHangsFromTenTen)
    {
        const struct
        {
            int32_t width, height;
            // Each side is halved as an integer before half the panel is taken off: 1136 / 2 - 225
            // = 343 and 451 / 2 - 225 = 0, but 449 / 2 - 225 = 224 - 225 = -1. Subtracting first
            // would give -1 / 2 = 0, and the last case would fail.
            float left, top;
        } cases[] = { { 1136, 640, 343.0f, 120.0f }, { 451, 401, 0.0f, 0.0f }, { 449, 399, -1.0f, -1.0f } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.width);
            const TE::Rect area = PrefsTestPanel::PanelArea(c.width, c.height);
            EXPECT_EQ(c.left, area.get_x());
            EXPECT_EQ(c.top, area.get_y());
            EXPECT_EQ(450.0f, area.get_width());
            EXPECT_EQ(400.0f, area.get_height());
        }
        const TE::Rect motor = MovementMotorTester::PanelArea(640);
        EXPECT_EQ(10.0f, motor.get_x());
        EXPECT_EQ(10.0f, motor.get_y());
        EXPECT_EQ(200.0f, motor.get_width());
        // With a top of 10, a height of 630 puts the panel's lower edge at 640, the height passed
        // in.
        EXPECT_EQ(630.0f, motor.get_height());
    }
}
