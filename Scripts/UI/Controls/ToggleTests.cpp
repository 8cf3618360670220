// The toggle and its group: the group's last toggle that may not go off,
// unchanged values, toggles switched while inactive, turning all off,
// moving between groups, the argument error for a stranger, and the check
// mark's fade.
#include <string>
#include <vector>
#include "Tests/Support/ScriptText.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Controls/ToggleGroup.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        // "name=on" for every change event, in order.
        std::vector<std::string>& ToggleEvents()
        {
            // The list lives as long as the process, so SetUp has to empty it for each test.
            static std::vector<std::string> s_Events;
            return s_Events;
        }

        struct CheckFade
        {
            float alpha, duration;
        };

        std::vector<CheckFade>& CheckFades()
        {
            static std::vector<CheckFade> s_Fades;
            return s_Fades;
        }

        // The check mark: keeps every alpha fade it is asked for.
        class CheckMarkRecorder : public Graphic
        {
            TARVO_CLASS_NAMED(CheckMarkRecorder, Graphic, "CheckMarkRecorder", "ToggleTests", "ToggleTests.dll")
        public:
            // Toggle calls CrossFadeAlpha, which ends up in this override. Only the target alpha
            // and the duration are kept, as these are what ShowState chooses.
            void CrossFadeColor(TE::Color targetColor, float duration, bool, bool, bool) override { CheckFades().push_back({ targetColor.a, duration }); }
        };

        // Listens to one toggle under its object's name.
        class ToggleListener : public ScriptObject
        {
            TARVO_CLASS_NAMED(ToggleListener, ScriptObject, "ToggleListener", "ToggleTests", "ToggleTests.dll")
        public:
            void Heard(bool on) { ToggleEvents().push_back(std::string(name) + (on ? "=on" : "=off")); }
            const char* name = "";
        };

        class ToggleTest : public UICoreTest
        {
        protected:
            void SetUp() override
            {
                UICoreTest::SetUp();
                // SetUp runs before each test, but a static initializer runs once, so the classes
                // are registered a single time and later tests check the same error count.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("ToggleTests.dll");
                    r.Class<CheckMarkRecorder>("ToggleTests", "CheckMarkRecorder");
                    r.Class<ToggleListener>("ToggleTests", "ToggleListener").TARVO_METHOD(ToggleListener, Heard);
                    MonoScript::CreateForClass(CheckMarkRecorder::StaticClass());
                    return r.GetErrorCount();
                }();
                ASSERT_EQ(0, s_Errors);
                ToggleEvents().clear();
                CheckFades().clear();
                s_ToggleCanvas = MakeCanvas("Canvas")->get_gameObject();
            }

            Ref<ToggleGroup> Group(bool allowAllOff)
            {
                Ref<ToggleGroup> group = MakeElement("Group", s_ToggleCanvas.Get())->AddComponent<ToggleGroup>();
                group->set_allowAllOff(allowAllOff);
                return group;
            }

            // A toggle with its check mark, in the group, listened to.
            Ref<Toggle> MakeToggle(const char* name, const Ref<ToggleGroup>& group, bool on)
            {
                Ref<TE::GameObject> object = MakeElement(name, s_ToggleCanvas.Get(), 20, 20);
                // While the object is inactive the fields can be written directly. Activation then
                // runs OnEnable, which registers the toggle with the group given here.
                object->SetActive(false);
                Ref<Toggle> toggle = object->AddComponent<Toggle>();
                toggle->graphic = MakeElement("Checkmark", object)->AddComponent<CheckMarkRecorder>();
                // Writing the field and not calling set_group means that OnEnable sees the same
                // group as before, so a toggle that starts on does not turn the others off.
                toggle->m_Group = group;
                toggle->m_IsOn = on;
                Ref<ToggleListener> listener = New<ToggleListener>();
                listener->name = name;
                // The listener is in place before activation, so an event raised by enabling would
                // show up in the exact lists that the tests compare.
                toggle->onValueChanged->AddListener(TE::Events::TarvoAction<bool>::Bind<&ToggleListener::Heard>(listener));
                object->SetActive(true);
                return toggle;
            }

            static void Click(const Ref<Toggle>& toggle)
            {
                // The button keeps its initial value, which OnPointerClick accepts as the left
                // one.
                Ref<PointerEventInfo> click = New<PointerEventInfo>(Ref<EventSystem>());
                toggle->OnPointerClick(click);
            }

            static std::vector<std::string> Events() { return ToggleEvents(); }

            static inline StaticRef<TE::GameObject> s_ToggleCanvas;
        };

        TEST_F(ToggleTest, TheLastToggleOnInAGroupThatMayNotBeAllOffStaysOnAndStillRaisesTrue)
        {
            Ref<ToggleGroup> group = Group(false);
            Ref<Toggle> only = MakeToggle("A", group, true);
            // The click asks for off. SetOn stores false, AnyOn finds no other toggle on, and the
            // group does not allow that, so the state returns to true. The event is raised even
            // so, and carries the final true, not the requested false.
            Click(only);
            EXPECT_TRUE(only->get_isOn());
            EXPECT_EQ(std::vector<std::string>{ "A=on" }, Events());

            group->set_allowAllOff(true);
            Click(only);
            EXPECT_FALSE(only->get_isOn()) << "a group that allows it lets the last one go off";
            ToggleEvents().clear();
            // The toggle is already off, so SetOn returns before it reaches the group, the fade or
            // the event.
            only->set_isOn(false);
            EXPECT_TRUE(Events().empty()) << "the value it has raises nothing";
        }

        TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOffAndRightOrMiddleClicksDoNothing)
        {
            Ref<ToggleGroup> group = Group(false);
            Ref<Toggle> a = MakeToggle("A", group, true);
            Ref<Toggle> b = MakeToggle("B", group, false);
            for (PointerButton button : { PointerButton::Right, PointerButton::Middle })
            {
                Ref<PointerEventInfo> click = New<PointerEventInfo>(Ref<EventSystem>());
                click->button = button;
                b->OnPointerClick(click);
            }
            EXPECT_TRUE(Events().empty());
            // OnSubmit does not look at its argument, so a null event is enough here.
            b->OnSubmit(Ref<BaseEventInfo>());
            // A comes first because B tells the group before it raises its own event, and the
            // group switches A off within that call.
            EXPECT_EQ((std::vector<std::string>{ "A=off", "B=on" }), Events());
            EXPECT_FALSE(a->get_isOn());
            EXPECT_TRUE(b->get_isOn());
        }

        TEST_F(ToggleTest, AToggleTurnedOnWhileInactiveSkipsTheGroupAndReEnablingLeavesTheOthersAlone)
        {
            Ref<ToggleGroup> group = Group(false);
            Ref<Toggle> a = MakeToggle("A", group, true);
            Ref<Toggle> b = MakeToggle("B", group, false);
            b->set_enabled(false);
            // B is not active, so SetOn skips the group and A stays on, yet the event is still
            // raised. Both toggles are then on at once.
            b->set_isOn(true);
            EXPECT_TRUE(a->get_isOn()) << "the group was not consulted";
            EXPECT_FALSE(group->m_Toggles->Contains(b)) << "a disabled toggle leaves its group";
            EXPECT_TRUE(TE::Object::op_Equality(b->get_group(), group)) << "but keeps it";
            // OnEnable passes the stored group, which equals the old one, so SetGroup registers B
            // but does not call OnToggleTurnedOn.
            b->set_enabled(true);
            EXPECT_TRUE(group->m_Toggles->Contains(b));
            EXPECT_TRUE(a->get_isOn()) << "re-registering in the same group turns nothing off";
            EXPECT_EQ(std::vector<std::string>{ "B=on" }, Events());
        }

        TEST_F(ToggleTest, TurnAllOffRaisesFalseForEveryToggleThatWasOnAndTheGroupThenRefusesTheLastClickOff)
        {
            Ref<ToggleGroup> group = Group(false);
            Ref<Toggle> a = MakeToggle("A", group, false);
            Ref<Toggle> b = MakeToggle("B", group, false);
            // Both fields are written directly, because set_isOn on the second would have turned
            // the first off. TurnAllOff needs two toggles that are on to show that it raises one
            // event for each, in the order they registered.
            a->m_IsOn = true;
            b->m_IsOn = true;
            group->TurnAllOff();
            EXPECT_EQ((std::vector<std::string>{ "A=off", "B=off" }), Events());
            // TurnAllOff allows all off only while it runs, so the group's own setting must be
            // back afterwards.
            EXPECT_FALSE(group->get_allowAllOff());
            EXPECT_FALSE(group->AnyOn());
            Ref<IEnumerator> on = group->OnToggles();
            EXPECT_FALSE(on->MoveNext());
            ToggleEvents().clear();
            Click(a);
            // The first click turns A on. The second asks for off, is overruled because B is off
            // too, and raises true once more.
            Click(a);
            EXPECT_EQ((std::vector<std::string>{ "A=on", "A=on" }), Events()) << "once one is on, the last one stays on";
            Ref<IEnumerator> nowOn = group->OnToggles();
            ASSERT_TRUE(nowOn->MoveNext());
            EXPECT_EQ(a.GetObject(), nowOn->get_Current().GetObject());
            EXPECT_FALSE(nowOn->MoveNext());
        }

        TEST_F(ToggleTest, MovingAToggleBetweenGroupsLeavesTheOldAndTurnsTheNewOnesOthersOff)
        {
            Ref<ToggleGroup> first = Group(false);
            Ref<ToggleGroup> second = Group(false);
            Ref<Toggle> moved = MakeToggle("Moved", first, true);
            Ref<Toggle> stay = MakeToggle("Stay", first, false);
            Ref<Toggle> other = MakeToggle("Other", second, true);
            // Moved leaves the first group and registers with the second. As it is on and the
            // group changed, Other is turned off. Its own state does not change, so Moved raises
            // nothing.
            moved->set_group(second);
            EXPECT_FALSE(first->m_Toggles->Contains(moved));
            EXPECT_FALSE(other->get_isOn());
            EXPECT_EQ(std::vector<std::string>{ "Other=off" }, Events());
            // Stay is now alone in the first group, so turning it on reaches no other toggle.
            stay->set_isOn(true);
            EXPECT_TRUE(moved->get_isOn()) << "the old group no longer turns it off";
        }

        TEST_F(ToggleTest, AToggleTheGroupDoesNotKnowRaisesTheArgumentErrorNamingToggleThenGroup)
        {
            Ref<ToggleGroup> group = Group(false);
            Ref<Toggle> member = MakeToggle("Member", group, true);
            // Without a group the toggle never registers anywhere, so the membership check fails
            // for it.
            Ref<Toggle> stranger = MakeToggle("Stranger", Ref<ToggleGroup>(), false);
            std::string message;
            try
            {
                group->OnToggleTurnedOn(stranger);
            }
            catch (ArgumentException* raised)
            {
                HandledScriptException handled;
                message = ScriptText(raised->GetMessage());
            }
            const size_t toggleAt = message.find("Stranger");
            const size_t groupAt = message.find("Group");
            ASSERT_NE(std::string::npos, toggleAt) << message;
            ASSERT_NE(std::string::npos, groupAt) << message;
            // The message is formatted with the toggle as its first argument and the group as its
            // second, and this comparison pins that order.
            EXPECT_LT(toggleAt, groupAt) << message;
            // The membership check comes before the loop that turns toggles off, so the error
            // leaves Member untouched.
            EXPECT_TRUE(member->get_isOn()) << "the others keep their state";
        }

        TEST_F(ToggleTest, TheCheckMarkFadesWithTheStateAtOnceWhenEnabledOrWithoutEffect)
        {
            Ref<Toggle> toggle = MakeToggle("A", Ref<ToggleGroup>(), false);
            // MakeToggle's activation runs OnEnable, which calls ShowState(true), so at least one
            // fade has been recorded by now. The checks read the last entry, since the number of
            // fades does not matter.
            ASSERT_FALSE(CheckFades().empty());
            EXPECT_EQ(0.0f, CheckFades().back().alpha);
            EXPECT_EQ(0.0f, CheckFades().back().duration) << "enabling shows the state at once";
            // The effect starts as Fade, so this change is not instant and the fade takes
            // kFadeDuration.
            toggle->set_isOn(true);
            EXPECT_EQ(1.0f, CheckFades().back().alpha);
            EXPECT_EQ(Toggle::kFadeDuration, CheckFades().back().duration);
            toggle->effect = ToggleEffect::None;
            toggle->set_isOn(false);
            EXPECT_EQ(0.0f, CheckFades().back().alpha);
            EXPECT_EQ(0.0f, CheckFades().back().duration);
            // ShowState returns early without a graphic, and SetOn goes on to raise the event. No
            // group can overrule the toggle here, so the events match the three assignments one
            // for one.
            toggle->graphic = Ref<Graphic>();
            toggle->set_isOn(true);
            EXPECT_EQ((std::vector<std::string>{ "A=on", "A=off", "A=on" }), Events()) << "without a check mark the events still come";
        }
    }
}
