#include "Scripts/Engine/IMGUI/GUILayout.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Input/Input.h"

namespace TarvoEngine
{
    namespace
    {
        // A flexible space's stretch weight, against 1 for a stretching
        // control.
        constexpr int32_t kFlexibleWeight = 10000;

        Ref<Type> GroupType() { return Type::Of(AutoLayoutGroup::StaticClass()); }
    }

    void GUILayout::Label(const Ref<String>& text, const Ref<Options>& options)
    {
        const Ref<GUIContent> content = GUIContent::Temp(text);
        const Ref<GUIStyle> style = GUI::get_skin()->get_label();
        GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
    }

    bool GUILayout::Button(const Ref<String>& text, const Ref<Options>& options)
    {
        const Ref<GUIContent> content = GUIContent::Temp(text);
        const Ref<GUIStyle> style = GUI::get_skin()->get_button();
        return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
    }

    bool GUILayout::Toggle(bool value, const Ref<String>& text, const Ref<Options>& options)
    {
        const Ref<GUIContent> content = GUIContent::Temp(text);
        const Ref<GUIStyle> style = GUI::get_skin()->get_toggle();
        return GUI::Toggle(GUILayoutUtility::GetRect(content, style, options), value, content, style);
    }

    Ref<String> GUILayout::TextField(const Ref<String>& text, int32_t maxLength, const Ref<Options>& options)
    {
        return DoTextField(text, maxLength, false, GUI::get_skin()->get_textField(), options);
    }

    Ref<String> GUILayout::TextArea(const Ref<String>& text, const Ref<Options>& options)
    {
        return DoTextField(text, -1, true, GUI::get_skin()->get_textArea(), options);
    }

    Ref<String> GUILayout::DoTextField(const Ref<String>& text, int32_t maxLength, bool multiline, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        const int32_t id = GUIUtility::GetControlID(0, FocusType::Keyboard);
        const bool focused = GUIUtility::get_keyboardControl() == id;
        Ref<GUIContent> content = GUIContent::Temp(focused ? Strings::Concat(text, Input::get_compositionString()) : text);
        const Rect rect = GUILayoutUtility::GetRect(content, style, options);
        if (focused)
            content = GUIContent::Temp(text);
        GUI::DoTextField(rect, id, content, multiline, maxLength, style);
        return content->get_text();
    }

    float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, const Ref<Options>& options)
    {
        const Ref<GUISkin> skin = GUI::get_skin();
        const Ref<GUIStyle> slider = skin->get_horizontalSlider();
        const Rect rect = GUILayoutUtility::GetRect(GUIContent::Temp(String::NewFromUTF8(IMGUITexts::kLayoutSliderMeasure)), slider, options);
        return GUI::HorizontalSlider(rect, value, leftValue, rightValue, slider, skin->get_horizontalSliderThumb());
    }

    void GUILayout::Space(float pixels)
    {
        GUIUtility::CheckOnGUI();
        if (InVerticalGroup())
            GUILayoutUtility::GetRect(0, pixels, GUILayoutUtility::get_spaceStyle(), OneOption(Height(pixels)));
        else
            GUILayoutUtility::GetRect(pixels, 0, GUILayoutUtility::get_spaceStyle(), OneOption(Width(pixels)));
    }

    void GUILayout::FlexibleSpace()
    {
        GUIUtility::CheckOnGUI();
        const Ref<AutoLayoutOption> option = InVerticalGroup() ? ExpandHeight(true) : ExpandWidth(true);
        option->value = AsObject(kFlexibleWeight);
        GUILayoutUtility::GetRect(0, 0, GUILayoutUtility::get_spaceStyle(), OneOption(option));
    }

    void GUILayout::BeginHorizontal(const Ref<Options>& options) { BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options); }

    void GUILayout::BeginHorizontal(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        BeginGroup(content, style, options, false);
    }

    void GUILayout::EndHorizontal() { GUILayoutUtility::EndLayoutGroup(); }

    void GUILayout::BeginVertical(const Ref<Options>& options) { BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options); }

    void GUILayout::BeginVertical(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        BeginGroup(content, style, options, true);
    }

    void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

    void GUILayout::BeginArea(Rect screenRect) { BeginArea(screenRect, GUIContent::get_none(), GUIStyle::get_none()); }

    void GUILayout::BeginArea(Rect screenRect, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        const Ref<AutoLayoutGroup> group = GUILayoutUtility::BeginLayoutArea(style, GroupType());
        if (Event::get_current()->get_type() == EventType::Layout)
        {
            // Exactly the area's size, at its origin: the layout keeps the
            // far edges and then sets the size.
            group->localCoords = true;
            group->minWidth = group->maxWidth = screenRect.get_width();
            group->minHeight = group->maxHeight = screenRect.get_height();
            group->rect = Rect::MinMaxRect(screenRect.get_xMin(), screenRect.get_yMin(), group->rect.get_xMax(), group->rect.get_yMax());
        }
        GUI::BeginGroup(group->rect, content, style);
    }

    void GUILayout::EndArea()
    {
        GUIUtility::CheckOnGUI();
        if (Event::get_current()->get_type() == EventType::Used)
            return;
        const Ref<AutoLayoutCache> working = GUILayoutUtility::Working();
        working->groupStack->Pop();
        // With only the root popped the stack is empty and raises here.
        working->currentGroup = working->groupStack->Peek();
        GUI::EndGroup();
    }

    Ref<AutoLayoutOption> GUILayout::Width(float width) { return New<AutoLayoutOption>(AutoLayoutOptionKind::FixedWidth, AsObject(width)); }
    Ref<AutoLayoutOption> GUILayout::Height(float height) { return New<AutoLayoutOption>(AutoLayoutOptionKind::FixedHeight, AsObject(height)); }

    Ref<AutoLayoutOption> GUILayout::ExpandWidth(bool expand)
    {
        return New<AutoLayoutOption>(AutoLayoutOptionKind::StretchWidth, AsObject(int32_t(expand ? 1 : 0)));
    }

    Ref<AutoLayoutOption> GUILayout::ExpandHeight(bool expand)
    {
        return New<AutoLayoutOption>(AutoLayoutOptionKind::StretchHeight, AsObject(int32_t(expand ? 1 : 0)));
    }

    void GUILayout::BeginGroup(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options, bool isVertical)
    {
        const Ref<AutoLayoutGroup> group = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType());
        group->isVertical = isVertical;
        if (style.GetObject() != GUIStyle::get_none().GetObject() || content.GetObject() != GUIContent::get_none().GetObject())
            GUI::Box(group->rect, content, style);
    }

    Ref<GUILayout::Options> GUILayout::OneOption(const Ref<AutoLayoutOption>& option)
    {
        Ref<Options> options = Options::New(1);
        options->Set(0, option);
        return options;
    }

    bool GUILayout::InVerticalGroup() { return GUILayoutUtility::Working()->currentGroup->isVertical; }
}

void RegisterGUILayoutScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using Options = GUILayout::Options;
    using GroupOptions = void (*)(const Ref<Options>&);
    using GroupStyled = void (*)(const Ref<GUIContent>&, const Ref<GUIStyle>&, const Ref<Options>&);
    using AreaRect = void (*)(Rect);
    using AreaStyled = void (*)(Rect, const Ref<GUIContent>&, const Ref<GUIStyle>&);
    using TextFieldPlain = Ref<String> (*)(const Ref<String>&, const Ref<Options>&);
    using TextFieldLimited = Ref<String> (*)(const Ref<String>&, int32_t, const Ref<Options>&);
    r.Class<GUILayout>("TarvoEngine", "GUILayout")
        .TARVO_METHOD(GUILayout, Label)
        .TARVO_METHOD(GUILayout, Button)
        .TARVO_METHOD(GUILayout, Toggle)
        .Method<static_cast<TextFieldPlain>(&GUILayout::TextField)>("TextField")
        .Method<static_cast<TextFieldLimited>(&GUILayout::TextField)>("TextField")
        .TARVO_METHOD(GUILayout, TextArea)
        .TARVO_METHOD(GUILayout, HorizontalSlider)
        .TARVO_METHOD(GUILayout, Space)
        .TARVO_METHOD(GUILayout, FlexibleSpace)
        .Method<static_cast<GroupOptions>(&GUILayout::BeginHorizontal)>("BeginHorizontal")
        .Method<static_cast<GroupStyled>(&GUILayout::BeginHorizontal)>("BeginHorizontal")
        .TARVO_METHOD(GUILayout, EndHorizontal)
        .Method<static_cast<GroupOptions>(&GUILayout::BeginVertical)>("BeginVertical")
        .Method<static_cast<GroupStyled>(&GUILayout::BeginVertical)>("BeginVertical")
        .TARVO_METHOD(GUILayout, EndVertical)
        .Method<static_cast<AreaRect>(&GUILayout::BeginArea)>("BeginArea")
        .Method<static_cast<AreaStyled>(&GUILayout::BeginArea)>("BeginArea")
        .TARVO_METHOD(GUILayout, EndArea)
        .TARVO_METHOD(GUILayout, Width)
        .TARVO_METHOD(GUILayout, Height)
        .TARVO_METHOD(GUILayout, ExpandWidth)
        .TARVO_METHOD(GUILayout, ExpandHeight);
}
