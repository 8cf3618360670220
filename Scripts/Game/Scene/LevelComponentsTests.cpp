// The level components: the touch hazard and the speed pick-up through
// collision records, the level-complete trigger and mouse look over frames.
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Scene/LevelComponents.h"

namespace LevelComponentTests
{
    using namespace SidekickTests;

    // Fixture for cases that call a component's entry points directly or let frames run and then
    // read health, statics and scene objects. The helpers build both sides of a contact, so a case
    // needs no physics step to bring them together.
    class LevelComponentTest : public SidekickTest
    {
    protected:
        void TearDown() override
        {
            // The flag is static and outlives the scene. Left true, it would let a later test's
            // trigger fire before that test sets it.
            LevelManager::levelComplete = false;
            SidekickTest::TearDown();
        }

        // Builds by hand the record a collision callback receives, filling just the collider and
        // the relative velocity. The toucher needs its collider before this call, since it is
        // looked up here.
        static Ref<TE::Collision> Contact(const Ref<TE::GameObject>& toucher)
        {
            Ref<TE::Collision> collision = New<TE::Collision>();
            collision->m_Collider = toucher->GetComponent<TE::Collider>();
            collision->m_RelativeVelocity = Vector3(0.5f, -1.0f, 0.0f);
            return collision;
        }

        // A hazard at (3, 2, 0) whose contact effect is a named object.
        Ref<TouchHazard> MakeHazard()
        {
            Ref<TE::GameObject> holder = MakeGameObject("Hazard");
            holder->AddComponent<TE::BoxCollider>();
            holder->get_transform()->set_position(Vector3(3.0f, 2.0f, 0.0f));
            Ref<TouchHazard> hazard = holder->AddComponent<TouchHazard>();
            // The effect is itself a live scene object named "Sting". Its copies are named
            // "Sting(Clone)", so the two can be told apart by name.
            hazard->contactEffect = MakeGameObject("Sting");
            return hazard;
        }

        // A started player under the camera mover (its hurt shakes the
        // camera), with health 10.
        Ref<Player> MakeTouchablePlayer()
        {
            MakeComponent<CameraMover>("Camera")->get_gameObject()->set_tag(Text(GameTexts::kMainCameraTag));
            Ref<Player> player = MakePlayer();
            player->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
            // The frame lets the player start before its health is overwritten, so start-up can't
            // replace the 10 the cases count from.
            RunFrames(1);
            player->health = 10;
            // Contact() looks this collider up on the player.
            player->get_gameObject()->AddComponent<TE::SphereCollider>();
            return player;
        }

        // The full clone name leaves the "Sting" template out, so 0 means no effect was spawned.
        static int32_t Stings() { return SceneScriptsCount("Sting(Clone)"); }

        static int32_t SceneScriptsCount(const char* name)
        {
            int32_t count = 0;
            for (Ref<TE::GameObject> object : TE::Object::FindObjectsOfType<TE::GameObject>())
                count += Utf8(object->get_name()) == name;
            return count;
        }
    };

    // Makes the same contact twice, first with the damager running and then without, so the flag
    // alone explains the different outcome.
    TEST_F(LevelComponentTest, TheHazardHurtsThePlayerOnceUnlessTheDamagerRunsAndGoesAtTheFramesEnd)
    {
        Ref<Player> player = MakeTouchablePlayer();
        Ref<TouchHazard> hazard = MakeHazard();
        // With the flag set the contact must do nothing: health stays at 10, no effect appears and
        // the hazard is still there a frame later.
        Player::statics.damagerActive = true;
        hazard->OnCollisionEnter(Contact(player->get_gameObject()));
        RunFor(0.02);
        EXPECT_EQ(player->health, 10);
        EXPECT_EQ(Stings(), 0);
        ASSERT_TRUE(hazard != nullptr) << "the hazard stays";
        Player::statics.damagerActive = false;

        hazard->OnCollisionEnter(Contact(player->get_gameObject()));
        EXPECT_EQ(player->health, 9);
        EXPECT_EQ(Stings(), 1);
        // A destroyed object compares equal to null, so this shows that the contact only scheduled
        // the destruction and the object lives on until the frame is over.
        EXPECT_TRUE(hazard != nullptr) << "until the frame ends";
        RunFor(0.02);
        EXPECT_TRUE(hazard == nullptr);
        // 0.02 + 0.9 puts the effect at about 0.92 s, still alive. The further 0.2 s takes it to
        // about 1.12 s, past its end.
        RunFor(0.9);
        EXPECT_EQ(Stings(), 1);
        RunFor(0.2);
        EXPECT_EQ(Stings(), 0) << "the effect lives 1 s";
    }

    // A sidekick's effect must be gone after 1.1 s although the hazard asks for 5 s.
    TEST_F(LevelComponentTest, ASidekicksEffectLivesOneSecondWhateverTheEffectLifetime)
    {
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(6.0f, 5.0f, 0.0f));
        RunFrames(1);
        // Read after the first frame, so the comparison starts from the health the sidekick has
        // once started.
        const int32_t health = sidekick->health;
        Ref<TouchHazard> hazard = MakeHazard();
        hazard->effectLifetime = 5.0f;
        hazard->destroyOnTouch = false;
        hazard->OnCollisionEnter(Contact(sidekick->get_gameObject()));
        EXPECT_EQ(sidekick->health, health - 1);
        // The force the sidekick records is the contact's relative velocity, unchanged. Comparing
        // the described text makes a failure print whole vectors.
        EXPECT_EQ(Describe(Vector3(0.5f, -1.0f, 0.0f)), Describe(sidekick->lastHitForce));
        RunFor(1.1);
        EXPECT_EQ(Stings(), 0);
        EXPECT_TRUE(hazard != nullptr) << "kept without destroyOnTouch";
    }

    // The speed slot lives in the player's statics, so a pick-up is refused because of what
    // another one stored there. The second half loads stored fields under their earlier names.
    TEST_F(LevelComponentTest, ASecondSpeedPickUpWhileTheSlotRunsIsRefusedAndTheFormerNamesLoad)
    {
        Ref<Player> player = MakeTouchablePlayer();
        Ref<SpeedPowerUp> first = MakeComponent<SpeedPowerUp>("Speed");
        first->speedMultiplier = 3.0f;
        first->duration = 4.0f;
        EXPECT_TRUE(first->TryApply(player->get_gameObject()));
        EXPECT_TRUE(Player::statics.speedActive);
        EXPECT_EQ(Player::statics.speedMultiplier, 3.0f);
        EXPECT_EQ(Player::statics.speedDuration, 4.0f);
        Ref<SpeedPowerUp> second = MakeComponent<SpeedPowerUp>("Speed");
        second->speedMultiplier = 5.0f;
        EXPECT_FALSE(second->TryApply(player->get_gameObject()));
        // Still 3 and not 5: a refused pick-up must leave the running slot's values untouched.
        EXPECT_EQ(Player::statics.speedMultiplier, 3.0f);
        EXPECT_FALSE(second->TryApply(MakeGameObject("Stranger"))) << "only the player";

        JsonModuleInitialize();
        {
            // Scoped to the inner block, so the restorer's destructor runs after the manager made
            // below is destroyed and before the JSON module is cleaned up.
            const RunningMonoManagerRestorer running;
            MonoManager* manager = ProduceMonoManager({ "TarvoEngine.dll", KitTexts::kGameImage });
            ASSERT_NE(nullptr, manager);
            // The first text has just the former names, and both must load. The second gives the
            // multiplier under both names, and the current name's 2.5 must win over the former
            // name's 1.5.
            const struct
            {
                const char* text;
                float multiplier, duration;
            } stored[] = { { "{\"speedRateMultiplier\": 1.5, \"LengthOfPowerupInSeconds\": 7}", 1.5f, 7.0f },
                { "{\"speedRateMultiplier\": 1.5, \"speedMultiplier\": 2.5, \"duration\": 3}", 2.5f, 3.0f } };
            for (const auto& c : stored)
            {
                Ref<SpeedPowerUp> loaded = MakeComponent<SpeedPowerUp>("Loaded");
                JsonScriptTransferTests::ReadScriptObjectJson(c.text, ToScriptingObject(loaded.GetObject()), SpeedPowerUp::StaticClass());
                EXPECT_EQ(loaded->speedMultiplier, c.multiplier) << c.text;
                EXPECT_EQ(loaded->duration, c.duration) << c.text;
            }
            DestroySingleObject(manager);
        }
        JsonModuleCleanup();
    }

    // Checks the trigger on both sides of the flag change, then counts log lines to show that it
    // acted once.
    TEST_F(LevelComponentTest, TheLevelCompleteTriggerFiresOnce)
    {
        Ref<LevelCompleteTrigger> trigger = MakeComponent<LevelCompleteTrigger>("Banner");
        trigger->animator = trigger->get_gameObject()->AddComponent<TE::Animator>();
        LogCapture log(LogCapture::kAllowErrors);
        RunFor(0.06);
        EXPECT_FALSE(trigger->fired);
        LevelManager::levelComplete = true;
        // The flag stays true for the whole 0.1 s, so a trigger that fired again would add a
        // second line to the count below.
        RunFor(0.1);
        EXPECT_TRUE(trigger->fired);
        size_t lines = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            lines += message.message == GameTexts::kLevelCompleteLog;
        EXPECT_EQ(lines, 1u);
    }

    TEST_F(LevelComponentTest, MouseLookClampsThePitchLeavesTheYawAloneOnTheVerticalAxisAndFreezesABody)
    {
        Ref<TE::GameObject> head = MakeGameObject("Head");
        Ref<TE::Rigidbody> body = AddBody(head);
        // The yaw is set before the component is added. On the vertical axis it has to be the same
        // 40 after each frame.
        head->get_transform()->set_localEulerAngles(Vector3(0, 40, 0));
        Ref<MouseLook> look = head->AddComponent<MouseLook>();
        look->axes = MouseLook::kVertical;
        RunFor(0.02);
        const ::Rigidbody& native = *static_cast<::Rigidbody*>(Scripting::GetWrapperNativePtr(ToScriptingObject(body.GetObject())));
        // The mask picks out the three rotation bits, so other constraints on the body don't
        // affect the check.
        const uint32_t frozen = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
        EXPECT_EQ(native.GetConstraints() & frozen, frozen);
        // Eight frames of 10 degrees a frame up, past the limit.
        for (int32_t frame = 0; frame < 8; ++frame)
        {
            look->rotationY += 10.0f;
            RunFor(0.02);
            EXPECT_NEAR(head->get_transform()->get_localEulerAngles().y, 40.0f, 1e-3f) << frame;
        }
        // The steps add up to 80, and the clamp writes its result back to the field. The excess is
        // dropped, not stored up for the way back.
        EXPECT_EQ(look->rotationY, 60.0f);
        // Euler angles read back in the range 0 to 360, so a pitch of -60 appears as 300.
        EXPECT_NEAR(head->get_transform()->get_localEulerAngles().x, 300.0f, 1e-3f) << "pitched to -60";
        // Far past the lower limit in one go: a single frame must bring it back to -60.
        look->rotationY = -200.0f;
        RunFor(0.02);
        EXPECT_EQ(look->rotationY, -60.0f);
    }
}
