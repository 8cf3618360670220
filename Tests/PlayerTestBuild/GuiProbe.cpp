/*
 * Draws immediate-mode GUI controls from three behaviours and logs a line when a control reports a
 * change. OnGUI runs for several events in a frame, so control state is kept in members between
 * passes and compared with what the control gives back. GuiProbe places its controls by fixed
 * rects, GuiLayoutProbe leaves placement to the layout system and logs the resulting rects once,
 * and TextFieldProbe follows text, keyboard and grid selection.
 */
#include "Tests/PlayerTestBuild/GuiProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    using TarvoEngine::Rect;

    Rect RectOf(const float (&r)[4]) { return Rect(r[0], r[1], r[2], r[3]); }

    std::string Frame() { return std::to_string(TarvoEngine::Time::get_frameCount()); }

    // The skin's label on one line with the given clipping.
    void LabelClipped(const float (&r)[4], TarvoEngine::TextClipping clipping)
    {
        using namespace TarvoEngine;
        // Works on a copy of the label style; setting wrap and clipping on the skin's own style
        // would change the other labels drawn with it.
        const Ref<GUIStyle> style = New<GUIStyle>(GUI::get_skin()->get_label());
        style->set_wordWrap(false);
        style->set_clipping(clipping);
        GUI::Label(RectOf(r), String::NewFromUTF8("GUI probe"), style);
    }
}

// A probe without controls also switches useGUILayout off, and the "gui layout" line then shows
// whether it still gets a Layout event.
void GuiProbe::Awake() { set_useGUILayout(controls); }

void GuiProbe::OnGUI()
{
    using namespace TarvoEngine;
    // Stands before the controls test so that probes with and without controls are both logged.
    if (Event::get_current()->get_type() == EventType::Layout)
        LogLine("gui layout " + std::string(get_gameObject()->get_name()->ToUTF8().c_str()) + " " + Frame());
    if (!controls)
        return;
    const Ref<GUISkin> skin = GUI::get_skin();
    GUI::Box(RectOf(GuiProbeLayout::kBox), GUIContent::get_none(), skin->get_box());
    GUI::Label(RectOf(GuiProbeLayout::kLabel), String::NewFromUTF8("GUI probe"));
    if (GUI::Button(RectOf(GuiProbeLayout::kButton), String::NewFromUTF8("Press")))
        LogLine("gui click " + Frame());
    const bool toggled = GUI::Toggle(RectOf(GuiProbeLayout::kToggle), toggle, GUIContent::Temp(String::NewFromUTF8("Toggle")), skin->get_toggle());
    // The member still holds the state from before this pass, so a difference means a flip: false
    // before and true now logs "on". Storing the new state first would hide the change.
    if (toggled != toggle)
        LogLine("gui toggle " + Frame() + (toggled ? " on" : " off"));
    toggle = toggled;
    const float slid = GUI::HorizontalSlider(RectOf(GuiProbeLayout::kSlider), slider, 0, 10, skin->get_horizontalSlider(), skin->get_horizontalSliderThumb());
    if (slid != slider)
        LogLine("gui slider " + Frame() + " " + Number(slid));
    slider = slid;
    // The GUI colour is shared by the controls that follow, so it is saved here and put back after
    // the texture; otherwise the group and labels below would be tinted too.
    const Color tint = GUI::get_color();
    GUI::set_color(Color(1, 0, 1, 1));
    GUI::DrawTexture(RectOf(GuiProbeLayout::kTexture), Texture2D::get_whiteTexture());
    GUI::set_color(tint);
    GUI::BeginGroup(RectOf(GuiProbeLayout::kGroup), GUIContent::get_none(), GUIStyle::get_none());
    // Coordinates are relative to the group, and the box is three times its width, so the right
    // two thirds fall outside and are clipped.
    GUI::Box(Rect(0, 0, GuiProbeLayout::kGroup[2] * 3, GuiProbeLayout::kGroup[3]), GUIContent::get_none(), skin->get_box());
    GUI::EndGroup();
    LabelClipped(GuiProbeLayout::kClippedLabel, TextClipping::Clip);
    LabelClipped(GuiProbeLayout::kOverflowLabel, TextClipping::Overflow);
}

// Runs for the Layout event and again for the events after it. Layout entries are matched to
// controls by call order, so the sequence of GUILayout calls has to be the same in each pass.
void GuiLayoutProbe::OnGUI()
{
    using namespace TarvoEngine;
    using Options = GUILayout::Options;
    GUILayout::BeginArea(RectOf(GuiProbeLayout::kArea));
    GUILayout::BeginVertical(Ref<Options>());
    // Taken while the vertical group is the current one. EndVertical closes it, but its entries
    // are read at the end of this method.
    const Ref<AutoLayoutGroup> column = GUILayoutUtility::Working()->currentGroup;
    GUILayout::Label(String::NewFromUTF8("Layout probe"), Ref<Options>());
    if (GUILayout::Button(String::NewFromUTF8("Layout press"), Ref<Options>()))
        LogLine("layout click " + Frame());
    toggle = GUILayout::Toggle(toggle, String::NewFromUTF8("Layout toggle"), Ref<Options>());
    // The test is for null and not for empty, so a field that the user clears stays cleared.
    if (text.IsNull())
        text = String::NewFromUTF8("Layout field");
    text = GUILayout::TextField(text, Ref<Options>());
    slider = GUILayout::HorizontalSlider(slider, 0, 10, Ref<Options>());
    GUILayout::Space(10);
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::EndArea();
    // The rect this pass declares is the one the last declaration gave back.
    const Ref<GUI::WindowFunction> contents = GUI::WindowFunction::FromLambda([](int32_t) {
        GUILayout::Label(String::NewFromUTF8("In the window"), Ref<Options>());
        GUI::DragWindow(RectOf(GuiProbeLayout::kWindowTitle));
    });
    // The call below overwrites window, so the old rect is kept to detect a move.
    const Rect declared = window;
    window = GUI::Window(1, window, contents, String::NewFromUTF8("Probe window"));
    if (!Rect::op_Equality(declared, window))
        LogLine("layout window " + Frame() + " " + Number(window.get_x()) + " " + Number(window.get_y()));
    // The rects are settled by the time of Repaint, whereas the Layout pass is still collecting
    // them. The logged flag limits the output to the first such pass.
    if (logged || Event::get_current()->get_type() != EventType::Repaint)
        return;
    logged = true;
    // Entries are numbered in call order, so "layout rect 0" belongs to the label and 1 to the
    // button.
    for (int32_t i = 0; i < column->entries->get_Count(); ++i)
    {
        const Rect rect = column->entries->get_Item(i)->rect;
        LogLine("layout rect " + std::to_string(i) + " " + Number(rect.get_x()) + " " + Number(rect.get_y()) + " " + Number(rect.get_width()) + " " +
            Number(rect.get_height()));
    }
}

namespace
{
    // One text field of the probe (a password field shows its text masked);
    // logs its keyboard coming and going, its text changing and each change
    // it reports.
    Ref<String> ProbeField(const char* name, const float (&r)[4], const Ref<String>& text, bool secure, bool& open)
    {
        using namespace TarvoEngine;
        const Rect rect = RectOf(r);
        // This id connects the field with its editor state below. It depends on the order of
        // calls, so the fields must be drawn in the same order in each pass.
        const int32_t id = GUIUtility::GetControlID(0, FocusType::Keyboard, rect);
        // The edit is made in this content object, which leaves text as the value from before the
        // pass.
        const Ref<GUIContent> content = New<GUIContent>(text);
        // The changed flag is shared between controls; without the reset, an earlier control's
        // change would be logged as this field's.
        GUI::set_changed(false);
        // The password field has no length limit and shows "*" for its characters, while the plain
        // field takes up to 8.
        if (secure)
            GUI::DoTextField(rect, id, content, false, -1, GUI::get_skin()->get_textField(), text, u'*');
        else
            GUI::DoTextField(rect, id, content, false, 8, GUI::get_skin()->get_textField());
        const std::string label = std::string("field ") + name + " ";
        if (GUI::get_changed())
            LogLine(label + "changed " + Frame());
        const Ref<GUITextEditor> editor = As<GUITextEditor>(GUIUtility::GetStateObject(Type::Of(GUITextEditor::StaticClass()), id));
        const bool nowOpen = !editor->keyboardOnScreen.IsNull();
        // The caller's open flag remembers the last pass, so a line is written when the keyboard
        // comes or goes and not while it stays.
        if (nowOpen != open)
            LogLine(label + (nowOpen ? "open " : "closed ") + Frame());
        open = nowOpen;
        const Ref<String> after = content->get_text();
        // The text is compared by content, not by reference, and this check is separate from the
        // changed flag above, so a pass can log either line or both.
        if (ScriptStringToUTF8(after) == ScriptStringToUTF8(text))
            return text;
        LogLine(label + "text " + Frame() + " " + ScriptStringToUTF8(after).c_str());
        return after;
    }
}

void TextFieldProbe::OnGUI()
{
    using namespace TarvoEngine;
    // Null strings are replaced before ProbeField converts and compares them.
    if (name.IsNull())
        name = String::NewFromUTF8("");
    if (password.IsNull())
        password = String::NewFromUTF8("");
    name = ProbeField("name", TextFieldProbeLayout::kName, name, false, nameOpen);
    password = ProbeField("password", TextFieldProbeLayout::kPassword, password, true, passwordOpen);
    Ref<Array<Ref<String>>> texts = Array<Ref<String>>::New(4);
    const char* const kTexts[4] = { "one", "two", "three", "four" };
    for (int32_t i = 0; i < 4; ++i)
        texts->Set(i, String::NewFromUTF8(kTexts[i]));
    GUI::set_changed(false);
    // Two columns put "one" and "two" in the first row and "three" and "four" in the second;
    // choosing "three" logs index 2.
    const int32_t chosen = GUI::SelectionGrid(RectOf(TextFieldProbeLayout::kGrid), selected, texts, 2);
    if (GUI::get_changed())
        LogLine("grid " + Frame() + " " + std::to_string(chosen));
    selected = chosen;
}

void RegisterGuiProbe(ScriptRegistration& r)
{
    r.Class<GuiProbe>(kNamespace, "GuiProbe").MessageMethods().TARVO_FIELD(GuiProbe, controls, kFieldPublic);
    // OnGUI fills text in by itself, so it is registered as private and not serialized, unlike the
    // public name and password below.
    r.Class<GuiLayoutProbe>(kNamespace, "GuiLayoutProbe").MessageMethods().TARVO_FIELD(GuiLayoutProbe, text, kFieldPrivate | kFieldNotSerialized);
    r.Class<TextFieldProbe>(kNamespace, "TextFieldProbe")
        .MessageMethods()
        .TARVO_FIELD(TextFieldProbe, name, kFieldPublic)
        .TARVO_FIELD(TextFieldProbe, password, kFieldPublic);
}
}
