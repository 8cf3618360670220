// The game camera's framing, shake and pixel-camera hand-over, and the
// camera mover's eased glide and arrival.
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    constexpr float kCameraTolerance = 1e-4f;

    class GameCameraTest : public ActorTest
    {
    protected:
        // The time scale outlives a test, so one that paused the game must not leave it at 0 for
        // the next.
        void TearDown() override
        {
            TE::Time::set_timeScale(1.0f);
            ActorTest::TearDown();
        }

        Ref<GameCamera> MakeCamera(bool followPlayer)
        {
            Ref<GameCamera> camera = MakeComponent<GameCamera>("GameCamera");
            camera->followPlayer = followPlayer;
            return camera;
        }

        // A started player at the position facing up, its reticle at the
        // offset from it.
        Ref<Player> PlacePlayer(Vector3 position, Vector3 reticleOffset)
        {
            Ref<Player> player = MakePlayer();
            // The player starts before it is moved, so the position and reticle set below come
            // after anything its first frame does.
            RunFrames(1);
            player->get_transform()->set_position(position);
            player->reticle->set_position(position + reticleOffset);
            return player;
        }

        static Vector3 CameraAt(const Ref<GameCamera>& camera) { return camera->get_transform()->get_position(); }
    };

    TEST_F(GameCameraTest, TheCameraStandsTenBehindAQuarterOfTheWayToTheLookAheadPoint)
    {
        Ref<GameCamera> camera = MakeCamera(true);
        EXPECT_TRUE(TE::Object::op_Equality(camera, GameCamera::get_Instance()));
        Ref<Player> player = PlacePlayer(Vector3(1, 2, 0), Vector3(0, 0, 0));
        camera->LateUpdate();
        EXPECT_NEAR(0.0f, (CameraAt(camera) - Vector3(1, 2, -10)).get_magnitude(), kCameraTolerance) << "the reticle on the player: the focus is the player";

        // d = 4; the look-ahead 4 x 0.07 along up, its y x 8.5 = 2.38; a
        // quarter of the 6.38 to the point beyond the reticle.
        player->reticle->set_position(Vector3(1, 6, 0));
        camera->LateUpdate();
        EXPECT_NEAR(0.0f, (CameraAt(camera) - Vector3(1, 3.595f, -10)).get_magnitude(), kCameraTolerance) << Describe(CameraAt(camera));

        // Switched off it holds the last followed player position, not the focus.
        player->get_transform()->set_position(Vector3(8, 8, 0));
        camera->followPlayer = false;
        // The last followed call stored (1, 2, 0). The move to (8, 8, 0) came later and is not
        // picked up, because the branch without following does not update the stored position.
        camera->LateUpdate();
        EXPECT_NEAR(0.0f, (CameraAt(camera) - Vector3(1, 2, -10)).get_magnitude(), kCameraTolerance) << Describe(CameraAt(camera));
    }

    TEST_F(GameCameraTest, WithoutFollowingItHoldsTheOriginPlusTheShakeInXAndY)
    {
        // This camera has never followed, so it holds the zero it was created with and not the
        // player at (5, 5, 3).
        Ref<GameCamera> camera = MakeCamera(false);
        PlacePlayer(Vector3(5, 5, 3), Vector3(0, 1, 0));
        // The z of 3 must vanish: the depth is reset to 0 before the 10 behind is taken off, so
        // the camera ends at -10 and not at -7.
        camera->shakeOffset = Vector3(0.5f, -0.25f, 3.0f);
        camera->LateUpdate();
        EXPECT_NEAR(0.0f, (CameraAt(camera) - Vector3(0.5f, -0.25f, -10)).get_magnitude(), kCameraTolerance) << Describe(CameraAt(camera));
        // LateUpdate was called by hand and no frame has run since, so this is the same deltaTime
        // it decayed with.
        const float decay = std::pow(0.1f, TE::Time::get_deltaTime());
        EXPECT_NEAR(0.5f * decay, camera->shakeOffset.x, kCameraTolerance) << "a tenth left per second of game time";
    }

    TEST_F(GameCameraTest, WithoutALivePlayerNothingMovesOrDecays)
    {
        Ref<GameCamera> camera = MakeCamera(true);
        Ref<Player> player;
        // The first pass runs before a player exists. It ends by making one and destroying it,
        // which sets the scene for the second pass.
        for (const char* stage : { "no player yet", "the player destroyed" })
        {
            camera->get_transform()->set_position(Vector3(4, 4, 4));
            camera->shakeOffset = Vector3(1, 1, 0);
            RunFrames(1);
            EXPECT_NEAR(0.0f, (CameraAt(camera) - Vector3(4, 4, 4)).get_magnitude(), kCameraTolerance) << stage;
            EXPECT_NEAR(0.0f, (camera->shakeOffset - Vector3(1, 1, 0)).get_magnitude(), kCameraTolerance) << stage;
            player = PlacePlayer(Vector3(1, 1, 0), Vector3(0, 0, 0));
            TE::Object::DestroyImmediate(player->get_gameObject());
            EXPECT_FALSE(Player::get_Instance()) << "a destroyed player tests as none";
        }
    }

    TEST_F(GameCameraTest, ShakesJoltPerStepOfGameTimeAndStandStillWhilePaused)
    {
        Ref<GameCamera> camera = MakeCamera(false);
        // The start time plus either duration is not above the current time, so the routine ends
        // before its first jolt.
        for (float duration : { 0.0f, -1.0f })
        {
            GameCamera::Shake(1.0f, duration);
            EXPECT_EQ(Vector3(0, 0, 0), camera->shakeOffset) << "duration " << duration << " adds no jolt";
        }

        // At scale 0 game time stands still. The routine still runs up to its first wait inside
        // Shake, which gives one jolt, but the wait of 0.01666 s cannot end.
        TE::Time::set_timeScale(0.0f);
        GameCamera::Shake(1.0f, 1.0f);
        const Vector3 firstJolt = camera->shakeOffset;
        EXPECT_GT(firstJolt.get_magnitude(), 0.0f);
        // A point in the unit circle times a magnitude of 1 is at most 1 long.
        EXPECT_LE(firstJolt.get_magnitude(), 1.0f);
        EXPECT_EQ(0.0f, firstJolt.z);
        RunFor(1.0, 0.1);
        EXPECT_EQ(firstJolt, camera->shakeOffset) << "paused: no decay and no further jolt";

        TE::Time::set_timeScale(1.0f);
        // Brings the offset back to exactly zero, so what is seen afterwards comes from a new step
        // of the same routine. Game time has not moved while paused, so the shake still has its
        // whole second left.
        GameCamera::AddOffset(-firstJolt);
        RunFor(0.1, 0.1);
        EXPECT_GT(camera->shakeOffset.get_magnitude(), 0.0f) << "running again, the routine jolts";
    }

    TEST_F(GameCameraTest, APixelCameraOnTheObjectIsGivenThePosition)
    {
        Ref<Camera2DKit::PixelCamera> pixelCamera = MakePixelCamera();
        // The pixel camera must be on the object first, because Awake looks it up once, as the
        // game camera is added.
        Ref<GameCamera> camera = pixelCamera->get_gameObject()->AddComponent<GameCamera>();
        EXPECT_TRUE(TE::Object::op_Equality(pixelCamera, camera->pixelCamera));
        camera->SetPosition(Vector3(3.3f, -2.1f, -10));
        // Read from the pixel camera and not from the transform, since SetPosition itself writes
        // to only one of the two.
        const Vector3 placed = pixelCamera->get_Position();
        EXPECT_NEAR(0.0f, (placed - Vector3(3.3f, -2.1f, -10)).get_magnitude(), kCameraTolerance) << Describe(placed);
    }

    class CameraMoverTest : public ActorTest
    {
    protected:
        Ref<CameraMover> MakeMover(Vector3 at)
        {
            Ref<CameraMover> mover = MakeComponent<CameraMover>("MainCamera");
            mover->get_transform()->set_position(at);
            return mover;
        }

        Ref<TE::Transform> Target(Vector3 at)
        {
            Ref<TE::Transform> target = MakeGameObject("PointOfInterest")->get_transform();
            target->set_position(at);
            return target;
        }
    };

    TEST_F(CameraMoverTest, TheDefaultCurveStartsAndEndsSlowlyAndPassesTheMiddleAtHalfTime)
    {
        Ref<CameraMover> mover = MakeMover(Vector3(0, 0, -10));
        RunFor(0.25, 0.25); // frames of a quarter second from here
        EXPECT_EQ(5.0f, mover->speed);
        EXPECT_NEAR(0.5f, mover->easing->Evaluate(0.5f), kCameraTolerance);
        mover->StartMove(Target(Vector3(10, 0, -10)));
        EXPECT_TRUE(mover->get_IsMoving());

        // Ten units at speed 5 take 2 s, so the stops lie at a quarter, half and three quarters of
        // the time. The bounds mirror each other around the middle: at most 2.4 from the start, 5
        // at half time, at most 2.4 from the end.
        struct Step { double seconds; float lowest; float highest; } steps[] = {
            { 0.5, 0.0f, 2.4f },  // a quarter of the time, less than a quarter of the way
            { 0.5, 5.0f - kCameraTolerance, 5.0f + kCameraTolerance },
            { 0.5, 7.6f, 10.0f },
        };
        for (const Step& step : steps)
        {
            RunFor(step.seconds, 0.25);
            const float x = mover->get_transform()->get_position().x;
            EXPECT_GE(x, step.lowest) << mover->get_Travelled();
            EXPECT_LE(x, step.highest) << mover->get_Travelled();
            EXPECT_TRUE(mover->get_IsMoving());
        }
        // This half second completes the 2 s. The arrival is compared without a tolerance, so the
        // mover has to land on the target itself and not just near it.
        RunFor(0.5, 0.25);
        EXPECT_FALSE(mover->get_IsMoving());
        EXPECT_EQ(Vector3(10, 0, -10), mover->get_transform()->get_position());
    }

    TEST_F(CameraMoverTest, AMoveToItsOwnPlaceEndsInItsFirstFrameAndASecondMoveWaits)
    {
        Ref<CameraMover> mover = MakeMover(Vector3(2, 2, -10));
        mover->StartMove(Target(Vector3(2, 2, -10)));
        RunFrames(1);
        EXPECT_FALSE(mover->get_IsMoving());
        EXPECT_EQ(Vector3(2, 2, -10), mover->get_transform()->get_position()) << "no division by the zero distance";

        mover->StartMove(Target(Vector3(12, 2, -10)));
        {
            LogCapture log;
            // The first move is still under way here. The second one must log an error and leave
            // the first as it was: from x 2 to 12, a distance of 10 along +x.
            mover->StartMove(Target(Vector3(-50, 0, 0)));
            EXPECT_TRUE(log.ExpectMessage(GameTexts::kCameraMoverBusyLog, kLogTypeError));
        }
        EXPECT_EQ(Vector3(12, 2, -10), mover->get_EndPosition());
        EXPECT_EQ(10.0f, mover->get_Distance());
        EXPECT_EQ(Vector3(1, 0, 0), mover->get_Direction());
    }

    TEST_F(CameraMoverTest, ArrivalEnablesTheGameCameraAndTheNamedPlayer)
    {
        Ref<CameraMover> mover = MakeMover(Vector3(0, 0, -10));
        Ref<GameCamera> camera = mover->get_gameObject()->AddComponent<GameCamera>();
        Ref<Player> player = MakePlayer();
        RunFrames(1);
        // Both are switched off before the move, so finding them on afterwards shows that the
        // arrival did it.
        camera->set_enabled(false);
        player->set_enabled(false);
        // One unit at the default speed of 5 takes 0.2 s. After 0.1 s the mover must still be on
        // its way with the camera off, and 0.3 s in total is past the end.
        mover->StartMove(Target(Vector3(1, 0, -10)));
        RunFor(0.1, 0.1);
        ASSERT_TRUE(mover->get_IsMoving());
        EXPECT_FALSE(camera->get_enabled());
        RunFor(0.2, 0.1);
        EXPECT_FALSE(mover->get_IsMoving());
        EXPECT_TRUE(camera->get_enabled());
        EXPECT_TRUE(player->get_enabled());
    }
}
