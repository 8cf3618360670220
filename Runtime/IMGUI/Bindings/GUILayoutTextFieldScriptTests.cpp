// The automatic-layout text field: measured with a pending composition
// while it has the keyboard, returning its text without it, cut to its
// maximum length.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace GUILayoutTextFieldTests
{
using namespace TarvoEngine;
using Options = GUILayout::Options;

// Fixed so that the test can give the field the keyboard by setting keyboardControl to the same
// number.
constexpr int32_t kFieldID = 6;
int32_t FieldIDDouble(int32_t, int32_t) { return kFieldID; }
std::vector<std::string> s_Measured;
void MeasureDouble(intptr_t, ScriptObject* content, Vector2f* constraints, Vector2f* size)
{
    // The text is copied out during the call, so a later change to the content object does not
    // alter what was recorded.
    s_Measured.push_back(ScriptStringToUTF8(Ref<GUIContent>::FromObject(content)->get_text()).c_str());
    *size = *constraints;
}
// Stands for input still being composed, as an input method would report it.
ScriptObject* CompositionDouble() { return String::NewFromUTF8("ka").GetObject(); }

struct FieldDoubles
{
    ScopedInternalCallDouble<int32_t(int32_t, int32_t)> id{ "TarvoEngine.GUIUtility::GetControlID", &FieldIDDouble };
    ScopedInternalCallDouble<void(intptr_t, ScriptObject*, Vector2f*, Vector2f*)> measure{
        "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints", &MeasureDouble };
    ScopedInternalCallDouble<ScriptObject*()> composition{ "TarvoEngine.Input::get_compositionString()", &CompositionDouble };
};

class GUILayoutTextFieldScript : public InsideGUIPassTest<FieldDoubles>
{
protected:
    void SetUp() override
    {
        // The order matters: the skin has to be there because the field is called without a style,
        // and the event must be a Layout before the pass begins, since that is when contents are
        // measured.
        InsideGUIPassTest::SetUp();
        s_Measured.clear();
        GUI::set_skin(ScriptableObject::CreateInstance<GUISkin>());
        Event::get_current()->set_type(EventType::Layout);
        GUILayoutUtility::BeginLayoutPass(1);
    }
    // A length of -1 leaves the text whole, while 3 cuts "abcdef" to "abc".
    static std::string Field(const char* text, int32_t maxLength)
    {
        return ScriptStringToUTF8(GUILayout::TextField(String::NewFromUTF8(text), maxLength, Ref<Options>())).c_str();
    }
    TestScreenManager m_Screen;
};

TEST_F(GUILayoutTextFieldScript, TheFocusedFieldIsMeasuredWithTheCompositionAndReturnsItsTextWithoutIt)
{
    EXPECT_EQ("abc", Field("abc", -1));
    // Focus means that the keyboard control equals the field's id. The text and the composition
    // are the same as before, so this alone makes the second measurement differ.
    GUIUtility::set_keyboardControl(kFieldID);
    EXPECT_EQ("abc", Field("abc", -1));
    // The second entry is "abc" with "ka" appended, though both calls returned "abc": the
    // composition affects the measured size and not the value.
    EXPECT_EQ((std::vector<std::string>{ "abc", "abcka" }), s_Measured);
    // Cut by the field to its maximum length.
    EXPECT_EQ("abc", Field("abcdef", 3));
}
}
