/*
 * Keeps one string and two raw positions in it, an anchor (m_CaretPosition) and a moving end
 * (m_CaretSelectPosition); the span between them is the selection. A press or drag is turned into
 * a character of the shown slice, and m_VisibleStart is added to make that a raw position.
 * Movement methods start from the moving end and write through the internal setters, leaving the
 * anchor behind when shift is held. UpdateLabel or MarkCaretDirty then brings the picture up to
 * date. Scrolling by a pointer held outside depends on flags that OnBeginDrag and OnDrag set
 * first.
 */
#pragma once
// "TarvoUI.InputField": a selectable that edits one string shown through a
// text element it does not own. Where the platform has an on-screen keyboard
// the field mirrors the keyboard's text; elsewhere it edits in place from the
// GUI key events (arrows, deletion, clipboard, select-all). It writes the
// visible part of the string into the text element and draws only its caret
// or selection, on a caret object beside the text element.
//
// Positions: the raw ones index m_Text; the internal ones add the length of
// a pending input-method composition. All count UTF-16 units.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"
#include "Scripts/Engine/Text/TextGenerator.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoEngine
{
    class Mesh;
}

namespace TarvoUI
{
    class InputSource;
    class Text;

    // m_ContentType is serialized, so the explicit numbers are part of the stored data. Append new
    // values instead of renumbering, or fields already saved change their meaning.
    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };

    // SingleLine is the odd one out: get_multiLine is true for both other values, so they share
    // line-wise up and down moves, vertical drag scrolling and the line search of the hit test.
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2
    };

    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2
    };

    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5
    };

    // The answer of KeyPressed. ProcessEvent drops it, so a caller that has to know whether the
    // key ended the edit must call KeyPressed itself.
    enum class EditResult : int32_t
    {
        Continue = 0,
        Finish = 1
    };

    // (text, index, added character) -> the character to insert; 0 refuses.
    class InputValidator : public DelegateOf<InputValidator, char16_t(Ref<String>, int32_t, char16_t)>
    {
        TARVO_CLASS_NAMED(InputValidator, MulticastDelegate, "InputValidator", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class EndEditEvent : public TarvoEngine::Events::TarvoEvent<Ref<String>>
    {
        TARVO_CLASS_NAMED(EndEditEvent, TarvoEngine::Events::TarvoEvent<Ref<String>>, "EndEditEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class ValueChangedEvent : public TarvoEngine::Events::TarvoEvent<Ref<String>>
    {
        TARVO_CLASS_NAMED(ValueChangedEvent, TarvoEngine::Events::TarvoEvent<Ref<String>>, "ValueChangedEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    // The two positions are in no fixed order: a selection dragged leftwards has its moving end
    // below its anchor. Code that needs the start or end of the selection takes the min or max of
    // the two.
    class InputField : public Selectable,
                       public IUpdateSelectedReceiver,
                       public IBeginDragReceiver,
                       public IDragReceiver,
                       public IEndDragReceiver,
                       public IPointerClickReceiver,
                       public ISubmitReceiver,
                       public ICanvasRebuildable,
                       public ILayoutSource
    {
        TARVO_CLASS_NAMED(InputField, Selectable, "InputField", UITexts::kUINamespace, UITexts::kUIImage, IUpdateSelectedReceiver, IBeginDragReceiver,
            IDragReceiver, IEndDragReceiver, IPointerClickReceiver, ISubmitReceiver, ICanvasRebuildable, ILayoutSource)
    public:
        // The caret object's hide flags: not saved, not editable, hidden.
        static constexpr int32_t kCaretHideFlags = 52;

        void Ctor();

        // ---- model (InputField.cpp)
        Ref<String> get_text() const { return m_Text; }
        // Cleaned, validated and cut to the limit; raises the change event.
        void set_text(const Ref<String>& value);
        // Tells whether an edit is running, which is not the same as being the event system's
        // selected object: OnPointerDown selects the object first and still branches on this flag
        // afterwards.
        bool get_isFocused() const { return m_IsEditing; }
        Ref<Text> get_textComponent() const { return m_TextComponent; }
        void set_textComponent(const Ref<Text>& value);
        Ref<Graphic> get_placeholder() const { return m_Placeholder; }
        void set_placeholder(const Ref<Graphic>& value);
        float get_caretBlinkRate() const { return m_CaretBlinkRate; }
        void set_caretBlinkRate(float value);
        int32_t get_caretWidth() const { return m_CaretWidth; }
        void set_caretWidth(int32_t value);
        TarvoEngine::Color get_caretColor();
        void set_caretColor(TarvoEngine::Color value);
        bool get_customCaretColor() const { return m_CustomCaretColor; }
        void set_customCaretColor(bool value);
        TarvoEngine::Color get_selectionColor() const { return m_SelectionColor; }
        void set_selectionColor(TarvoEngine::Color value);
        Ref<EndEditEvent> get_onEndEdit() const { return m_OnEndEdit; }
        void set_onEndEdit(const Ref<EndEditEvent>& value) { PropertySetter::SetClass(m_OnEndEdit, value); }
        Ref<ValueChangedEvent> get_onValueChanged() const { return m_OnValueChanged; }
        void set_onValueChanged(const Ref<ValueChangedEvent>& value) { PropertySetter::SetClass(m_OnValueChanged, value); }
        Ref<InputValidator> get_onValidateInput() const { return m_OnValidateInput; }
        void set_onValidateInput(const Ref<InputValidator>& value) { PropertySetter::SetClass(m_OnValidateInput, value); }
        int32_t get_characterLimit() const { return m_CharacterLimit; }
        // Keeps the text; only the next insertion is refused.
        void set_characterLimit(int32_t value);
        ContentType get_contentType() const { return m_ContentType; }
        void set_contentType(ContentType value);
        LineType get_lineType() const { return m_LineType; }
        void set_lineType(LineType value);
        InputType get_inputType() const { return m_InputType; }
        void set_inputType(InputType value) { SetCustomSetting(m_InputType, value); }
        int32_t get_keyboardType() const { return m_KeyboardType; }
        void set_keyboardType(int32_t value) { SetCustomSetting(m_KeyboardType, value); }
        CharacterValidation get_characterValidation() const { return m_CharacterValidation; }
        void set_characterValidation(CharacterValidation value) { SetCustomSetting(m_CharacterValidation, value); }
        bool get_readOnly() const { return m_ReadOnly; }
        // Stores the flag and nothing else: no label refresh, and an edit already running is not
        // ended from here.
        void set_readOnly(bool value) { m_ReadOnly = value; }
        char16_t get_asteriskChar() const { return m_AsteriskChar; }
        void set_asteriskChar(char16_t value);
        // MultiLineSubmit counts as multi-line too, whatever a submit key does there.
        bool get_multiLine() const { return m_LineType != LineType::SingleLine; }
        bool get_wasCanceled() const { return m_WasCanceled; }
        // The setting on the platforms that honour it; true elsewhere.
        bool get_shouldHideMobileInput();
        void set_shouldHideMobileInput(bool value);

        void ApplyContentType();
        void ApplyTextWrapping();
        void SetCustomUnless(ContentType allowedA, ContentType allowedB);
        // The built-in validation; 0 refuses the character.
        char16_t Validate(const Ref<String>& text, int32_t pos, char16_t ch);
        // Editing in place only; control characters other than tab, line
        // feed and carriage return are dropped.
        virtual void Append(const Ref<String>& input);
        virtual void Append(char16_t input);
        void Insert(char16_t c);
        void SendValueChanged();
        void SendEndEdit();

        // The pending composition (empty without one) and the input the
        // current event system's module reads (none when a link is missing).
        Ref<String> CompositionString();
        Ref<InputSource> CurrentInput();
        int32_t CaretPositionInternal();
        // The movement methods pass in values one step outside the text, such as -1 from MoveLeft
        // at position 0, and rely on this setter to bring them back into range. The same holds for
        // the moving end's setter.
        void SetCaretPositionInternal(int32_t value);
        int32_t CaretSelectPositionInternal();
        void SetCaretSelectPositionInternal(int32_t value);
        // Both internal positions carry the same composition length, so it cancels out and a
        // pending composition alone never counts as a selection.
        bool HasSelection() { return CaretPositionInternal() != CaretSelectPositionInternal(); }
        // Works in place on the variable it is given, so callers store a raw position first and
        // clamp the field straight after.
        void ClampPos(int32_t& pos);
        // Asks the platform, not the field: the answer is shared by all fields and says nothing
        // about whether a keyboard is open at the moment.
        static bool EditsInPlace() { return !TarvoEngine::TouchScreenKeyboard::get_isSupported(); }

        // ---- focus, keyboard and keys (InputFieldEditing.cpp)
        void ActivateInputField();
        void DeactivateInputField();
        // For callers that feed in events by hand; the Continue or Finish result is lost here.
        void ProcessEvent(const Ref<TarvoEngine::Event>& e) { KeyPressed(e); }
        EditResult KeyPressed(const Ref<TarvoEngine::Event>& e);
        void SelectAll();
        void OnFocus() { SelectAll(); }
        Ref<String> SelectedText();
        void DeleteSelection();
        void Backspace();
        void ForwardDelete();
        void OnSelect(const Ref<BaseEventInfo>& eventInfo) override;
        void OnDeselect(const Ref<BaseEventInfo>& eventInfo) override;
        void OnPointerClick(const Ref<PointerEventInfo>& eventInfo) override;
        void OnSubmit(const Ref<BaseEventInfo>& eventInfo) override;
        void OnUpdateSelected(const Ref<BaseEventInfo>& eventInfo) override;
        void ApplyState(InteractionState state, bool instant) override;
        void LateUpdate();

        // ---- label, caret and selection drawing (InputFieldLabel.cpp)
        void UpdateLabel();
        // Adds no force of its own: it runs the same UpdateLabel, so a condition that holds that
        // method back holds this one back as well.
        void ForceLabelUpdate() { UpdateLabel(); }
        void MarkCaretDirty();
        void ResetCaretBlink();
        void StartCaretBlink();
        Ref<IEnumerator> CaretBlink();
        void UpdateCaretMaterial();
        void SyncCaretTransform();
        void UpdateGeometry();
        void Rebuild(RebuildStage stage) override;
        // The qualified call matters: a plain get_transform() here would call this override again
        // without end. IsDestroyed below names its base class for the same reason.
        Ref<TarvoEngine::Transform> get_transform() override { return Component::get_transform(); }
        void LayoutComplete() override {}
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override { return UIComponent::IsDestroyed(); }
        // The layout passes prepare nothing, so get_preferredWidth and get_preferredHeight have to
        // find their answer when they are asked.
        void CalculateHorizontalSizes() override {}
        void CalculateVerticalSizes() override {}
        // Minimum sizes, flexible sizes and priority are constants; text or font can influence the
        // layout through the preferred sizes alone.
        float get_minWidth() override { return 0; }
        float get_preferredWidth() override;
        float get_flexibleWidth() override { return -1; }
        float get_minHeight() override { return 0; }
        float get_preferredHeight() override;
        float get_flexibleHeight() override { return -1; }
        int32_t get_layoutPriority() override { return 1; }
        void OnEnable() override;
        void OnDisable() override;

        // ---- caret movement and pointer selection (InputFieldCaret.cpp)
        int32_t get_caretPosition() { return CaretSelectPositionInternal(); }
        // Collapses the selection, while the getter reports just the moving end. With anchor 2 and
        // moving end 5, reading gives 5, and writing that 5 back leaves an empty selection at 5.
        void set_caretPosition(int32_t value);
        int32_t get_selectionAnchorPosition() { return CaretPositionInternal(); }
        // Ignored while a composition is pending, as is the focus setter. The getters return
        // internal positions, so in that state a value read and a value written would not be on
        // the same scale.
        void set_selectionAnchorPosition(int32_t value);
        int32_t get_selectionFocusPosition() { return CaretSelectPositionInternal(); }
        void set_selectionFocusPosition(int32_t value);
        // In all the Move methods, shift true moves the moving end alone and shift false takes the
        // anchor along. MoveTextStart and MoveTextEnd refresh the label themselves; the left,
        // right, up and down moves leave that to the caller.
        void MoveTextStart(bool shift);
        void MoveTextEnd(bool shift);
        void MoveLeft(bool shift, bool word);
        void MoveRight(bool shift, bool word);
        void MoveUp(bool shift) { MoveUp(shift, true); }
        // toFirst decides what happens on the first line of a multi-line field: true goes to the
        // start of the text, false stays put. A single-line field goes to 0 either way.
        void MoveUp(bool shift, bool toFirst);
        void MoveDown(bool shift) { MoveDown(shift, true); }
        // toLast is the counterpart for the last line: true goes to the end of the text, false
        // stays put. A single-line field goes to the end either way.
        void MoveDown(bool shift, bool toLast);
        // The three line helpers count characters in the text the given generator laid out. With
        // the text element's generator that is the shown slice, with m_InputTextGenerator the
        // positions are used as they are.
        static int32_t LineOfCharacter(int32_t index, const Ref<TarvoEngine::TextGenerator>& generator);
        static int32_t LineStart(const Ref<TarvoEngine::TextGenerator>& generator, int32_t line);
        static int32_t LineEnd(const Ref<TarvoEngine::TextGenerator>& generator, int32_t line);
        // The result counts from the start of the shown slice. Callers add m_VisibleStart: a hit
        // on character 3 of a slice starting at 12 is raw position 15.
        int32_t CharacterIndexAtPoint(TarvoEngine::Vector2 point);
        TarvoEngine::Vector2 ScreenToLocal(TarvoEngine::Vector2 screen);
        void OnPointerDown(const Ref<PointerEventInfo>& eventInfo) override;
        void OnBeginDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnEndDrag(const Ref<PointerEventInfo>& eventInfo) override;
        // Takes the event by value on purpose. The coroutine goes on after OnDrag has returned, so
        // it needs a reference of its own; a const reference parameter could dangle after the
        // first yield.
        Ref<IEnumerator> MouseDragOutsideRect(Ref<PointerEventInfo> eventInfo);

        // Serialized, in their stored order.
        Ref<Text> m_TextComponent;
        Ref<Graphic> m_Placeholder;
        ContentType m_ContentType = ContentType::Standard;
        InputType m_InputType = InputType::Standard;
        char16_t m_AsteriskChar = u'*';
        int32_t m_KeyboardType = 0;
        LineType m_LineType = LineType::SingleLine;
        bool m_HideMobileInput = false;
        CharacterValidation m_CharacterValidation = CharacterValidation::None;
        int32_t m_CharacterLimit = 0;
        Ref<EndEditEvent> m_OnEndEdit;
        Ref<ValueChangedEvent> m_OnValueChanged;
        Ref<InputValidator> m_OnValidateInput;
        TarvoEngine::Color m_CaretColor = TarvoEngine::Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
        bool m_CustomCaretColor = false;
        // Alpha 192/255 is about 0.75, so the selection is translucent.
        TarvoEngine::Color m_SelectionColor = TarvoEngine::Color(168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f);
        Ref<String> m_Text;
        float m_CaretBlinkRate = 0.85f;
        int32_t m_CaretWidth = 1;
        bool m_ReadOnly = false;

        // Run-time state.
        Ref<TarvoEngine::TouchScreenKeyboard> m_Keyboard;
        // The anchor, in spite of the name: the end that stays when a selection is extended.
        // Direct writes must be followed by ClampPos.
        int32_t m_CaretPosition = 0;
        // The moving end, which drags and shifted moves change and which get_caretPosition
        // reports. It may be smaller than the anchor.
        int32_t m_CaretSelectPosition = 0;
        Ref<TarvoEngine::RectTransform> m_CaretTransform;
        Ref<Array<TarvoEngine::UIVertex>> m_CaretVertices;
        // Layout used by the up and down moves, with text positions as indices and no
        // m_VisibleStart offset. The hit test reads the text element's cached generator instead,
        // so indices from the two must not be mixed.
        Ref<TarvoEngine::TextGenerator> m_InputTextGenerator;
        Ref<TarvoEngine::CanvasRenderer> m_CaretRenderer;
        bool m_SuppressLabelUpdate = false;
        Ref<TarvoEngine::Mesh> m_CaretMesh;
        bool m_IsEditing = false;
        bool m_ActivatePending = false;
        // True from OnBeginDrag to OnEndDrag. The held-outside routine needs this and
        // m_DragOutside both true to take another step.
        bool m_DragActive = false;
        // Worked out anew in each accepted OnDrag; coming back inside the text rectangle makes the
        // routine end at its next wake-up.
        bool m_DragOutside = false;
        bool m_CaretShown = false;
        Ref<TarvoEngine::Coroutine> m_BlinkRoutine;
        // Set while the held-outside routine runs and cleared by the routine as its last act.
        // OnDrag starts a new one only when this is null, so code that stops the routine early has
        // to clear it too.
        Ref<TarvoEngine::Coroutine> m_DragRoutine;
        float m_BlinkStartTime = 0;
        // Raw index of the first character of the shown slice; added to a hit-test result to get a
        // position in m_Text.
        int32_t m_VisibleStart = 0;
        int32_t m_VisibleEnd = 0;
        Ref<String> m_TextBeforeEdit;
        bool m_WasCanceled = false;
        bool m_FocusTransitionDone = false;
        Ref<TarvoEngine::Event> m_EventBuffer;

        static inline StaticRef<Array<char16_t>> s_WordSeparators;

    private:
        // A template because its three callers store different types: two enums and the plain
        // int32_t of the keyboard type.
        template<class T>
        void SetCustomSetting(T& field, T value);
        // The validator a typed or assigned character goes through; none
        // without validation.
        char16_t ValidatedCharacter(const Ref<String>& text, int32_t pos, char16_t ch);
        void BeginEditing();
        void PollKeyboard();
        void CaretFromKeyboard();
        // The shown string's window for the caret (single- and multi-line).
        void ScrollToCaret(int32_t pos);
        void ScrollLinesToCaret(int32_t pos, float height);
        void ScrollCharactersToCaret(int32_t pos, float width);
        void FillCaretMesh(const Ref<VertexHelper>& vh);
        void AddCaretQuad(const Ref<VertexHelper>& vh, TarvoEngine::Vector2 snap);
        void AddSelectionQuads(const Ref<VertexHelper>& vh, TarvoEngine::Vector2 snap);
        void CreateCaretObject();
        int32_t PositionOnLineAbove(int32_t pos, bool toFirst);
        int32_t PositionOnLineBelow(int32_t pos, bool toLast);
        int32_t PreviousWordStart();
        int32_t NextWordStart();
        // May answer outside the valid lines: -1 for a point above the text and the line count for
        // one below. Check both before using the result as an index.
        int32_t LineAtPoint(TarvoEngine::Vector2 point, const Ref<TarvoEngine::TextGenerator>& generator);
        // Guards the press as well as the drag handlers. It is false while m_Keyboard is set, so
        // the pointer does not move the caret during a keyboard session.
        bool CanDrag(const Ref<PointerEventInfo>& eventInfo);
        bool LocalPointOf(const Ref<PointerEventInfo>& eventInfo, TarvoEngine::Vector2& local);
        Ref<Graphic::DirtyCallback> MarkCaretDirtyCall();
        Ref<Graphic::DirtyCallback> UpdateLabelCall();
        Ref<Graphic::DirtyCallback> UpdateCaretMaterialCall();
    };
}
