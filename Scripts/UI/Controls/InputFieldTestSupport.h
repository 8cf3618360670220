/*
 * Gives each input field test a fresh event system and canvas, and stands in for the platform
 * calls the field makes. A test gets a field from MakeField, starts editing with BeginEdit, acts
 * on the field, and then compares the shared log or the field's members with what it expects. The
 * doubles and the composing input keep their answers in static variables, so a test steers them by
 * plain assignment, before the step that reads them. SetUp puts the doubles' answers back to their
 * defaults.
 */
#pragma once
// The input field's tests: a field on an overlay canvas with its text
// element (the built-in free font, 14 points), an event system, recorders of
// the change and end events ("changed TEXT", "end TEXT" in the shared log),
// the platform code answered by a double (0 edits in place, 8 has the
// on-screen keyboard), and the on-screen keyboard answered by doubles.
#include <string>
#include "Platform/Fonts/FontsTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/InputSource.h"
#include "Scripts/UI/Graphics/Text.h"

namespace UICoreTests
{
    class InputFieldRecorder : public ScriptObject
    {
        TARVO_CLASS_NAMED(InputFieldRecorder, ScriptObject, "InputFieldRecorder", "InputFieldTests", "InputFieldTests.dll")
    public:
        // The prefix tells the two events apart in one list, so a test can check their order as
        // well as their text: "changed abc" followed by "end abc".
        void Changed(Ref<String> text) { Log().push_back("changed " + std::string(ScriptStringToUTF8(text).c_str())); }
        void Ended(Ref<String> text) { Log().push_back("end " + std::string(ScriptStringToUTF8(text).c_str())); }
    };

    // An input source with a pending composition.
    class ComposingInput : public InputSource
    {
        TARVO_CLASS_NAMED(ComposingInput, InputSource, "ComposingInput", "InputFieldTests", "InputFieldTests.dll")
    public:
        // Builds a new script string on each call, so a change to the static text is seen at the
        // next read.
        Ref<String> get_compositionString() override { return String::NewFromUTF8(composition.c_str()); }
        static inline std::string composition;
    };

    // The answers are static because the replaced calls are plain functions with no fixture to
    // refer to. The members at the end tie each script call to its function for as long as this
    // object lives.
    struct InputFieldDoubles
    {
        static inline int32_t platform = 0;
        static inline std::string keyboardText;
        static inline bool keyboardDone = false;
        // Holds -1 until a keyboard is opened, then the type it was opened with, so a test can
        // tell "not opened" from type 0.
        static inline int32_t openedType = -1;
        static int32_t Platform() { return platform; }
        static void Open(ScriptObject*, KeyboardArguments* arguments, ScriptObject*, ScriptObject*) { openedType = int32_t(arguments->keyboardType); }
        static ScriptObject* KeyboardText(ScriptObject*) { return String::NewFromUTF8(keyboardText.c_str()).GetObject(); }
        // Writing the text both changes what KeyboardText answers next and leaves a "keyboard
        // TEXT" entry, which shows where the write fell among the field's events.
        static void SetKeyboardText(ScriptObject*, ScriptObject* text)
        {
            keyboardText = ScriptStringToUTF8(Ref<String>::FromObject(text)).c_str();
            Log().push_back("keyboard " + keyboardText);
        }
        static bool KeyboardDone(ScriptObject*) { return keyboardDone; }
        static bool CannotGetSelection() { return false; }

        // Each string names the script method with its parameter types, and the template argument
        // gives the native signature. Instance methods take the object as first parameter; the
        // static get_platform and get_canGetSelection take none.
        ScopedInternalCallDouble<int32_t()> platformCall{ "TarvoEngine.Application::get_platform()", &Platform };
        ScopedInternalCallDouble<void(ScriptObject*, KeyboardArguments*, ScriptObject*, ScriptObject*)> openCall{
            "TarvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(TarvoEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,"
            "System.String,System.String)",
            &Open };
        ScopedInternalCallDouble<ScriptObject*(ScriptObject*)> textCall{ "TarvoEngine.TouchScreenKeyboard::get_text()", &KeyboardText };
        ScopedInternalCallDouble<void(ScriptObject*, ScriptObject*)> setTextCall{ "TarvoEngine.TouchScreenKeyboard::set_text(System.String)", &SetKeyboardText };
        ScopedInternalCallDouble<bool(ScriptObject*)> doneCall{ "TarvoEngine.TouchScreenKeyboard::get_done()", &KeyboardDone };
        ScopedInternalCallDouble<bool()> selectionCall{ "TarvoEngine.TouchScreenKeyboard::get_canGetSelection()", &CannotGetSelection };
    };

    class InputFieldTest : public UICoreTest
    {
    protected:
        void SetUp() override
        {
            UICoreTest::SetUp();
            // A static initializer runs once per process, so the test classes are registered by
            // the first test alone. The error count is kept and checked again in each SetUp.
            static const int32_t s_Errors = [] {
                ScriptRegistration r("InputFieldTests.dll");
                r.Class<InputFieldRecorder>("InputFieldTests", "InputFieldRecorder")
                    .TARVO_METHOD(InputFieldRecorder, Changed)
                    .TARVO_METHOD(InputFieldRecorder, Ended);
                r.Class<ComposingInput>("InputFieldTests", "ComposingInput");
                // ComposingInput is added to a game object as a component in Compose, so it gets a
                // script asset; the recorder is a plain object made with New.
                MonoScript::CreateForClass(ComposingInput::StaticClass());
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            InputFieldDoubles::platform = 0;
            InputFieldDoubles::keyboardText.clear();
            InputFieldDoubles::keyboardDone = false;
            InputFieldDoubles::openedType = -1;
            // The list of selectables is shared by the whole process, so entries left by an
            // earlier test are removed before new fields join it.
            Selectable::get_allSelectables()->Clear();
            m_System = MakeComponent<EventSystem>("EventSystem");
            m_Canvas = MakeCanvas("Canvas")->get_gameObject();
        }

        // The free font as a dynamic font, made once for the process (the
        // cases' texts keep pointing at it until their objects are gone).
        static Ref<TE::Font> Font()
        {
            static ScopedFont* s_Font = [] {
                ScopedFont* font = new ScopedFont();
                // Glyphs are laid out only into a texture.
                Object* texture = Object::Produce(&TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
                (*font)->m_Texture = PPtr<Texture>(static_cast<Texture*>(texture));
                MakeDynamicFont(**font, ReadFileBytes(LiberationSansFile("Regular")), { "Liberation Sans" });
                return font;
            }();
            return Cast<TE::Font>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(s_Font->font)));
        }

        // A w × h field whose text element covers it; configure runs before
        // the field is enabled, with the text element already set.
        template<class Configure>
        Ref<InputField> MakeField(float w, float h, Configure configure)
        {
            Ref<TE::GameObject> object = MakeElement("Field", m_Canvas.Get(), w, h);
            // Switched off before the components are added, so the field is not enabled until
            // line-up of text element and configure is complete and SetActive(true) runs.
            object->SetActive(false);
            Ref<TE::GameObject> label = MakeElement("Label", object);
            Ref<TE::RectTransform> rect = As<TE::RectTransform>(label->get_transform());
            // Anchors at (0, 0) and (1, 1) with a zero size delta make the label as large as its
            // parent: in a 200 × 30 field it is 200 × 30.
            rect->set_anchorMin(TE::Vector2(0, 0));
            rect->set_anchorMax(TE::Vector2(1, 1));
            rect->set_sizeDelta(TE::Vector2(0, 0));
            Ref<TarvoUI::Text> text = label->AddComponent<TarvoUI::Text>();
            text->set_font(Font());
            Ref<InputField> field = object->AddComponent<InputField>();
            field->set_textComponent(text);
            configure(field);
            object->SetActive(true);
            // The listeners are added after activation, so events raised by configure or by
            // enabling do not reach the log.
            Ref<InputFieldRecorder> recorder = New<InputFieldRecorder>();
            field->get_onValueChanged()->AddListener(TE::Events::TarvoAction<Ref<String>>::Bind<&InputFieldRecorder::Changed>(recorder));
            field->get_onEndEdit()->AddListener(TE::Events::TarvoAction<Ref<String>>::Bind<&InputFieldRecorder::Ended>(recorder));
            return field;
        }

        Ref<InputField> MakeField()
        {
            return MakeField(200, 30, [](const Ref<InputField>&) {});
        }

        // The selection a tap makes (which asks for activation), then the
        // late update that begins the edit.
        void BeginEdit(const Ref<InputField>& field)
        {
            m_System->SetSelected(field->get_gameObject());
            field->LateUpdate();
            // Drops everything logged so far, including "changed" entries from a set_text made
            // before the edit.
            Log().clear();
        }

        // The character stays 0 for keys that type nothing. Modifiers come as an integer so that
        // several flags can be combined.
        static Ref<TE::Event> Key(TE::KeyCode code, char16_t character = 0, int32_t modifiers = 0)
        {
            Ref<TE::Event> e = New<TE::Event>();
            e->set_type(TE::EventType::KeyDown);
            e->set_keyCode(code);
            e->set_character(character);
            e->set_modifiers(TE::EventModifiers(modifiers));
            return e;
        }

        // The event system's current module reads a composing input.
        void Compose(const char* composition)
        {
            // Set before the early return, so a second call in the same test just replaces the
            // text and keeps the module made by the first.
            ComposingInput::composition = composition;
            if (m_System->m_CurrentInputModule != nullptr)
                return;
            Ref<TestModule> module = m_System->get_gameObject()->AddComponent<TestModule>();
            module->m_InputOverride = m_System->get_gameObject()->AddComponent<ComposingInput>();
            m_System->m_CurrentInputModule = module;
        }

        static Ref<String> Str(const char* text) { return GameTests::Text(text); }
        static std::string TextOf(const Ref<String>& s) { return ScriptStringToUTF8(s).c_str(); }

        // The test framework makes a new fixture for each test, so the doubles are in place before
        // SetUp runs and go away with the fixture.
        InputFieldDoubles m_Doubles;
        static inline StaticRef<EventSystem> m_System;
        static inline StaticRef<TE::GameObject> m_Canvas;
    };
}
