/*
 * Adds the toggle, slider and scrollbar controls, with their enums and event types, to a
 * ScriptRegistration under one UI namespace. RegisterValueControlClasses is the way in and hands
 * the same registration object to four file-local helpers in turn. Each helper opens a class by
 * name and chains its attributes, fields and methods onto it. No control behaviour runs here, and
 * the helpers share nothing but the registration object and the constants below. Within a helper,
 * a control comes after its own enum and event type.
 */
#include "Scripts/UI/Controls/ControlsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Controls/ToggleGroup.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // One constant serves every class in the file, so the controls cannot drift into different
        // namespaces.
        constexpr const char* kValueControlsNamespace = UITexts::kUINamespace;
        // Flags for private fields that hold saved settings. Each use below is paired with
        // SerializeField{}, which is what marks a private field as saved data, so a new setting
        // needs both.
        constexpr uint32_t kValueControlSetting = kFieldPrivate;
        // Flags for private fields that exist only at run time. The explicit not-serialized bit
        // keeps them out of saved data, and none of them carries SerializeField{}. Being a bit
        // mask, it can be widened where it is used, as m_Toggles does with kFieldInitOnly.
        constexpr uint32_t kValueControlState = kFieldPrivate | kFieldNotSerialized;

        // Registers Toggle and ToggleGroup with the types that Toggle needs. SetOn has two
        // overloads, so its bare address is ambiguous as a template argument; the two aliases name
        // the exact signatures, (bool, bool) and (bool), and the casts pick one each. Both are
        // registered under the same name, which leaves the parameter list as the only difference
        // between them.
        void RegisterToggles(ScriptRegistration& r)
        {
            using NotifiedSet = void (Toggle::*)(bool, bool);
            using PlainSet = void (Toggle::*)(bool);
            // Each value is given as a string and an enumerator side by side. The compiler does
            // not tie the two together, so renaming an enumerator leaves the registered name as it
            // was until the string is edited too.
            r.Class<ToggleEffect>(kValueControlsNamespace, "ToggleEffect").Value("None", ToggleEffect::None).Value("Fade", ToggleEffect::Fade);
            // The event type carries Serializable(), which the component classes in this file do
            // not.
            r.Class<ToggleChangedEvent>(kValueControlsNamespace, "ToggleChangedEvent").Serializable();
            // Public fields are registered without SerializeField{}, while the private m_Group and
            // m_IsOn need it. FormerlySerializedAs on m_IsOn lets data stored under the older name
            // m_IsActive still reach the field; without it that stored state would no longer be
            // matched. A further rename should keep this entry and add the current name as another
            // old one.
            r.Class<Toggle>(kValueControlsNamespace, "Toggle")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Toggle", 31),
                    TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<TE::RectTransform>()))
                .TARVO_FIELD(Toggle, effect, kFieldPublic)
                .TARVO_FIELD(Toggle, graphic, kFieldPublic)
                .TARVO_FIELD(Toggle, m_Group, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Toggle, onValueChanged, kFieldPublic)
                .TARVO_FIELD(Toggle, m_IsOn, kValueControlSetting, SerializeField{}, FormerlySerializedAs{ "m_IsActive" })
                .TARVO_METHOD(Toggle, get_group)
                .TARVO_METHOD(Toggle, set_group)
                .TARVO_METHOD(Toggle, get_isOn)
                .TARVO_METHOD(Toggle, set_isOn)
                .TARVO_METHOD(Toggle, SetGroup)
                .Method<static_cast<NotifiedSet>(&Toggle::SetOn)>("SetOn")
                .Method<static_cast<PlainSet>(&Toggle::SetOn)>("SetOn")
                .TARVO_METHOD(Toggle, ShowState)
                .TARVO_METHOD(Toggle, Flip)
                .TARVO_METHOD(Toggle, OnPointerClick)
                .TARVO_METHOD(Toggle, OnSubmit)
                .TARVO_METHOD(Toggle, Rebuild)
                .TARVO_METHOD(Toggle, LayoutComplete)
                .TARVO_METHOD(Toggle, GraphicUpdateComplete)
                .MessageMethods();
            // Only m_AllowAllOff is a saved setting. The member list m_Toggles combines three
            // flags, private, not serialized and init-only, so membership is never part of the
            // saved data. Unlike the three controls, the group names no required RectTransform and
            // its chain has no MessageMethods() call.
            r.Class<ToggleGroup>(kValueControlsNamespace, "ToggleGroup")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Toggle Group", 32))
                .TARVO_FIELD(ToggleGroup, m_AllowAllOff, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(ToggleGroup, m_Toggles, kValueControlState | kFieldInitOnly)
                .TARVO_METHOD(ToggleGroup, get_allowAllOff)
                .TARVO_METHOD(ToggleGroup, set_allowAllOff)
                .TARVO_METHOD(ToggleGroup, RegisterToggle)
                .TARVO_METHOD(ToggleGroup, UnregisterToggle)
                .TARVO_METHOD(ToggleGroup, EnsureMember)
                .TARVO_METHOD(ToggleGroup, OnToggleTurnedOn)
                .TARVO_METHOD(ToggleGroup, AnyOn)
                .TARVO_METHOD(ToggleGroup, OnToggles)
                .TARVO_METHOD(ToggleGroup, TurnAllOff);
        }

        // Registered once in a step of its own, because it belongs to neither control alone:
        // Slider and Scrollbar both register a get_axis.
        void RegisterControlAxis(ScriptRegistration& r)
        {
            r.Class<ControlAxis>(kValueControlsNamespace, "ControlAxis").Value("Horizontal", ControlAxis::Horizontal).Value("Vertical", ControlAxis::Vertical);
        }

        // Registers Slider after its direction enum and event type. As with the toggle, the
        // aliases resolve an overloaded setter: PlainSet selects SetValue(float) and NotifiedSet
        // selects SetValue(float, bool). If a signature in the class changes, the matching cast
        // stops compiling, so the registration cannot silently bind to the wrong overload.
        void RegisterSlider(ScriptRegistration& r)
        {
            using NotifiedSet = void (Slider::*)(float, bool);
            using PlainSet = void (Slider::*)(float);
            // A separate type from ScrollbarDirection, although the four names are the same. A
            // direction added to one enum has to be added to the other by hand if both controls
            // are to offer it.
            r.Class<SliderDirection>(kValueControlsNamespace, "SliderDirection")
                .Value("LeftToRight", SliderDirection::LeftToRight)
                .Value("RightToLeft", SliderDirection::RightToLeft)
                .Value("BottomToTop", SliderDirection::BottomToTop)
                .Value("TopToBottom", SliderDirection::TopToBottom);
            // Marked Serializable like the toggle's event, while the slider's own m_OnValueChanged
            // field is private and therefore carries SerializeField{}.
            r.Class<SliderChangedEvent>(kValueControlsNamespace, "SliderChangedEvent").Serializable();
            // The fields fall into two blocks: eight saved settings from m_FillRect to
            // m_OnValueChanged, then seven run-time fields from m_FillImage to m_Tracker. A new
            // field belongs in the block that says whether its value must survive saving. The
            // accessors are registered as get_ and set_ pairs, except stepSize, axis and reversed,
            // which have a getter only and so are exposed as read-only.
            r.Class<Slider>(kValueControlsNamespace, "Slider")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Slider", 33),
                    TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<TE::RectTransform>()))
                .TARVO_FIELD(Slider, m_FillRect, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_HandleRect, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_Direction, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_MinValue, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_MaxValue, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_IntegersOnly, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_Value, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_OnValueChanged, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Slider, m_FillImage, kValueControlState)
                .TARVO_FIELD(Slider, m_FillTransform, kValueControlState)
                .TARVO_FIELD(Slider, m_FillContainerRect, kValueControlState)
                .TARVO_FIELD(Slider, m_HandleTransform, kValueControlState)
                .TARVO_FIELD(Slider, m_HandleContainerRect, kValueControlState)
                .TARVO_FIELD(Slider, m_GrabOffset, kValueControlState)
                .TARVO_FIELD(Slider, m_Tracker, kValueControlState)
                .TARVO_METHOD(Slider, get_fillRect)
                .TARVO_METHOD(Slider, set_fillRect)
                .TARVO_METHOD(Slider, get_handleRect)
                .TARVO_METHOD(Slider, set_handleRect)
                .TARVO_METHOD(Slider, get_direction)
                .TARVO_METHOD(Slider, set_direction)
                .TARVO_METHOD(Slider, get_minValue)
                .TARVO_METHOD(Slider, set_minValue)
                .TARVO_METHOD(Slider, get_maxValue)
                .TARVO_METHOD(Slider, set_maxValue)
                .TARVO_METHOD(Slider, get_integersOnly)
                .TARVO_METHOD(Slider, set_integersOnly)
                .TARVO_METHOD(Slider, get_value)
                .TARVO_METHOD(Slider, set_value)
                .TARVO_METHOD(Slider, get_normalizedValue)
                .TARVO_METHOD(Slider, set_normalizedValue)
                .TARVO_METHOD(Slider, get_onValueChanged)
                .TARVO_METHOD(Slider, set_onValueChanged)
                .TARVO_METHOD(Slider, get_stepSize)
                .TARVO_METHOD(Slider, get_axis)
                .TARVO_METHOD(Slider, get_reversed)
                .Method<static_cast<NotifiedSet>(&Slider::SetValue)>("SetValue")
                .Method<static_cast<PlainSet>(&Slider::SetValue)>("SetValue")
                .TARVO_METHOD(Slider, SetDirection)
                .TARVO_METHOD(Slider, ClampToRange)
                .TARVO_METHOD(Slider, UpdateVisuals)
                .TARVO_METHOD(Slider, OnPointerDown)
                .TARVO_METHOD(Slider, OnDrag)
                .TARVO_METHOD(Slider, OnMove)
                .TARVO_METHOD(Slider, OnInitializePotentialDrag)
                .TARVO_METHOD(Slider, FindNeighbourLeft)
                .TARVO_METHOD(Slider, FindNeighbourRight)
                .TARVO_METHOD(Slider, FindNeighbourUp)
                .TARVO_METHOD(Slider, FindNeighbourDown)
                .TARVO_METHOD(Slider, Rebuild)
                .TARVO_METHOD(Slider, LayoutComplete)
                .TARVO_METHOD(Slider, GraphicUpdateComplete)
                .MessageMethods();
        }

        // Follows the same pattern as RegisterSlider. The aliases look identical but are tied to
        // Scrollbar, since a pointer to member includes its class in its type; the slider's
        // aliases could not be reused here.
        void RegisterScrollbar(ScriptRegistration& r)
        {
            using NotifiedSet = void (Scrollbar::*)(float, bool);
            using PlainSet = void (Scrollbar::*)(float);
            // The strings spell out the enumerators one by one, so an enumerator added to the C++
            // type stays unknown to the registration until a line is added here.
            r.Class<ScrollbarDirection>(kValueControlsNamespace, "ScrollbarDirection")
                .Value("LeftToRight", ScrollbarDirection::LeftToRight)
                .Value("RightToLeft", ScrollbarDirection::RightToLeft)
                .Value("BottomToTop", ScrollbarDirection::BottomToTop)
                .Value("TopToBottom", ScrollbarDirection::TopToBottom);
            // Its own event type rather than a shared one with the slider, so each control's event
            // is registered under a distinct name.
            r.Class<ScrollbarChangedEvent>(kValueControlsNamespace, "ScrollbarChangedEvent").Serializable();
            // Six saved settings come first, then five run-time fields. m_RepeatRoutine and
            // m_HeldWithoutDrag are among the latter, so a press in progress is not written to
            // saved data. Here too stepSize, axis and reversed have no registered setter.
            r.Class<Scrollbar>(kValueControlsNamespace, "Scrollbar")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Scrollbar", 34),
                    TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<TE::RectTransform>()))
                .TARVO_FIELD(Scrollbar, m_HandleRect, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_Direction, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_Value, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_Size, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_StepCount, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_OnValueChanged, kValueControlSetting, SerializeField{})
                .TARVO_FIELD(Scrollbar, m_ContainerRect, kValueControlState)
                .TARVO_FIELD(Scrollbar, m_GrabOffset, kValueControlState)
                .TARVO_FIELD(Scrollbar, m_Tracker, kValueControlState)
                .TARVO_FIELD(Scrollbar, m_RepeatRoutine, kValueControlState)
                .TARVO_FIELD(Scrollbar, m_HeldWithoutDrag, kValueControlState)
                .TARVO_METHOD(Scrollbar, get_handleRect)
                .TARVO_METHOD(Scrollbar, set_handleRect)
                .TARVO_METHOD(Scrollbar, get_direction)
                .TARVO_METHOD(Scrollbar, set_direction)
                .TARVO_METHOD(Scrollbar, get_value)
                .TARVO_METHOD(Scrollbar, set_value)
                .TARVO_METHOD(Scrollbar, get_size)
                .TARVO_METHOD(Scrollbar, set_size)
                .TARVO_METHOD(Scrollbar, get_stepCount)
                .TARVO_METHOD(Scrollbar, set_stepCount)
                .TARVO_METHOD(Scrollbar, get_onValueChanged)
                .TARVO_METHOD(Scrollbar, set_onValueChanged)
                .TARVO_METHOD(Scrollbar, get_stepSize)
                .TARVO_METHOD(Scrollbar, get_axis)
                .TARVO_METHOD(Scrollbar, get_reversed)
                .Method<static_cast<NotifiedSet>(&Scrollbar::SetValue)>("SetValue")
                .Method<static_cast<PlainSet>(&Scrollbar::SetValue)>("SetValue")
                .TARVO_METHOD(Scrollbar, SetDirection)
                .TARVO_METHOD(Scrollbar, UpdateVisuals)
                .TARVO_METHOD(Scrollbar, RepeatPageStep)
                .TARVO_METHOD(Scrollbar, OnBeginDrag)
                .TARVO_METHOD(Scrollbar, OnDrag)
                .TARVO_METHOD(Scrollbar, OnPointerDown)
                .TARVO_METHOD(Scrollbar, OnPointerUp)
                .TARVO_METHOD(Scrollbar, OnMove)
                .TARVO_METHOD(Scrollbar, OnInitializePotentialDrag)
                .TARVO_METHOD(Scrollbar, FindNeighbourLeft)
                .TARVO_METHOD(Scrollbar, FindNeighbourRight)
                .TARVO_METHOD(Scrollbar, FindNeighbourUp)
                .TARVO_METHOD(Scrollbar, FindNeighbourDown)
                .TARVO_METHOD(Scrollbar, Rebuild)
                .TARVO_METHOD(Scrollbar, LayoutComplete)
                .TARVO_METHOD(Scrollbar, GraphicUpdateComplete)
                .MessageMethods();
        }
    }

    // The only function here visible outside the file; the helpers sit in an unnamed namespace. A
    // new value control needs its own helper and a call in this list, or its classes are never
    // registered.
    void RegisterValueControlClasses(ScriptRegistration& r)
    {
        RegisterToggles(r);
        // Placed ahead of the slider and scrollbar, in keeping with the rule that enums come
        // before the controls.
        RegisterControlAxis(r);
        RegisterSlider(r);
        RegisterScrollbar(r);
    }
}
