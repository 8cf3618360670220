/*
 * Describes the selectable control, its enums and setting records, and the button to the script
 * metadata, where members are listed under text names. One entry point passes a single
 * ScriptRegistration through the helpers, and each helper chains fields, methods and attributes
 * onto the classes it opens. The lists are kept by hand, so a member added to one of these classes
 * needs an entry in its chain as well. Enums and records go in before Selectable, which holds
 * them, and Selectable before Button, which derives from it.
 */
#include "Scripts/UI/Controls/ControlsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // The classes opened here all take their namespace from this one name, so they stay
        // together if it changes.
        constexpr const char* kControlsNamespace = UITexts::kUINamespace;
        // For settings that are saved. Each use is paired with SerializeField, the attribute that
        // opts a private field into saving.
        constexpr uint32_t kControlsSerialized = kFieldPrivate;
        // For state that belongs to the running control, such as whether the pointer is inside.
        // Marking it as not serialized keeps a loaded control from starting with a press that is
        // no longer happening.
        constexpr uint32_t kControlsState = kFieldPrivate | kFieldNotSerialized;

        // The text name and the enumerator are separate arguments, so renaming the C++ side leaves
        // the registered name as it was. An enumerator added to one of these enums isn't listed by
        // name until it gets its own line here. The numbers themselves come from the enum
        // definitions.
        void RegisterSelectableEnums(ScriptRegistration& r)
        {
            // Automatic is the mode that AxisControls::SearchesAlong singles out: a slider-like
            // control in this mode doesn't search for neighbours along its own axis.
            r.Class<NavigationMode>(kControlsNamespace, "NavigationMode")
                .Value("None", NavigationMode::None)
                .Value("Horizontal", NavigationMode::Horizontal)
                .Value("Vertical", NavigationMode::Vertical)
                .Value("Automatic", NavigationMode::Automatic)
                .Value("Explicit", NavigationMode::Explicit);
            // The kinds other than None match the records below: ColorTint goes with
            // TransitionColors, SpriteSwap with SpriteState and Animation with TransitionTriggers.
            r.Class<TransitionKind>(kControlsNamespace, "TransitionKind")
                .Value("None", TransitionKind::None)
                .Value("ColorTint", TransitionKind::ColorTint)
                .Value("SpriteSwap", TransitionKind::SpriteSwap)
                .Value("Animation", TransitionKind::Animation);
            // The records run parallel to these states. TransitionColors and TransitionTriggers
            // have an entry for each of the four, while SpriteState has none for Normal. A new
            // state would need a matching entry in each record that should react to it.
            r.Class<InteractionState>(kControlsNamespace, "InteractionState")
                .Value("Normal", InteractionState::Normal)
                .Value("Highlighted", InteractionState::Highlighted)
                .Value("Pressed", InteractionState::Pressed)
                .Value("Disabled", InteractionState::Disabled);
        }

        // These are the groups of settings that Selectable keeps as fields, each marked
        // Serializable so that it can be saved as part of its owner. FormerlySerializedAs gives a
        // name the field was saved under before: data that says "mode" fills m_Mode. Removing such
        // a name would make data that still uses it lose the value on loading. When a field is
        // renamed, its old name has to be added here and the earlier ones kept.
        void RegisterSelectableRecords(ScriptRegistration& r)
        {
            // Fields and accessors are separate entries. Saving works on m_Mode and the four
            // selectOn fields, while a lookup by name of get_mode or set_mode finds the methods.
            // An entry missing on one side breaks only that use, which makes it easy to overlook.
            r.Class<Navigation>(kControlsNamespace, "Navigation")
                .Serializable()
                .TARVO_FIELD(Navigation, m_Mode, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "mode" })
                .TARVO_FIELD(Navigation, m_SelectOnUp, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "selectOnUp" })
                .TARVO_FIELD(Navigation, m_SelectOnDown, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "selectOnDown" })
                .TARVO_FIELD(Navigation, m_SelectOnLeft, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "selectOnLeft" })
                .TARVO_FIELD(Navigation, m_SelectOnRight, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "selectOnRight" })
                .TARVO_METHOD(Navigation, get_mode)
                .TARVO_METHOD(Navigation, set_mode)
                .TARVO_METHOD(Navigation, get_selectOnUp)
                .TARVO_METHOD(Navigation, set_selectOnUp)
                .TARVO_METHOD(Navigation, get_selectOnDown)
                .TARVO_METHOD(Navigation, set_selectOnDown)
                .TARVO_METHOD(Navigation, get_selectOnLeft)
                .TARVO_METHOD(Navigation, set_selectOnLeft)
                .TARVO_METHOD(Navigation, get_selectOnRight)
                .TARVO_METHOD(Navigation, set_selectOnRight)
                .Method<&Navigation::get_defaultNavigation>("get_defaultNavigation")
                .TARVO_METHOD(Navigation, Equals);
            // The highlighted colour has two older names, so data written under highlightedColor
            // or m_SelectedColor lands in m_HighlightedColor. m_ColorMultiplier has none and is
            // matched only under its present name. m_FadeDuration is also the time that
            // Button::HoldPressedLook waits, so the saved value decides how long a submit keeps
            // the pressed look.
            r.Class<TransitionColors>(kControlsNamespace, "TransitionColors")
                .Serializable()
                .TARVO_FIELD(TransitionColors, m_NormalColor, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "normalColor" })
                .TARVO_FIELD(TransitionColors, m_HighlightedColor, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "highlightedColor" },
                    FormerlySerializedAs{ "m_SelectedColor" })
                .TARVO_FIELD(TransitionColors, m_PressedColor, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "pressedColor" })
                .TARVO_FIELD(TransitionColors, m_DisabledColor, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "disabledColor" })
                .TARVO_FIELD(TransitionColors, m_ColorMultiplier, kControlsSerialized, SerializeField{})
                .TARVO_FIELD(TransitionColors, m_FadeDuration, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "fadeDuration" })
                .TARVO_METHOD(TransitionColors, get_normalColor)
                .TARVO_METHOD(TransitionColors, set_normalColor)
                .TARVO_METHOD(TransitionColors, get_highlightedColor)
                .TARVO_METHOD(TransitionColors, set_highlightedColor)
                .TARVO_METHOD(TransitionColors, get_pressedColor)
                .TARVO_METHOD(TransitionColors, set_pressedColor)
                .TARVO_METHOD(TransitionColors, get_disabledColor)
                .TARVO_METHOD(TransitionColors, set_disabledColor)
                .TARVO_METHOD(TransitionColors, get_colorMultiplier)
                .TARVO_METHOD(TransitionColors, set_colorMultiplier)
                .TARVO_METHOD(TransitionColors, get_fadeDuration)
                .TARVO_METHOD(TransitionColors, set_fadeDuration)
                .Method<&TransitionColors::get_defaultColors>("get_defaultColors")
                .TARVO_METHOD(TransitionColors, Equals);
            // The highlighted entry also takes data saved as m_SelectedSprite, as the colour does
            // with m_SelectedColor. Unlike Navigation and TransitionColors, this record registers
            // no getter for a default value.
            r.Class<SpriteState>(kControlsNamespace, "SpriteState")
                .Serializable()
                .TARVO_FIELD(SpriteState, m_HighlightedSprite, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "highlightedSprite" },
                    FormerlySerializedAs{ "m_SelectedSprite" })
                .TARVO_FIELD(SpriteState, m_PressedSprite, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "pressedSprite" })
                .TARVO_FIELD(SpriteState, m_DisabledSprite, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "disabledSprite" })
                .TARVO_METHOD(SpriteState, get_highlightedSprite)
                .TARVO_METHOD(SpriteState, set_highlightedSprite)
                .TARVO_METHOD(SpriteState, get_pressedSprite)
                .TARVO_METHOD(SpriteState, set_pressedSprite)
                .TARVO_METHOD(SpriteState, get_disabledSprite)
                .TARVO_METHOD(SpriteState, set_disabledSprite)
                .TARVO_METHOD(SpriteState, Equals);
            // m_SelectedTrigger goes to the highlighted trigger, in line with the colours and
            // sprites, so data that names a selected look is read the same way in all three
            // records. This is the one record here whose chain has no Equals.
            r.Class<TransitionTriggers>(kControlsNamespace, "TransitionTriggers")
                .Serializable()
                .TARVO_FIELD(TransitionTriggers, m_NormalTrigger, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "normalTrigger" })
                .TARVO_FIELD(TransitionTriggers, m_HighlightedTrigger, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "highlightedTrigger" },
                    FormerlySerializedAs{ "m_SelectedTrigger" })
                .TARVO_FIELD(TransitionTriggers, m_PressedTrigger, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "pressedTrigger" })
                .TARVO_FIELD(TransitionTriggers, m_DisabledTrigger, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "disabledTrigger" })
                .TARVO_METHOD(TransitionTriggers, get_normalTrigger)
                .TARVO_METHOD(TransitionTriggers, set_normalTrigger)
                .TARVO_METHOD(TransitionTriggers, get_highlightedTrigger)
                .TARVO_METHOD(TransitionTriggers, set_highlightedTrigger)
                .TARVO_METHOD(TransitionTriggers, get_pressedTrigger)
                .TARVO_METHOD(TransitionTriggers, set_pressedTrigger)
                .TARVO_METHOD(TransitionTriggers, get_disabledTrigger)
                .TARVO_METHOD(TransitionTriggers, set_disabledTrigger);
        }

        // The two aliases spell out the signatures of the IsPressed overloads. The address of an
        // overloaded member is ambiguous until a cast picks one, so a plain &Selectable::IsPressed
        // wouldn't compile as the template argument. A change to either signature has to be made
        // here too.
        void RegisterSelectable(ScriptRegistration& r)
        {
            using PlainPressed = bool (Selectable::*)();
            using EventPressed = bool (Selectable::*)(const Ref<BaseEventInfo>&);
            // The fields form two groups. The settings, from m_Navigation to m_TargetGraphic, are
            // saved; the state, from m_GroupsAllowInteraction to m_CanvasGroupScratch, isn't and
            // has to be established again at run time. m_TargetGraphic also takes data saved as
            // highlightGraphic or m_HighlightGraphic. m_CanvasGroupScratch is init-only as well,
            // which fixes the reference after construction but not the contents behind it. Both
            // IsPressed overloads go in under one name, so a lookup has to tell them apart by
            // their parameters. The chain ends with MessageMethods, as Button's does and those of
            // the records don't.
            r.Class<Selectable>(kControlsNamespace, "Selectable")
                .TARVO_FIELD(Selectable, m_Navigation, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "navigation" })
                .TARVO_FIELD(Selectable, m_Transition, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "transition" })
                .TARVO_FIELD(Selectable, m_Colors, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "colors" })
                .TARVO_FIELD(Selectable, m_SpriteState, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "spriteState" })
                .TARVO_FIELD(Selectable, m_AnimationTriggers, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "animationTriggers" })
                .TARVO_FIELD(Selectable, m_Interactable, kControlsSerialized, SerializeField{})
                .TARVO_FIELD(Selectable, m_TargetGraphic, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "highlightGraphic" },
                    FormerlySerializedAs{ "m_HighlightGraphic" })
                .TARVO_FIELD(Selectable, m_GroupsAllowInteraction, kControlsState)
                .TARVO_FIELD(Selectable, m_CurrentState, kControlsState)
                .TARVO_FIELD(Selectable, m_PointerInside, kControlsState)
                .TARVO_FIELD(Selectable, m_PointerDown, kControlsState)
                .TARVO_FIELD(Selectable, m_HasSelection, kControlsState)
                .TARVO_FIELD(Selectable, m_CanvasGroupScratch, kControlsState | kFieldInitOnly)
                .TARVO_METHOD(Selectable, get_allSelectables)
                .TARVO_METHOD(Selectable, get_navigation)
                .TARVO_METHOD(Selectable, set_navigation)
                .TARVO_METHOD(Selectable, get_transition)
                .TARVO_METHOD(Selectable, set_transition)
                .TARVO_METHOD(Selectable, get_colors)
                .TARVO_METHOD(Selectable, set_colors)
                .TARVO_METHOD(Selectable, get_spriteState)
                .TARVO_METHOD(Selectable, set_spriteState)
                .TARVO_METHOD(Selectable, get_animationTriggers)
                .TARVO_METHOD(Selectable, set_animationTriggers)
                .TARVO_METHOD(Selectable, get_targetGraphic)
                .TARVO_METHOD(Selectable, set_targetGraphic)
                .TARVO_METHOD(Selectable, get_interactable)
                .TARVO_METHOD(Selectable, set_interactable)
                .TARVO_METHOD(Selectable, get_image)
                .TARVO_METHOD(Selectable, set_image)
                .TARVO_METHOD(Selectable, get_animator)
                .TARVO_METHOD(Selectable, get_currentState)
                .TARVO_METHOD(Selectable, IsInteractable)
                .Method<static_cast<PlainPressed>(&Selectable::IsPressed)>("IsPressed")
                .Method<static_cast<EventPressed>(&Selectable::IsPressed)>("IsPressed")
                .TARVO_METHOD(Selectable, IsHighlighted)
                .TARVO_METHOD(Selectable, UpdateState)
                .TARVO_METHOD(Selectable, ApplyCurrentState)
                .TARVO_METHOD(Selectable, RefreshState)
                .TARVO_METHOD(Selectable, OnPropertyChanged)
                .TARVO_METHOD(Selectable, ApplyState)
                .TARVO_METHOD(Selectable, ClearStateInstantly)
                .TARVO_METHOD(Selectable, Select)
                .TARVO_METHOD(Selectable, FindNeighbourLeft)
                .TARVO_METHOD(Selectable, FindNeighbourRight)
                .TARVO_METHOD(Selectable, FindNeighbourUp)
                .TARVO_METHOD(Selectable, FindNeighbourDown)
                .TARVO_METHOD(Selectable, FindNeighbour)
                .TARVO_METHOD(Selectable, EdgePointInDirection)
                .TARVO_METHOD(Selectable, MoveSelectionTo)
                .TARVO_METHOD(Selectable, TweenTint)
                .TARVO_METHOD(Selectable, SwapSprite)
                .TARVO_METHOD(Selectable, FireTrigger)
                .TARVO_METHOD(Selectable, OnMove)
                .TARVO_METHOD(Selectable, OnPointerDown)
                .TARVO_METHOD(Selectable, OnPointerUp)
                .TARVO_METHOD(Selectable, OnPointerEnter)
                .TARVO_METHOD(Selectable, OnPointerExit)
                .TARVO_METHOD(Selectable, OnSelect)
                .TARVO_METHOD(Selectable, OnDeselect)
                .MessageMethods();
        }

        // Lists just what Button declares itself. Inherited members such as m_Colors and
        // IsInteractable are registered on Selectable and aren't repeated.
        void RegisterButton(ScriptRegistration& r)
        {
            // m_OnClick is a saved field of this type, so the type needs an entry of its own
            // marked Serializable for the stored calls to be kept with the button. It declares no
            // members beyond its base, so the chain stops there.
            r.Class<ButtonClickEvent>(kControlsNamespace, "ButtonClickEvent").Serializable();
            // The attribute gives the component its menu path, UI/Button. Data saved as onClick
            // still fills m_OnClick. HoldPressedLook is listed although OnSubmit calls it
            // directly, so it can also be found by name.
            r.Class<Button>(kControlsNamespace, "Button")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Button", 30))
                .TARVO_FIELD(Button, m_OnClick, kControlsSerialized, SerializeField{}, FormerlySerializedAs{ "onClick" })
                .TARVO_METHOD(Button, get_onClick)
                .TARVO_METHOD(Button, set_onClick)
                .TARVO_METHOD(Button, Press)
                .TARVO_METHOD(Button, OnPointerClick)
                .TARVO_METHOD(Button, OnSubmit)
                .TARVO_METHOD(Button, HoldPressedLook)
                .MessageMethods();
        }
    }

    // Runs the groups one after another without checking between them. The registration object
    // keeps an error count, which its owner can read with GetErrorCount once this returns, as
    // ButtonTests does for its own classes.
    void RegisterControlClasses(ScriptRegistration& r)
    {
        RegisterSelectableEnums(r);
        RegisterSelectableRecords(r);
        RegisterSelectable(r);
        RegisterButton(r);
        // The value controls, input field, scroll rect and dropdown have registration functions of
        // their own and join once the Selectable types are in.
        RegisterValueControlClasses(r);
        RegisterInputFieldClasses(r);
        RegisterScrollRectClasses(r);
        RegisterDropdownClasses(r);
    }
}
