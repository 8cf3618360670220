// The script text field: on a platform without an on-screen keyboard the
// length cut, focus and keys, typed characters, composition, clicks, drags
// and the password mask; on one with a keyboard (doubled) the taps that
// open it and the text it gives back. Measuring is doubled as 10-point
// characters.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/IMGUI/Bindings/GUITextMeasureTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISettings.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Text/Font.h"

namespace GUITextFieldTests
{
using namespace TarvoEngine;
using Style = TarvoEngine::GUIStyle;

// 0 has no on-screen keyboard, 8 (the target) has one.
int32_t s_Platform = 0;
int32_t PlatformDouble() { return s_Platform; }
std::vector<std::string> s_Opened;
void OpenKeyboardDouble(ScriptObject*, KeyboardArguments* arguments, ScriptObject* text, ScriptObject*)
{
    s_Opened.push_back(std::string(ScriptStringToUTF8(Ref<String>::FromObject(text)).c_str()) + (arguments->secure ? " secure" : ""));
}
std::string s_KeyboardText;
bool s_KeyboardDone = false;
ScriptObject* KeyboardTextDouble(ScriptObject*) { return String::NewFromUTF8(s_KeyboardText.c_str()).GetObject(); }
bool KeyboardDoneDouble(ScriptObject*) { return s_KeyboardDone; }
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
    GUITextMeasureDoubles::Doubles measure;
    ScopedInternalCallDouble<int32_t()> platform{ "TarvoEngine.Application::get_platform()", &PlatformDouble };
    ScopedInternalCallDouble<void(ScriptObject*, KeyboardArguments*, ScriptObject*, ScriptObject*)> open{
        "TarvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(TarvoEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,"
        "System.String,System.String)",
        &OpenKeyboardDouble };
    ScopedInternalCallDouble<ScriptObject*(ScriptObject*)> keyboardText{ "TarvoEngine.TouchScreenKeyboard::get_text()", &KeyboardTextDouble };
    ScopedInternalCallDouble<bool(ScriptObject*)> keyboardDone{ "TarvoEngine.TouchScreenKeyboard::get_done()", &KeyboardDoneDouble };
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
        s_Platform = 0;
        s_Opened.clear();
        s_KeyboardText.clear();
        s_KeyboardDone = false;
        s_Composition.clear();
        s_Drawn.clear();
        GUI::set_skin(ScriptableObject::CreateInstance<GUISkin>());
        kField = s_NextField++;
        content = New<GUIContent>(String::NewFromUTF8("abc"));
        style = New<Style>();
    }

    // One call of the field (or of another at the same place) in the
    // current event; whether it used it.
    bool Field(bool multiline = false, int32_t maxLength = -1, int32_t id = 0, const Ref<String>& secureText = Ref<String>())
    {
        GUI::DoTextField(kFieldRect, id != 0 ? id : kField, content.Get(), multiline, maxLength, style.Get(), secureText, u'*');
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
    Ref<GUITextEditor> Editor(int32_t id = 0) const
    {
        return As<GUITextEditor>(GUIUtility::GetStateObject(Type::Of(GUITextEditor::StaticClass()), id != 0 ? id : kField));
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
        // No font has it (no font in this test).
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

// With a real font in the style, a character it has goes in and one it
// lacks (a dynamic font has every character from the space up) is neither
// inserted nor used.
TEST_F(GUITextFieldScript, TheStylesFontDecidesWhichTypedCharactersGoIn)
{
    std::ifstream file(LiberationSansFile("Regular"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ScopedFont font;
    MakeDynamicFont(*font, bytes, { "Liberation Sans" });
    style.Get()->set_font(Ref<Font>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(font.font))));
    GUIUtility::set_keyboardControl(kField);
    const struct
    {
        char16_t character;
        bool used;
        const char* text;
    } cases[] = {
        { u'x', true, "xabc" },
        { 0x1F, false, "xabc" },
    };
    for (const auto& c : cases)
    {
        Key(c.character, 0);
        EXPECT_EQ(c.used, Field(true)) << int(c.character);
        EXPECT_EQ(c.text, Text()) << int(c.character);
    }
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

TEST_F(GUITextFieldScript, OnTheTouchPathATapOpensOneKeyboardAndItsTextComesBackOnRepaintsUntilDone)
{
    s_Platform = 8;
    const int32_t other = kField + 1000;
    At(EventType::MouseDown, 300, 5);
    EXPECT_FALSE(Field());
    EXPECT_TRUE(s_Opened.empty());
    At(EventType::MouseDown, 10, 5);
    EXPECT_TRUE(Field());
    EXPECT_EQ((std::vector<std::string>{ "abc" }), s_Opened);
    EXPECT_EQ(kField, GUIUtility::get_keyboardControl());
    EXPECT_FALSE(Editor()->keyboardOnScreen.IsNull());
    // A press in a second field drops the first one's keyboard and opens
    // its own, with the password when it has one.
    At(EventType::MouseDown, 10, 5);
    EXPECT_TRUE(Field(false, -1, other, String::NewFromUTF8("pw")));
    EXPECT_TRUE(Editor()->keyboardOnScreen.IsNull());
    EXPECT_FALSE(Editor(other)->keyboardOnScreen.IsNull());
    EXPECT_EQ((std::vector<std::string>{ "abc", "pw secure" }), s_Opened);
    // Each repaint shows the keyboard's text (cut to the length), masked
    // for the password; once done the field keeps it and reports a change.
    s_KeyboardText = "secret";
    GUI::set_changed(false);
    At(EventType::Repaint, 0, 0);
    Field(false, 4, other, String::NewFromUTF8("pw"));
    EXPECT_EQ("secr", Text());
    EXPECT_EQ("****", s_Drawn);
    EXPECT_FALSE(GUI::get_changed());
    s_KeyboardDone = true;
    Field(false, -1, other, String::NewFromUTF8("pw"));
    EXPECT_EQ("secret", Text());
    EXPECT_TRUE(GUI::get_changed());
    EXPECT_TRUE(Editor(other)->keyboardOnScreen.IsNull());
}
}
