// The small utility components: the colour swings at their game times, the
// accelerating swing's shortest period, the scene loader's press, and the
// random speed between equal bounds.
#include <cmath>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"

namespace FrontEndTests
{
    namespace
    {
        // The speed given to a legacy state, and the state's name.
        float s_UtilitySpeed = 0.0f;
        std::string s_UtilityClip;
        // Raw pointer to the state that the lookup double hands out. The test that sets it holds
        // the state in a Ref and clears this again at its end, because the static outlives that
        // Ref.
        ScriptObject* s_UtilityState = nullptr;
        ScriptObject* UtilityState(ScriptObject*, String* name)
        {
            // The same state goes back whatever name comes in, so the recorded text is what shows
            // which clip was asked for.
            s_UtilityClip = Utf8(Ref<String>::FromObject(name));
            return s_UtilityState;
        }
        void UtilitySpeed(ScriptObject*, float speed) { s_UtilitySpeed = speed; }
    }

    class UtilityComponentsTest : public ScreensTest
    {
    protected:
        // Runs on to the next game time that is the phase modulo two
        // seconds (a swing of period 1 goes up and down in two).
        void RunToPhase(double phase)
        {
            const double now = TE::Time::get_time();
            // The latest moment of this phase at or before now. With now at 3.1 and phase 0.25,
            // floor(2.85 / 2) is 1, which gives 2.25; one step of the loop makes it 4.25, a run of
            // 1.15 seconds.
            double target = std::floor((now - phase) / 2.0) * 2.0 + phase;
            // The margin of 0.01 passes over a target that is reached already or almost so, which
            // keeps the duration positive even when now sits exactly on the phase.
            while (target <= now + 0.01)
                target += 2.0;
            RunFor(target - now, 0.01);
        }
    };

    TEST_F(UtilityComponentsTest, TheSwingIsAQuarterOfTheWayAtAQuarterSecondAndHalfWayBackAtOneAndAHalf)
    {
        const TE::Color a(0.0f, 0.0f, 1.0f, 1.0f), b(1.0f, 0.5f, 0.0f, 0.5f);
        Ref<TE::GameObject> object = UiObject("Badge");
        // Inactive until the fields are set, so that the swing first runs with these colours and
        // not with its defaults.
        object->SetActive(false);
        Ref<TarvoUI::Image> image = object->AddComponent<TarvoUI::Image>();
        Ref<ColorPingPong> swing = object->AddComponent<ColorPingPong>();
        swing->colorA = a;
        swing->colorB = b;
        swing->useUiGraphic = true;
        object->SetActive(true);
        // At 1.5 the swing has been at colorB and is halfway back. Red, green, blue and alpha
        // should be 0.25, 0.125, 0.75 and 0.875 in the first case and 0.5, 0.25, 0.5 and 0.75 in
        // the second.
        const struct
        {
            double phase;
            float along;
        } cases[] = { { 0.25, 0.25f }, { 1.5, 0.5f } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.phase);
            RunToPhase(c.phase);
            const TE::Color shown = image->get_color();
            // Red and blue change by 1 per second, so a tolerance of 0.02 allows for 0.02 seconds
            // of game time.
            EXPECT_NEAR(a.r + c.along * (b.r - a.r), shown.r, 0.02f);
            EXPECT_NEAR(a.g + c.along * (b.g - a.g), shown.g, 0.02f);
            EXPECT_NEAR(a.b + c.along * (b.b - a.b), shown.b, 0.02f);
            EXPECT_NEAR(a.a + c.along * (b.a - a.a), shown.a, 0.02f);
        }
    }

    TEST_F(UtilityComponentsTest, TheAcceleratingSwingsPeriodStopsAtItsShortest)
    {
        Ref<TE::GameObject> object = UiObject("Pulse");
        object->SetActive(false);
        Ref<TarvoUI::Image> image = object->AddComponent<TarvoUI::Image>();
        Ref<AcceleratingColorPingPong> swing = object->AddComponent<AcceleratingColorPingPong>();
        swing->colorA = TE::Color(0.0f, 0.0f, 0.0f, 1.0f);
        swing->colorB = TE::Color(1.0f, 1.0f, 1.0f, 1.0f);
        swing->period = 0.0025f;
        swing->periodChangePerFrame = -0.001f;
        swing->useUiGraphic = true;
        object->SetActive(true);
        Frames(1);
        EXPECT_FLOAT_EQ(0.0015f, swing->period);
        // Without a limit these three frames would take the period to 0.0005, -0.0005 and -0.0015.
        Frames(3);
        EXPECT_FLOAT_EQ(AcceleratingColorPingPong::kShortestPeriod, swing->period);
        EXPECT_TRUE(std::isfinite(image->get_color().r)) << "never divided by a period of 0";
    }

    TEST_F(UtilityComponentsTest, TheSceneLoaderReactsToThePressNotToHolding)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<ClickToLoadScene> loader = MakeComponent<ClickToLoadScene>("Loader");
        loader->sceneName = Text("Elsewhere");
        Frames(2);
        EXPECT_TRUE(ScenesRequested(log).empty());
        m_Input->SetKeyState(kFirstMouseButtonKey, true);
        Frames(4);
        // No frame runs between the release and the check, so the request has to come from the
        // held frames. The whole list is compared, so a second request for the same scene fails
        // the test too.
        m_Input->SetKeyState(kFirstMouseButtonKey, false);
        EXPECT_EQ((std::vector<std::string>{ "Elsewhere" }), ScenesRequested(log));
    }

    TEST_F(UtilityComponentsTest, EqualBoundsPlayTheNamedClipAtThatSpeed)
    {
        // Both calls are replaced before the object becomes active, so the test needs no real clip
        // named Walk.
        ScopedInternalCallDouble<ScriptObject*(ScriptObject*, String*)> state{ "TarvoEngine.Animation::GetState(System.String)", &UtilityState };
        ScopedInternalCallDouble<void(ScriptObject*, float)> speed{ "TarvoEngine.AnimationState::set_speed(System.Single)", &UtilitySpeed };
        Ref<TE::AnimationState> walk = New<TE::AnimationState>();
        s_UtilityState = walk.GetObject();
        Ref<TE::GameObject> object = MakeGameObject("Walker");
        object->SetActive(false);
        GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
        ASSERT_TRUE(AddComponent(native, &TypeRecords::Animation, nullptr, nullptr) != nullptr);
        Ref<RandomAnimationSpeed> random = object->AddComponent<RandomAnimationSpeed>();
        // Equal bounds leave one possible draw, which lets the test expect an exact speed from a
        // random choice.
        random->minimumSpeed = 1.7f;
        random->maximumSpeed = 1.7f;
        random->clipName = Text("Walk");
        object->SetActive(true);
        Frames(1);
        EXPECT_FLOAT_EQ(1.7f, random->speed);
        // The check above reads what the component keeps; this one reads what reached the
        // animation state.
        EXPECT_FLOAT_EQ(1.7f, s_UtilitySpeed);
        EXPECT_EQ("Walk", s_UtilityClip);
        s_UtilityState = nullptr;
    }
}
