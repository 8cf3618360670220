/*
 * Describes the dropdown's script classes to the runtime's registration object, so that their
 * fields, constructors and methods are recorded under script names. The one function visible
 * outside runs first through the option records, the value event and the list item, then through
 * the control itself. Each class is a single chain of calls that starts at its Class call and adds
 * to that class alone. Two sets of field flags separate settings that are saved from state that
 * lives only while the control runs. Overloaded members need an explicit cast, and the overloads
 * share one script name.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Controls/ControlsRegistration.h"
#include "Scripts/UI/Controls/Dropdown.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // Each class registered here takes its namespace from this constant, so the control and
        // its helper types cannot drift apart.
        constexpr const char* kDropdownNamespace = UITexts::kUINamespace;
        // For fields that are private yet saved; each use below pairs it with SerializeField.
        constexpr uint32_t kDropdownSetting = kFieldPrivate;
        // For fields the control fills in while it runs. The not-serialized flag keeps an open
        // list, its blocker or a running fade out of the saved data.
        constexpr uint32_t kDropdownState = kFieldPrivate | kFieldNotSerialized;

        // Registers the types the control is built from. The four aliases exist because
        // OptionData::Ctor is overloaded: its bare address names no single function and could not
        // serve as a template argument, so each alias picks one signature.
        void RegisterOptionRecords(ScriptRegistration& r)
        {
            using TextCtor = void (OptionData::*)(const Ref<String>&);
            using ImageCtor = void (OptionData::*)(const Ref<TE::Sprite>&);
            using BothCtor = void (OptionData::*)(const Ref<String>&, const Ref<TE::Sprite>&);
            using PlainCtor = void (OptionData::*)();
            // Four constructors go in under the one name ".ctor" and differ only in their
            // parameters: none, a text, a sprite, or both. A new overload needs its own alias and
            // its own line here.
            r.Class<OptionData>(kDropdownNamespace, "OptionData")
                .Serializable()
                .TARVO_FIELD(OptionData, m_Text, kDropdownSetting, SerializeField{})
                .TARVO_FIELD(OptionData, m_Image, kDropdownSetting, SerializeField{})
                .Method<static_cast<PlainCtor>(&OptionData::Ctor)>(".ctor")
                .Method<static_cast<TextCtor>(&OptionData::Ctor)>(".ctor")
                .Method<static_cast<ImageCtor>(&OptionData::Ctor)>(".ctor")
                .Method<static_cast<BothCtor>(&OptionData::Ctor)>(".ctor")
                .TARVO_METHOD(OptionData, get_text)
                .TARVO_METHOD(OptionData, set_text)
                .TARVO_METHOD(OptionData, get_image)
                .TARVO_METHOD(OptionData, set_image);
            // Wraps the options in a class of its own. Its single saved field is the list, and the
            // control's m_Options refers to this wrapper, which is why code reaching the raw list
            // goes through m_Options twice.
            r.Class<OptionDataList>(kDropdownNamespace, "OptionDataList")
                .Serializable()
                .TARVO_FIELD(OptionDataList, m_Options, kDropdownSetting, SerializeField{})
                .TARVO_METHOD(OptionDataList, get_options)
                .TARVO_METHOD(OptionDataList, set_options);
            // The event adds no fields or methods of its own to the registration; it is only
            // marked serializable so that the control's saved m_OnValueChanged can hold it.
            r.Class<DropdownValueEvent>(kDropdownNamespace, "DropdownValueEvent").Serializable();
            // One row of the open list. Its four references are saved fields with a getter and a
            // setter each, and the chain closes with MessageMethods after the handlers have been
            // added.
            r.Class<DropdownItem>(kDropdownNamespace, "DropdownItem")
                .TARVO_FIELD(DropdownItem, m_Text, kDropdownSetting, SerializeField{})
                .TARVO_FIELD(DropdownItem, m_Image, kDropdownSetting, SerializeField{})
                .TARVO_FIELD(DropdownItem, m_RectTransform, kDropdownSetting, SerializeField{})
                .TARVO_FIELD(DropdownItem, m_Toggle, kDropdownSetting, SerializeField{})
                .TARVO_METHOD(DropdownItem, get_text)
                .TARVO_METHOD(DropdownItem, set_text)
                .TARVO_METHOD(DropdownItem, get_image)
                .TARVO_METHOD(DropdownItem, set_image)
                .TARVO_METHOD(DropdownItem, get_rectTransform)
                .TARVO_METHOD(DropdownItem, set_rectTransform)
                .TARVO_METHOD(DropdownItem, get_toggle)
                .TARVO_METHOD(DropdownItem, set_toggle)
                .TARVO_METHOD(DropdownItem, OnPointerEnter)
                .TARVO_METHOD(DropdownItem, OnCancel)
                .TARVO_METHOD(DropdownItem, ToggleChanged)
                .MessageMethods();
        }
    }

    // The entry point for the whole control. A dropdown type added later has to be reached from
    // here or from the helper it calls, or the runtime will not learn of it from this code.
    void RegisterDropdownClasses(ScriptRegistration& r)
    {
        // The helper types go first, so the control's chain comes after the option, event and item
        // classes that its fields and methods use.
        RegisterOptionRecords(r);
        using AddData = void (Dropdown::*)(const Ref<List<Ref<OptionData>>>&);
        using AddTexts = void (Dropdown::*)(const Ref<List<Ref<String>>>&);
        using AddSprites = void (Dropdown::*)(const Ref<List<Ref<TE::Sprite>>>&);
        // Eight fields are settings and carry SerializeField; the five after them, from
        // m_ListInstance to m_TemplateValid, are run-time state and do not. AddOptions is listed
        // three times through the casts above, for lists of options, texts and sprites. A field
        // moved between the two groups needs both its flags and its attribute changed.
        r.Class<Dropdown>(kDropdownNamespace, "Dropdown")
            .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Dropdown"))
            .TARVO_FIELD(Dropdown, m_Template, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_CaptionText, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_CaptionImage, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_ItemText, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_ItemImage, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_Value, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_Options, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_OnValueChanged, kDropdownSetting, SerializeField{})
            .TARVO_FIELD(Dropdown, m_ListInstance, kDropdownState)
            .TARVO_FIELD(Dropdown, m_Blocker, kDropdownState)
            .TARVO_FIELD(Dropdown, m_Items, kDropdownState)
            .TARVO_FIELD(Dropdown, m_AlphaTweener, kDropdownState)
            .TARVO_FIELD(Dropdown, m_TemplateValid, kDropdownState)
            .TARVO_METHOD(Dropdown, get_template)
            .TARVO_METHOD(Dropdown, set_template)
            .TARVO_METHOD(Dropdown, get_captionText)
            .TARVO_METHOD(Dropdown, set_captionText)
            .TARVO_METHOD(Dropdown, get_captionImage)
            .TARVO_METHOD(Dropdown, set_captionImage)
            .TARVO_METHOD(Dropdown, get_itemText)
            .TARVO_METHOD(Dropdown, set_itemText)
            .TARVO_METHOD(Dropdown, get_itemImage)
            .TARVO_METHOD(Dropdown, set_itemImage)
            .TARVO_METHOD(Dropdown, get_options)
            .TARVO_METHOD(Dropdown, set_options)
            .TARVO_METHOD(Dropdown, get_onValueChanged)
            .TARVO_METHOD(Dropdown, set_onValueChanged)
            .TARVO_METHOD(Dropdown, get_value)
            .TARVO_METHOD(Dropdown, set_value)
            .TARVO_METHOD(Dropdown, RefreshShownValue)
            .Method<static_cast<AddData>(&Dropdown::AddOptions)>("AddOptions")
            .Method<static_cast<AddTexts>(&Dropdown::AddOptions)>("AddOptions")
            .Method<static_cast<AddSprites>(&Dropdown::AddOptions)>("AddOptions")
            .TARVO_METHOD(Dropdown, ClearOptions)
            .TARVO_METHOD(Dropdown, Show)
            .TARVO_METHOD(Dropdown, Hide)
            .TARVO_METHOD(Dropdown, OnItemToggled)
            .TARVO_METHOD(Dropdown, OnPointerClick)
            .TARVO_METHOD(Dropdown, OnSubmit)
            .TARVO_METHOD(Dropdown, OnCancel)
            .TARVO_METHOD(Dropdown, CreateBlocker)
            .TARVO_METHOD(Dropdown, DestroyBlocker)
            .TARVO_METHOD(Dropdown, CreateListInstance)
            .TARVO_METHOD(Dropdown, DestroyListInstance)
            .TARVO_METHOD(Dropdown, CreateItem)
            .TARVO_METHOD(Dropdown, DestroyItem)
            .TARVO_METHOD(Dropdown, DelayedDestroyDropdownList)
            .TARVO_METHOD(Dropdown, SetListAlpha)
            .MessageMethods();
    }
}
