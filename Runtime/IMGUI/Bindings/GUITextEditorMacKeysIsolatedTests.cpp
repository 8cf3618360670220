// The text editor's key map on the Mac family: the map is built once per
// process for the family asked then, so this process asks for family 1.
// Measuring is doubled as 10-point characters on one line.
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/IMGUI/Bindings/GUITextMeasureTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

namespace
{
using namespace TarvoEngine;

int32_t MacFamilyDouble() { return 1; }

struct MacDoubles
{
    GUITextMeasureDoubles::Doubles measure;
    ScopedInternalCallDouble<int32_t()> family{ "TarvoEngine.SystemInfo::get_operatingSystemFamily()", &MacFamilyDouble };
};

using GUITextEditorMacKeys = InsideGUIPassTest<MacDoubles>;

TEST_F(GUITextEditorMacKeys, TheSameKeysMoveByVisualLinesAndToTheTextEnds)
{
    // The expected string is the text, then the cursor, then the selection end. The measuring
    // double puts the whole text on one visual line, so "%left" goes to 0, while "^a" stops at 3,
    // just after the line feed. "%backspace" also works from the line feed: it removes indices 3
    // to 7 and leaves "ab\n".
    struct Case
    {
        const char* key;
        const char* expected;
    } const cases[] = {
        { "left", "ab\ncd ef 7 7" },
        { "%left", "ab\ncd ef 0 0" },
        { "^left", "ab\ncd ef 0 0" },
        { "&left", "ab\ncd ef 6 6" },
        { "^up", "ab\ncd ef 0 0" },
        { "^a", "ab\ncd ef 3 3" },
        { "%a", "ab\ncd ef 0 8" },
        { "%backspace", "ab\n 3 3" },
    };
    for (const Case& c : cases)
    {
        // A new editor for each case keeps one case's deletion or selection out of the next.
        const Ref<GUITextEditor> editor = New<GUITextEditor>();
        editor->multiline = true;
        editor->set_text(String::NewFromUTF8("ab\ncd ef"));
        editor->m_Position = Rect(0, 0, 100, 20);
        // The text has 8 characters, line feed included, so both indices stand at its end with
        // nothing selected. That is why a plain "left" gives 7 7.
        editor->set_cursorIndex(8);
        editor->set_selectIndex(8);
        EXPECT_TRUE(editor->HandleKeyEvent(Event::KeyboardEvent(String::NewFromUTF8(c.key)))) << c.key;
        const std::string state = std::string(ScriptStringToUTF8(editor->get_text()).c_str()) + " " + std::to_string(editor->get_cursorIndex()) + " " +
            std::to_string(editor->get_selectIndex());
        EXPECT_EQ(c.expected, state) << c.key;
    }
}
}
