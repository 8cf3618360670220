// The script text field on a platform without an on-screen keyboard: the
// length cut, focus and keys, typed characters, composition, clicks and
// drags, and the password mask. Measuring is doubled as 10-point characters.
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISettings.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace GUITextFieldTests
{
using namespace TarvoEngine;
using Style = TarvoEngine::GUIStyle;

void PixelPositionDouble(intptr_t, Rectf*, ScriptObject*, int32_t index, Vector2f* out) { *out = Vector2f(float(index) * 10, 0); }
int32_t StringIndexDouble(intptr_t, Rectf* rect, ScriptObject*, Vector2f* point) { return int32_t((point->x - rect->x) / 10 + 0.5f); }
int32_t DesktopPlatformDouble() { return 0; }
bool s_TextFieldInput = false;
void TextFieldInputDouble(bool value) { s_TextFieldInput = value; }
std::string s_Composition;
ScriptObject* CompositionDouble() { return String::NewFromUTF8(s_Composition.c_str()).GetObject(); }
std::string s_Drawn;
void DrawDouble(intptr_t, Rectf*, ScriptObject* content, int32_t, bool)
{
    s_Drawn = ScriptStringToUTF8(Ref<GUIContent>::FromObject(content)->get_text()).c_str();
}

struct FieldDoubles
{
    ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, Vector2f*)> pixel{
        "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", &PixelPositionDouble };
    ScopedInternalCallDouble<int32_t(intptr_t, Rectf*, ScriptObject*, Vector2f*)> index{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
        &StringIndexDouble };
    ScopedInternalCallDouble<int32_t()> platform{ "TarvoEngine.Application::get_platform()", &DesktopPlatformDouble };
    ScopedInternalCallDouble<void(bool)> textFieldInput{ "TarvoEngine.GUIUtility::set_textFieldInput(System.Boolean)", &TextFieldInputDouble };
    ScopedInternalCallDouble<ScriptObject*()> composition{ "TarvoEngine.Input::get_compositionString()", &CompositionDouble };
    ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, bool)> draw{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &DrawDouble };
};

const Rect kFieldRect(0, 0, 200, 20);
// Editors live for the process: each test's field has an id of its own.
int32_t s_NextField = 40;

class GUITextFieldScript : public InsideGUIPassTest<FieldDoubles>
{
protected:
    void SetUp() override
    {
        InsideGUIPassTest::SetUp();
        s_TextFieldInput = false;
        s_Composition.clear();
        s_Drawn.clear();
        GUI::set_skin(ScriptableObject::CreateInstance<GUISkin>());
        kField = s_NextField++;
        content = New<GUIContent>(String::NewFromUTF8("abc"));
        style = New<Style>();
    }

    // One call of the field in the current event; whether it used it.
    bool Field(bool multiline = false, int32_t maxLength = -1)
    {
        GUI::DoTextField(kFieldRect, kField, content.Get(), multiline, maxLength, style.Get());
        return Event::get_current()->get_type() == EventType::Used;
    }
    static InputEventRecord& Record() { return *reinterpret_cast<InputEventRecord*>(Event::get_current()->m_Ptr); }
    static void Key(char16_t character, int32_t keyCode, int32_t modifiers = 0)
    {
        At(EventType::KeyDown, 0, 0);
        Record().character = character;
        Record().keyCode = uint16_t(keyCode);
        Record().modifiers = modifiers;
    }
    std::string Text() const { return ScriptStringToUTF8(content.Get()->get_text()).c_str(); }
    Ref<GUITextEditor> Editor() const
    {
        return As<GUITextEditor>(GUIUtility::GetStateObject(Type::Of(GUITextEditor::StaticClass()), kField));
    }

    int32_t kField = 0;
    StaticRef<GUIContent> content;
    StaticRef<Style> style;
};

TEST_F(GUITextFieldScript, MaxLengthCutsTheTextAtOnceAndANegativeOneNever)
{
    At(EventType::Layout, 0, 0);
    Field(false, -1);
    EXPECT_EQ("abc", Text());
    Field(false, 2);
    EXPECT_EQ("ab", Text());
    Field(false, 0);
    EXPECT_EQ("", Text());
}

TEST_F(GUITextFieldScript, KeysReachOnlyTheFocusedFieldAndTabEnterAndMissingCharactersAreLeft)
{
    Key(u'x', 'x');
    EXPECT_FALSE(Field());
    EXPECT_FALSE(s_TextFieldInput);
    GUIUtility::set_keyboardControl(kField);
    struct Case
    {
        char16_t character;
        int32_t keyCode, modifiers;
        bool multiline, used;
        const char* text;
    } const cases[] = {
        // Focus selected all: a mapped key acts on the selection.
        { 0, 276, int32_t(EventModifiers::FunctionKey), false, true, "abc" },
        { 9, 9, 0, false, false, "abc" },
        { 10, 13, 0, false, false, "abc" },
        { 10, 13, int32_t(EventModifiers::Alt), false, true, "\nabc" },
        // No font has it (there is no font in this process).
        { u'x', 'x', 0, true, false, "\nabc" },
    };
    for (const Case& c : cases)
    {
        Key(c.character, c.keyCode, c.modifiers);
        s_TextFieldInput = false;
        EXPECT_EQ(c.used, Field(c.multiline)) << int(c.character);
        EXPECT_EQ(c.text, Text()) << int(c.character);
    }
    EXPECT_TRUE(s_TextFieldInput);
    // A composition pending: character 0 replaces the selection and marks
    // the change.
    Editor()->set_selectIndex(4);
    Editor()->set_cursorIndex(1);
    s_Composition = "ka";
    GUI::set_changed(false);
    Key(0, 0);
    EXPECT_TRUE(Field(true));
    EXPECT_EQ("\n", Text());
    EXPECT_TRUE(GUI::get_changed());
}

TEST_F(GUITextFieldScript, ClicksSelectAsTheSkinAllowsAndShiftDragsMoveTheCursor)
{
    content.Get()->set_text(String::NewFromUTF8("ab cd\nef"));
    const Ref<GUISettings> settings = GUI::get_skin()->get_settings();
    struct Case
    {
        int32_t clicks;
        bool allowed;
        const char* selection;
    } const cases[] = {
        { 1, true, "1 1" },
        { 2, true, "2 0" },
        { 2, false, "1 1" },
        { 3, true, "6 0" },
        { 3, false, "1 1" },
    };
    for (const Case& c : cases)
    {
        settings->set_doubleClickSelectsWord(c.allowed);
        settings->set_tripleClickSelectsLine(c.allowed);
        GUIUtility::set_hotControl(0);
        At(EventType::MouseDown, 10, 5);
        Record().clickCount = c.clicks;
        EXPECT_TRUE(Field(true));
        const Ref<GUITextEditor> editor = Editor();
        EXPECT_EQ(c.selection, std::to_string(editor->get_cursorIndex()) + " " + std::to_string(editor->get_selectIndex())) << c.clicks;
        EXPECT_EQ(kField, GUIUtility::get_hotControl());
        At(EventType::MouseUp, 10, 5);
        EXPECT_TRUE(Field(true));
    }
    // A drag with shift moves the end under the pointer and leaves the
    // cursor; without shift the cursor follows the pointer.
    At(EventType::MouseDown, 10, 5);
    Record().clickCount = 1;
    Field(true);
    At(EventType::MouseDrag, 40, 5);
    Record().modifiers = int32_t(EventModifiers::Shift);
    EXPECT_TRUE(Field(true));
    EXPECT_EQ(1, Editor()->get_cursorIndex());
    EXPECT_EQ(4, Editor()->get_selectIndex());
    At(EventType::MouseDrag, 60, 5);
    Record().modifiers = 0;
    Field(true);
    EXPECT_EQ(6, Editor()->get_cursorIndex());
    EXPECT_EQ(4, Editor()->get_selectIndex());
}

TEST_F(GUITextFieldScript, ThePasswordMaskShowsOnRepaintAndMouseDownOnly)
{
    const Ref<String> password = String::NewFromUTF8("abc");
    for (EventType type : { EventType::Repaint, EventType::MouseDown, EventType::KeyDown })
    {
        At(type, 0, 0);
        const std::string shown = ScriptStringToUTF8(GUI::MaskedPasswordText(password, u'*')).c_str();
        EXPECT_EQ(type == EventType::KeyDown ? "abc" : "***", shown) << int(type);
    }
    // Unfocused, the field draws its content through the style.
    At(EventType::Repaint, 0, 0);
    Field();
    EXPECT_EQ("abc", s_Drawn);
}
}
