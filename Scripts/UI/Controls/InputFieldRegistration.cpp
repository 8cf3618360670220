/*
 * Describes the input field to the script runtime: its enums, its validator delegate, its two
 * event classes, and the fields and methods of the component itself. Control enters through
 * RegisterInputFieldClasses, which registers the supporting types first and then opens one class
 * builder. That builder passes by reference through three helpers, which add fields, accessors and
 * operations to the same class. Script names are part of the contract with scripts and saved data,
 * so members that were renamed keep their former names as attributes or as obsolete aliases. The
 * code here runs at registration and performs no editing.
 */
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Controls/ControlsRegistration.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // Taken from the shared UI constant, so the types registered here land in the same script
        // namespace as whatever else uses it.
        constexpr const char* kInputNamespace = UITexts::kUINamespace;
        // For fields that hold what a user sets up. The flag alone just makes the field private;
        // each use pairs it with a SerializeField attribute, which is what gets a private field
        // saved. A new setting needs both.
        constexpr uint32_t kInputSetting = kFieldPrivate;
        // For fields that live as long as the running object: caret, drag, blink and edit state.
        // The second flag keeps them out of saved data, so a loaded field does not start in the
        // middle of somebody's edit.
        constexpr uint32_t kInputState = kFieldPrivate | kFieldNotSerialized;

        // Registers the enums and also the delegate and the event classes that the field's members
        // use. Each enumerator is listed by hand as a script name with its C++ value, so an
        // enumerator added to a C++ enum stays unknown to this registration until a line is added
        // here.
        void RegisterInputEnums(ScriptRegistration& r)
        {
            // The number behind each name comes from the C++ enum and not from the place in this
            // chain, so reordering these lines changes no value. The type is also that of the
            // serialized setting m_ContentType, so renumbering the C++ enum is a different matter:
            // it would change what a stored number means.
            r.Class<ContentType>(kInputNamespace, "ContentType")
                .Value("Standard", ContentType::Standard)
                .Value("Autocorrected", ContentType::Autocorrected)
                .Value("IntegerNumber", ContentType::IntegerNumber)
                .Value("DecimalNumber", ContentType::DecimalNumber)
                .Value("Alphanumeric", ContentType::Alphanumeric)
                .Value("Name", ContentType::Name)
                .Value("EmailAddress", ContentType::EmailAddress)
                .Value("Password", ContentType::Password)
                .Value("Pin", ContentType::Pin)
                .Value("Custom", ContentType::Custom);
            r.Class<LineType>(kInputNamespace, "LineType")
                .Value("SingleLine", LineType::SingleLine)
                .Value("MultiLineSubmit", LineType::MultiLineSubmit)
                .Value("MultiLineNewline", LineType::MultiLineNewline);
            // Several names occur in more than one of these enums, such as Standard and Password
            // here and in ContentType. They are separate types, so a value of one must not be
            // passed for the other. The spelling differs too: this enum has AutoCorrect where
            // ContentType has Autocorrected.
            r.Class<InputType>(kInputNamespace, "InputType")
                .Value("Standard", InputType::Standard)
                .Value("AutoCorrect", InputType::AutoCorrect)
                .Value("Password", InputType::Password);
            // Alphanumeric, Name and EmailAddress repeat names from ContentType, but the numeric
            // kinds do not: Integer and Decimal here stand beside IntegerNumber and DecimalNumber
            // there. There is no entry for Password or Pin, so a content type cannot be turned
            // into a validation by matching names.
            r.Class<CharacterValidation>(kInputNamespace, "CharacterValidation")
                .Value("None", CharacterValidation::None)
                .Value("Integer", CharacterValidation::Integer)
                .Value("Decimal", CharacterValidation::Decimal)
                .Value("Alphanumeric", CharacterValidation::Alphanumeric)
                .Value("Name", CharacterValidation::Name)
                .Value("EmailAddress", CharacterValidation::EmailAddress);
            r.Class<EditResult>(kInputNamespace, "EditResult").Value("Continue", EditResult::Continue).Value("Finish", EditResult::Finish);
            // The builder is kept in a variable because the delegate is described in steps: first
            // its base class, then the members that the delegate type adds through its own static
            // function.
            ScriptClassBuilder<InputValidator> validator = r.Class<InputValidator>(kInputNamespace, "InputValidator");
            // Script delegates derive from MulticastDelegate, so the base has to be stated for the
            // runtime to treat this class as a delegate and not as a plain object.
            validator.Parent<MulticastDelegate>();
            InputValidator::RegisterScriptMembers(validator);
            // The two event classes are the types of m_OnEndEdit and m_OnValueChanged, which are
            // saved with the component. A field of a custom class is saved only if the class is
            // itself marked serializable, so without this mark listeners set up in the editor
            // would be lost.
            r.Class<EndEditEvent>(kInputNamespace, "EndEditEvent").Serializable();
            r.Class<ValueChangedEvent>(kInputNamespace, "ValueChangedEvent").Serializable();
        }

        // Adds the field's data members in two runs: the saved settings from m_TextComponent to
        // m_ReadOnly, then the unsaved state from m_Keyboard on. A member put in the wrong run
        // would either lose a user's setting or save a passing state.
        void RegisterInputFields(ScriptClassBuilder<InputField>& c)
        {
            // FormerlySerializedAs lets data written under an old name load into the present
            // member: a value stored as "mValue" arrives in m_Text. A member may carry several, as
            // m_OnEndEdit does with "m_EndEdit", "m_OnSubmit" and "onSubmit", one for each former
            // name. Dropping one would leave data that still uses it with the default value, and
            // renaming a setting again means adding its present name to the list.
            c.TARVO_FIELD(InputField, m_TextComponent, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_Placeholder, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_ContentType, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_InputType, kInputSetting, SerializeField{}, FormerlySerializedAs{ "inputType" })
                .TARVO_FIELD(InputField, m_AsteriskChar, kInputSetting, SerializeField{}, FormerlySerializedAs{ "asteriskChar" })
                .TARVO_FIELD(InputField, m_KeyboardType, kInputSetting, SerializeField{}, FormerlySerializedAs{ "keyboardType" })
                .TARVO_FIELD(InputField, m_LineType, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_HideMobileInput, kInputSetting, SerializeField{}, FormerlySerializedAs{ "hideMobileInput" })
                .TARVO_FIELD(InputField, m_CharacterValidation, kInputSetting, SerializeField{}, FormerlySerializedAs{ "validation" })
                .TARVO_FIELD(InputField, m_CharacterLimit, kInputSetting, SerializeField{}, FormerlySerializedAs{ "characterLimit" })
                .TARVO_FIELD(InputField, m_OnEndEdit, kInputSetting, SerializeField{}, FormerlySerializedAs{ "m_EndEdit" }, FormerlySerializedAs{ "m_OnSubmit" },
                    FormerlySerializedAs{ "onSubmit" })
                .TARVO_FIELD(InputField, m_OnValueChanged, kInputSetting, SerializeField{}, FormerlySerializedAs{ "m_OnValueChange" },
                    FormerlySerializedAs{ "onValueChange" })
                .TARVO_FIELD(InputField, m_OnValidateInput, kInputSetting, SerializeField{}, FormerlySerializedAs{ "onValidateInput" })
                .TARVO_FIELD(InputField, m_CaretColor, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_CustomCaretColor, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_SelectionColor, kInputSetting, SerializeField{}, FormerlySerializedAs{ "selectionColor" })
                .TARVO_FIELD(InputField, m_Text, kInputSetting, SerializeField{}, FormerlySerializedAs{ "mValue" })
                .TARVO_FIELD(InputField, m_CaretBlinkRate, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_CaretWidth, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_ReadOnly, kInputSetting, SerializeField{})
                .TARVO_FIELD(InputField, m_Keyboard, kInputState)
                .TARVO_FIELD(InputField, m_CaretPosition, kInputState)
                .TARVO_FIELD(InputField, m_CaretSelectPosition, kInputState)
                .TARVO_FIELD(InputField, m_CaretTransform, kInputState)
                .TARVO_FIELD(InputField, m_CaretVertices, kInputState)
                .TARVO_FIELD(InputField, m_InputTextGenerator, kInputState)
                .TARVO_FIELD(InputField, m_CaretRenderer, kInputState)
                .TARVO_FIELD(InputField, m_SuppressLabelUpdate, kInputState)
                .TARVO_FIELD(InputField, m_CaretMesh, kInputState)
                .TARVO_FIELD(InputField, m_IsEditing, kInputState)
                .TARVO_FIELD(InputField, m_ActivatePending, kInputState)
                .TARVO_FIELD(InputField, m_DragActive, kInputState)
                .TARVO_FIELD(InputField, m_DragOutside, kInputState)
                .TARVO_FIELD(InputField, m_CaretShown, kInputState)
                .TARVO_FIELD(InputField, m_BlinkRoutine, kInputState)
                .TARVO_FIELD(InputField, m_DragRoutine, kInputState)
                .TARVO_FIELD(InputField, m_BlinkStartTime, kInputState)
                .TARVO_FIELD(InputField, m_VisibleStart, kInputState)
                .TARVO_FIELD(InputField, m_VisibleEnd, kInputState)
                .TARVO_FIELD(InputField, m_TextBeforeEdit, kInputState)
                .TARVO_FIELD(InputField, m_WasCanceled, kInputState)
                .TARVO_FIELD(InputField, m_FocusTransitionDone, kInputState)
                .TARVO_FIELD(InputField, m_EventBuffer, kInputState);
        }

        // Scripts reach the private settings through these accessors, registered as get_ and set_
        // methods, the form a script property compiles to. Properties without a set_ line are
        // read-only to scripts: isFocused, multiLine, wasCanceled and the layout values from
        // minWidth to layoutPriority, which a layout pass reads.
        void RegisterInputProperties(ScriptClassBuilder<InputField>& c)
        {
            // The accessors get_onValueChange and set_onValueChange are old script names bound to
            // the same C++ functions as get_onValueChanged and set_onValueChanged. A listener
            // added through the old name therefore joins the same event and is called by the same
            // change. They use the long Method form because the script name differs from the C++
            // name and an Obsolete attribute with its message has to be attached.
            c.TARVO_METHOD(InputField, get_text)
                .TARVO_METHOD(InputField, set_text)
                .TARVO_METHOD(InputField, get_isFocused)
                .TARVO_METHOD(InputField, get_textComponent)
                .TARVO_METHOD(InputField, set_textComponent)
                .TARVO_METHOD(InputField, get_placeholder)
                .TARVO_METHOD(InputField, set_placeholder)
                .TARVO_METHOD(InputField, get_caretBlinkRate)
                .TARVO_METHOD(InputField, set_caretBlinkRate)
                .TARVO_METHOD(InputField, get_caretWidth)
                .TARVO_METHOD(InputField, set_caretWidth)
                .TARVO_METHOD(InputField, get_caretColor)
                .TARVO_METHOD(InputField, set_caretColor)
                .TARVO_METHOD(InputField, get_customCaretColor)
                .TARVO_METHOD(InputField, set_customCaretColor)
                .TARVO_METHOD(InputField, get_selectionColor)
                .TARVO_METHOD(InputField, set_selectionColor)
                .TARVO_METHOD(InputField, get_onEndEdit)
                .TARVO_METHOD(InputField, set_onEndEdit)
                .TARVO_METHOD(InputField, get_onValueChanged)
                .TARVO_METHOD(InputField, set_onValueChanged)
                .Method<&InputField::get_onValueChanged>("get_onValueChange", kMethodPublic, Obsolete{ UITexts::kOnValueChangeObsolete })
                .Method<&InputField::set_onValueChanged>("set_onValueChange", kMethodPublic, Obsolete{ UITexts::kOnValueChangeObsolete })
                .TARVO_METHOD(InputField, get_onValidateInput)
                .TARVO_METHOD(InputField, set_onValidateInput)
                .TARVO_METHOD(InputField, get_characterLimit)
                .TARVO_METHOD(InputField, set_characterLimit)
                .TARVO_METHOD(InputField, get_contentType)
                .TARVO_METHOD(InputField, set_contentType)
                .TARVO_METHOD(InputField, get_lineType)
                .TARVO_METHOD(InputField, set_lineType)
                .TARVO_METHOD(InputField, get_inputType)
                .TARVO_METHOD(InputField, set_inputType)
                .TARVO_METHOD(InputField, get_keyboardType)
                .TARVO_METHOD(InputField, set_keyboardType)
                .TARVO_METHOD(InputField, get_characterValidation)
                .TARVO_METHOD(InputField, set_characterValidation)
                .TARVO_METHOD(InputField, get_readOnly)
                .TARVO_METHOD(InputField, set_readOnly)
                .TARVO_METHOD(InputField, get_asteriskChar)
                .TARVO_METHOD(InputField, set_asteriskChar)
                .TARVO_METHOD(InputField, get_multiLine)
                .TARVO_METHOD(InputField, get_wasCanceled)
                .TARVO_METHOD(InputField, get_shouldHideMobileInput)
                .TARVO_METHOD(InputField, set_shouldHideMobileInput)
                .TARVO_METHOD(InputField, get_caretPosition)
                .TARVO_METHOD(InputField, set_caretPosition)
                .TARVO_METHOD(InputField, get_selectionAnchorPosition)
                .TARVO_METHOD(InputField, set_selectionAnchorPosition)
                .TARVO_METHOD(InputField, get_selectionFocusPosition)
                .TARVO_METHOD(InputField, set_selectionFocusPosition)
                .TARVO_METHOD(InputField, get_minWidth)
                .TARVO_METHOD(InputField, get_preferredWidth)
                .TARVO_METHOD(InputField, get_flexibleWidth)
                .TARVO_METHOD(InputField, get_minHeight)
                .TARVO_METHOD(InputField, get_preferredHeight)
                .TARVO_METHOD(InputField, get_flexibleHeight)
                .TARVO_METHOD(InputField, get_layoutPriority);
        }

        // Adds the remaining methods: editing, focus, pointer, label, layout and caret movement.
        // The four aliases below exist for the overloaded functions. The address of Append, MoveUp
        // or MoveDown is ambiguous by itself, and the cast to an exact member pointer type selects
        // one version.
        void RegisterInputOperations(ScriptClassBuilder<InputField>& c)
        {
            using AppendText = void (InputField::*)(const Ref<String>&);
            using AppendCharacter = void (InputField::*)(char16_t);
            using MoveOne = void (InputField::*)(bool);
            using MoveTwo = void (InputField::*)(bool, bool);
            // Overloads share one script name and are told apart by their parameters: "Append" is
            // registered once for a string and once for a single char16_t, and "MoveUp" and
            // "MoveDown" once with one bool and once with two. Each version needs its own line;
            // without it scripts would see just the other. ScreenToLocal is not overloaded and
            // takes the long form to carry its Obsolete attribute.
            c.TARVO_METHOD(InputField, ApplyContentType)
                .TARVO_METHOD(InputField, ApplyTextWrapping)
                .TARVO_METHOD(InputField, SetCustomUnless)
                .TARVO_METHOD(InputField, Validate)
                .Method<static_cast<AppendText>(&InputField::Append)>("Append")
                .Method<static_cast<AppendCharacter>(&InputField::Append)>("Append")
                .TARVO_METHOD(InputField, Insert)
                .TARVO_METHOD(InputField, SendValueChanged)
                .TARVO_METHOD(InputField, SendEndEdit)
                .TARVO_METHOD(InputField, ActivateInputField)
                .TARVO_METHOD(InputField, DeactivateInputField)
                .TARVO_METHOD(InputField, ProcessEvent)
                .TARVO_METHOD(InputField, KeyPressed)
                .TARVO_METHOD(InputField, SelectAll)
                .TARVO_METHOD(InputField, OnFocus)
                .TARVO_METHOD(InputField, SelectedText)
                .TARVO_METHOD(InputField, DeleteSelection)
                .TARVO_METHOD(InputField, Backspace)
                .TARVO_METHOD(InputField, ForwardDelete)
                .TARVO_METHOD(InputField, OnSelect)
                .TARVO_METHOD(InputField, OnDeselect)
                .TARVO_METHOD(InputField, OnPointerClick)
                .TARVO_METHOD(InputField, OnSubmit)
                .TARVO_METHOD(InputField, OnUpdateSelected)
                .TARVO_METHOD(InputField, ApplyState)
                .TARVO_METHOD(InputField, UpdateLabel)
                .TARVO_METHOD(InputField, ForceLabelUpdate)
                .TARVO_METHOD(InputField, MarkCaretDirty)
                .TARVO_METHOD(InputField, ResetCaretBlink)
                .TARVO_METHOD(InputField, StartCaretBlink)
                .TARVO_METHOD(InputField, CaretBlink)
                .TARVO_METHOD(InputField, UpdateCaretMaterial)
                .TARVO_METHOD(InputField, SyncCaretTransform)
                .TARVO_METHOD(InputField, UpdateGeometry)
                .TARVO_METHOD(InputField, Rebuild)
                .TARVO_METHOD(InputField, LayoutComplete)
                .TARVO_METHOD(InputField, GraphicUpdateComplete)
                .TARVO_METHOD(InputField, CalculateHorizontalSizes)
                .TARVO_METHOD(InputField, CalculateVerticalSizes)
                .TARVO_METHOD(InputField, MoveTextStart)
                .TARVO_METHOD(InputField, MoveTextEnd)
                .TARVO_METHOD(InputField, MoveLeft)
                .TARVO_METHOD(InputField, MoveRight)
                .Method<static_cast<MoveOne>(&InputField::MoveUp)>("MoveUp")
                .Method<static_cast<MoveTwo>(&InputField::MoveUp)>("MoveUp")
                .Method<static_cast<MoveOne>(&InputField::MoveDown)>("MoveDown")
                .Method<static_cast<MoveTwo>(&InputField::MoveDown)>("MoveDown")
                .TARVO_METHOD(InputField, LineOfCharacter)
                .TARVO_METHOD(InputField, LineStart)
                .TARVO_METHOD(InputField, LineEnd)
                .TARVO_METHOD(InputField, CharacterIndexAtPoint)
                .Method<&InputField::ScreenToLocal>("ScreenToLocal", kMethodPublic, Obsolete{ UITexts::kScreenToLocalObsolete })
                .TARVO_METHOD(InputField, OnPointerDown)
                .TARVO_METHOD(InputField, OnBeginDrag)
                .TARVO_METHOD(InputField, OnDrag)
                .TARVO_METHOD(InputField, OnEndDrag)
                .TARVO_METHOD(InputField, MouseDragOutsideRect)
                .MessageMethods();
        }
    }

    // The one function here with external linkage; the helpers above sit in an unnamed namespace
    // and can be called from this source file alone.
    void RegisterInputFieldClasses(ScriptRegistration& r)
    {
        // Comes first so that types the component's members mention, such as ContentType for
        // m_ContentType or EndEditEvent for m_OnEndEdit, are registered before the component that
        // uses them.
        RegisterInputEnums(r);
        // One builder stands for the class through the rest of the function. The helpers take it
        // by reference, so what each adds collects on the same class; opening the class anew in
        // each helper is not needed.
        ScriptClassBuilder<InputField> c = r.Class<InputField>(kInputNamespace, "InputField");
        // Sets an attribute on the class itself, unlike the attributes above, which belong to
        // single members. The text is a menu path: the slash makes "Input Field" an entry inside
        // the "UI" submenu for adding components.
        c.Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Input Field"));
        RegisterInputFields(c);
        RegisterInputProperties(c);
        RegisterInputOperations(c);
    }
}
