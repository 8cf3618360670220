// The selectable base: the highlight rule over the pointer and selection
// flags, the tinted looks (multiplier, disabled only while active, the plain
// white of a cleared control), the sprite swap, the neighbour search (ties,
// candidates beside the origin, controls without navigation) and explicit
// neighbours, the selection rules of pointer-down and the interactable
// switch, the canvas-group walk, and the animator triggers of the animated
// look.
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Tests/Support/ScriptText.h"

namespace UICoreTests
{
    namespace
    {
        // Holds one recorded fade. Only the target colour and duration are kept, because the tests
        // check nothing else about a fade.
        struct Tint
        {
            TE::Color colour;
            float duration;
        };

        // All recorders share this list. Enabling, disabling and state changes each add to it, so
        // a test clears it just before the step it measures and can then count that step's fades
        // exactly.
        std::vector<Tint>& Tints()
        {
            static std::vector<Tint> s_Tints;
            return s_Tints;
        }

        // Records every colour cross-fade it is asked for.
        class TintRecorder : public Graphic
        {
            TARVO_CLASS_NAMED(TintRecorder, Graphic, "TintRecorder", "SelectableTests", "SelectableTests.dll")
        public:
            // The base is not called, so no fade runs and the requested colour can be read back at
            // once.
            void CrossFadeColor(TE::Color targetColor, float duration, bool, bool, bool) override { Tints().push_back({ targetColor, duration }); }
        };

        class SelectableTest : public UICoreTest
        {
        protected:
            void SetUp() override
            {
                UICoreTest::SetUp();
                // The static initialiser runs the registration once, on the first test's SetUp,
                // and keeps the error count, so later tests assert the same result without
                // registering the class twice.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("SelectableTests.dll");
                    r.Class<TintRecorder>("SelectableTests", "TintRecorder");
                    MonoScript::CreateForClass(TintRecorder::StaticClass());
                    return r.GetErrorCount();
                }();
                ASSERT_EQ(0, s_Errors);
                // The list is static and outlives a test. Emptying it keeps controls of an earlier
                // test from being candidates in the neighbour search.
                Selectable::get_allSelectables()->Clear();
                Tints().clear();
                s_Canvas = MakeCanvas("Canvas")->get_gameObject();
            }

            // A control at (x, y) with its tint recorder.
            Ref<Selectable> Control(const char* name, float x = 0, float y = 0)
            {
                // Elements are 20 by 20, so a control reaches 10 units from its centre on either
                // side. The search test places its candidates with that in mind.
                Ref<TE::GameObject> object = MakeElement(name, s_Canvas.Get(), 20, 20);
                As<TE::RectTransform>(object->get_transform())->set_anchoredPosition(TE::Vector2(x, y));
                // The graphic must be added before the Selectable, which looks for its target
                // graphic as it wakes. In the other order the recorder would not be picked up
                // then.
                object->AddComponent<TintRecorder>();
                return object->AddComponent<Selectable>();
            }

            Ref<EventSystem> System() { return MakeComponent<EventSystem>("EventSystem"); }

            // Builds an event whose press began on the given object, or on nothing when the
            // reference is null. The button keeps its default, which OnPointerDown accepts as a
            // left press, so only the test of the right button sets it.
            static Ref<PointerEventInfo> Pointer(const Ref<TE::GameObject>& pressed)
            {
                Ref<PointerEventInfo> pointer = New<PointerEventInfo>(EventSystem::get_current());
                pointer->pressObject = pressed;
                return pointer;
            }

            static inline StaticRef<TE::GameObject> s_Canvas;
        };

        TEST_F(SelectableTest, TheHighlightRuleReadsThePointerAndTheSelection)
        {
            // kNoEvent passes a null event, while kNothingPressed passes a real event whose
            // pressObject is null. The rule has to cope with both, so they are separate cases.
            enum Event { kNoEvent, kPressedHere, kPressedElsewhere, kNothingPressed };
            const struct
            {
                bool down, inside, selected;
                Event event;
                bool highlighted;
            } cases[] = {
                { false, true, false, kNothingPressed, true },   // hovering
                { false, true, false, kPressedHere, true },
                { false, true, false, kPressedElsewhere, false },
                { true, false, false, kPressedHere, true },      // pressed, then dragged off
                { true, false, false, kPressedElsewhere, false },
                { true, true, false, kPressedHere, false },      // pressed wins
                { false, false, true, kPressedElsewhere, true }, // selected
                { false, true, false, kNoEvent, true },
                { false, false, false, kNoEvent, false },
            };
            Ref<Selectable> control = Control("Control");
            Ref<TE::GameObject> other = MakeElement("Other", s_Canvas.Get());
            for (const auto& c : cases)
            {
                // The flags are written directly, so no enter, press or select handler runs and
                // each row sees just its own combination. All three are set on every pass because
                // the same control serves every row.
                control->m_PointerDown = c.down;
                control->m_PointerInside = c.inside;
                control->m_HasSelection = c.selected;
                Ref<BaseEventInfo> eventInfo;
                if (c.event != kNoEvent)
                    eventInfo = Pointer(c.event == kPressedHere ? control->get_gameObject() : c.event == kPressedElsewhere ? other : Ref<TE::GameObject>());
                EXPECT_EQ(c.highlighted, control->IsHighlighted(eventInfo)) << c.down << c.inside << c.selected << int(c.event);
            }
        }

        TEST_F(SelectableTest, LooksAreTintedByTheMultiplierAndDisabledOnlyWhileActive)
        {
            Ref<Selectable> control = Control("Control");
            TransitionColors colours = control->get_colors();
            // A multiplier other than 1 makes it visible that the stored colour is scaled before
            // it reaches the graphic.
            colours.set_colorMultiplier(2);
            control->set_colors(colours);
            control->m_PointerInside = true;
            Tints().clear();
            // With the pointer inside and no event, the control counts as highlighted, as in the
            // table's row for kNoEvent.
            control->RefreshState(Ref<BaseEventInfo>());
            ASSERT_EQ(1u, Tints().size());
            // The expected value is 2 * 245 / 255, the highlighted colour times the multiplier.
            // The result may exceed 1, and alpha is scaled as well, giving 2.
            EXPECT_NEAR(1.9215686f, Tints()[0].colour.r, 1e-5f);
            EXPECT_NEAR(2.0f, Tints()[0].colour.a, 1e-5f);
            EXPECT_FLOAT_EQ(0.1f, Tints()[0].duration) << "a state change fades";

            Tints().clear();
            control->set_interactable(false);
            ASSERT_EQ(1u, Tints().size());
            EXPECT_NEAR(2 * 200 / 255.0f, Tints()[0].colour.r, 1e-5f) << "the disabled colour";
            // Disabling records a fade of its own, so the list is cleared after it and not before.
            control->set_enabled(false);
            Tints().clear();
            // The control is still not interactable here, yet the highlighted colour comes back
            // and not the disabled one. The stored state was left at highlighted when the
            // component was disabled, and the disabled look replaces it only on an active control.
            control->ApplyCurrentState(true);
            ASSERT_EQ(1u, Tints().size());
            EXPECT_NEAR(1.9215686f, Tints()[0].colour.r, 1e-5f) << "an inactive control keeps its stored look";
        }

        TEST_F(SelectableTest, DisablingAPressedSelectedControlClearsItToWhiteAndReEnablingShowsNormal)
        {
            Ref<Selectable> control = Control("Control");
            // The flags are set without their handlers, so disabling has all three to reset at
            // once.
            control->m_PointerDown = control->m_PointerInside = control->m_HasSelection = true;
            Tints().clear();
            control->set_enabled(false);
            EXPECT_FALSE(control->m_PointerDown || control->m_PointerInside || control->m_HasSelection);
            ASSERT_FALSE(Tints().empty());
            // Only the last fade is checked, since that is the one that decides what the graphic
            // ends up showing.
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color(1, 1, 1, 1), Tints().back().colour));
            EXPECT_FLOAT_EQ(0, Tints().back().duration) << "at once";
            Tints().clear();
            control->set_enabled(true);
            // White is also the normal colour here, so the tint alone could not tell a cleared
            // control from a normal one. The state check makes that distinction.
            EXPECT_EQ(InteractionState::Normal, control->get_currentState());
            ASSERT_EQ(1u, Tints().size());
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color(1, 1, 1, 1), Tints()[0].colour));
            EXPECT_FLOAT_EQ(0, Tints()[0].duration) << "enabling applies its look instantly";
        }

        TEST_F(SelectableTest, ASpriteSwapSetsTheOverrideSpriteAndTheNormalLookRemovesIt)
        {
            Ref<TE::GameObject> object = MakeElement("Swapper", s_Canvas.Get());
            // The image goes on before the Selectable so that it is found as the target graphic,
            // which the check on get_image confirms.
            Ref<Image> image = object->AddComponent<Image>();
            Ref<Selectable> control = object->AddComponent<Selectable>();
            Ref<TE::Texture2D> texture = New<TE::Texture2D>(4, 4, 4, false);
            Ref<TE::Sprite> pressed = TE::Sprite::Create(texture, TE::Rect(0, 0, 4, 4), TE::Vector2(0.5f, 0.5f), 100, 0, TE::SpriteMeshType::FullRect);
            SpriteState sprites;
            sprites.set_pressedSprite(pressed);
            control->set_spriteState(sprites);
            control->set_transition(TransitionKind::SpriteSwap);
            EXPECT_TRUE(ObjectEquals(image, control->get_image())) << "the target graphic found at wake";
            // ApplyState is called directly, so the swap is tested without any pointer flags or
            // events.
            control->ApplyState(InteractionState::Pressed, false);
            EXPECT_TRUE(ObjectEquals(pressed, image->m_OverrideSprite));
            control->ApplyState(InteractionState::Normal, false);
            // The normal look must leave the field itself empty. Otherwise the pressed sprite
            // would go on covering the image's own sprite.
            EXPECT_TRUE(image->m_OverrideSprite.IsNull());
        }

        // The animator's calls a look makes, in order.
        std::vector<std::string>& AnimatorCalls()
        {
            static std::vector<std::string> s_Calls;
            return s_Calls;
        }

        // The doubles are plain functions that cannot capture a test's locals, so their answer and
        // their log live at namespace level. The test sets this before each look it applies.
        bool s_BoundPlayables = true;

        bool AnswerBoundPlayables(ScriptObject*) { return s_BoundPlayables; }
        // The trigger name arrives as an untyped script object and is wrapped as a String before
        // its text is read.
        void RecordResetTrigger(ScriptObject*, ScriptObject* name) { AnimatorCalls().push_back("reset " + ScriptText(Ref<String>::FromObject(name))); }
        void RecordSetTrigger(ScriptObject*, ScriptObject* name) { AnimatorCalls().push_back("set " + ScriptText(Ref<String>::FromObject(name))); }

        TEST_F(SelectableTest, TheAnimationLookResetsTheFourTriggersThenSetsItsOwnOnlyWithBoundPlayables)
        {
            ScopedInternalCallDoubles animator;
            // Each double is keyed by the full signature of the engine call it stands in for. They
            // are installed before the animator exists, so every call it receives in this test
            // reaches them.
            animator.Add("TarvoEngine.Animator::get_hasBoundPlayables()", &AnswerBoundPlayables)
                .Add("TarvoEngine.Animator::ResetTriggerString(System.String)", &RecordResetTrigger)
                .Add("TarvoEngine.Animator::SetTriggerString(System.String)", &RecordSetTrigger);
            Ref<TE::GameObject> object = MakeElement("Animated", s_Canvas.Get());
            object->AddComponent<TE::Animator>();
            Ref<Selectable> control = object->AddComponent<Selectable>();
            control->set_transition(TransitionKind::Animation);
            // Drops whatever calls the set-up and the change of transition made, leaving only
            // those of the ApplyState below.
            AnimatorCalls().clear();
            s_BoundPlayables = true;
            control->ApplyState(InteractionState::Highlighted, false);
            // The order matters: Highlighted is itself among the four resets, so setting it any
            // earlier would lose it again. The resets also remove a trigger still waiting from a
            // previous look.
            EXPECT_EQ((std::vector<std::string>{ "reset Normal", "reset Pressed", "reset Highlighted", "reset Disabled", "set Highlighted" }), AnimatorCalls());
            AnimatorCalls().clear();
            s_BoundPlayables = false;
            control->ApplyState(InteractionState::Pressed, false);
            EXPECT_TRUE(AnimatorCalls().empty()) << "an animator without bound playables is left alone";
        }

        TEST_F(SelectableTest, TheSearchTakesTheBestAlignedNearestControlAndTheEarlierOnATie)
        {
            // First and Second mirror each other about the origin's horizontal axis, so they are
            // equally far and equally aligned for a search to the right. Beside, at x = 10, is
            // level with the origin's right edge and so lies no distance to the right of it.
            Ref<Selectable> origin = Control("Origin");
            Ref<Selectable> first = Control("First", 100, 50);
            Ref<Selectable> second = Control("Second", 100, -50);
            Ref<Selectable> beside = Control("Beside", 10, 100);
            EXPECT_TRUE(ObjectEquals(first, origin->FindNeighbourRight())) << "equal scores: the earlier-enabled";
            // A disabled control drops out of the search, which leaves Second as the best
            // candidate.
            first->set_enabled(false);
            EXPECT_TRUE(ObjectEquals(second, origin->FindNeighbourRight()));
            second->m_Navigation.m_Mode = NavigationMode::None;
            EXPECT_TRUE(origin->FindNeighbourRight().IsNull()) << "a control without navigation is never chosen; one level with the edge neither";
            EXPECT_TRUE(ObjectEquals(beside, origin->FindNeighbourUp()));
            // Beside would still qualify as the upper neighbour, so the null result can only come
            // from the origin's own navigation mode.
            origin->m_Navigation.m_Mode = NavigationMode::Horizontal;
            EXPECT_TRUE(origin->FindNeighbourUp().IsNull()) << "no vertical search";
        }

        TEST_F(SelectableTest, AnExplicitDisabledNeighbourIsFoundButNotMovedTo)
        {
            Ref<EventSystem> system = System();
            Ref<Selectable> origin = Control("Origin");
            Ref<Selectable> target = Control("Target", 0, -100);
            // The target is disabled before it is linked, so the link itself has to survive
            // pointing at an inactive control.
            target->set_enabled(false);
            Navigation navigation = origin->get_navigation();
            navigation.set_mode(NavigationMode::Explicit);
            navigation.set_selectOnDown(target);
            origin->set_navigation(navigation);
            // The explicit link is returned as it stands. Whether the target can take the
            // selection is decided later, in OnMove.
            EXPECT_TRUE(ObjectEquals(target, origin->FindNeighbourDown()));
            Ref<AxisEventInfo> move = New<AxisEventInfo>(system);
            move->moveDir = MoveDirection::Down;
            origin->OnMove(move);
            // Nothing was selected before the move, so null shows that OnMove selected neither the
            // target nor the origin.
            EXPECT_TRUE(system->get_currentSelected() == nullptr);
        }

        TEST_F(SelectableTest, PointerDownAndTheInteractableSwitchFollowTheSelectionRules)
        {
            // The system has to exist before the first Pointer call, which builds its event on the
            // current system.
            Ref<EventSystem> system = System();
            Ref<Selectable> plain = Control("Plain");
            plain->m_Navigation.m_Mode = NavigationMode::None;
            Ref<PointerEventInfo> down = Pointer(plain->get_gameObject());
            // A held press with the pointer outside counts as highlighted, as the table above
            // shows, so the pointer must be inside for the state to become Pressed.
            plain->m_PointerInside = true;
            plain->OnPointerDown(down);
            EXPECT_TRUE(system->get_currentSelected() == nullptr) << "no navigation: not selected";
            EXPECT_EQ(InteractionState::Pressed, plain->get_currentState()) << "but pressed";

            Ref<Selectable> control = Control("Control");
            control->OnPointerDown(Pointer(control->get_gameObject()));
            ASSERT_TRUE(ObjectEquals(control->get_gameObject(), system->get_currentSelected()));
            down->button = PointerButton::Right;
            // Clears the flag left by the left press above, so that it can only become true again
            // if the right button is wrongly accepted.
            control->m_PointerDown = false;
            control->OnPointerDown(down);
            EXPECT_FALSE(control->m_PointerDown) << "only the left button";
            control->set_interactable(false);
            EXPECT_TRUE(system->get_currentSelected() == nullptr) << "turned off, it gives up the selection";
            control->set_interactable(true);
            EXPECT_TRUE(system->get_currentSelected() == nullptr) << "turned on, it does not take it back";
        }

        TEST_F(SelectableTest, TheNearestGroupThatForbidsOrIgnoresItsParentsEndsTheCanvasGroupWalk)
        {
            // The chain is canvas, Outer, Inner, Control, so the walk up from the control meets
            // Inner's group before Outer's.
            Ref<TE::GameObject> outer = MakeElement("Outer", s_Canvas.Get());
            Ref<TE::GameObject> inner = MakeElement("Inner", outer);
            Ref<TE::GameObject> object = MakeElement("Control", inner);
            object->AddComponent<TintRecorder>();
            Ref<Selectable> control = object->AddComponent<Selectable>();
            // Adds the script component and returns the native group behind it, whose flags the
            // test sets directly. After each change the test calls OnCanvasGroupChanged itself to
            // make the control repeat its walk.
            auto group = [](const Ref<TE::GameObject>& o) {
                return static_cast<UI::CanvasGroup*>(Scripting::GetWrapperNativePtr(ToScriptingObject(o->AddComponent<TE::CanvasGroup>().GetObject())));
            };
            UI::CanvasGroup* outerGroup = group(outer);
            UI::CanvasGroup* innerGroup = group(inner);
            outerGroup->SetInteractable(false);
            control->OnCanvasGroupChanged();
            EXPECT_FALSE(control->IsInteractable()) << "a group above forbids it";
            // Outer still forbids interaction. The control recovers only because the walk now
            // stops at Inner.
            innerGroup->SetIgnoreParentGroups(true);
            control->OnCanvasGroupChanged();
            EXPECT_TRUE(control->IsInteractable()) << "the nearer group ignores its parents";
            // Ignoring its parents does not exempt a group from its own flag, so Inner now forbids
            // the control by itself.
            innerGroup->SetInteractable(false);
            control->OnCanvasGroupChanged();
            EXPECT_FALSE(control->IsInteractable());
        }
    }
}
