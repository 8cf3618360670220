/*
 * Three probes log how an input field, a scroll rect and a set of factory-built controls behave at
 * run time. Value, text and end-of-edit changes arrive through listeners added in Start, while
 * focus, caret, scroll, caption and list state are polled in LateUpdate. Each polled item is
 * compared with a member holding what was last logged, so a steady state adds no lines.
 */
#include "Tests/PlayerTestBuild/UiInputProbe.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include "Platform/Host/InputSource.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/Dropdown.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Factory/StandardControlFactory.h"
#include "Scripts/UI/Graphics/Text.h"

namespace PlayerTests
{
namespace
{
    namespace TE = TarvoEngine;

    std::string InputPrefix(const char* what, UiInputProbe& probe)
    {
        return "uiinput " + std::to_string(TE::Time::get_frameCount()) + " " + what + " " + ScriptStringToUTF8(probe.get_gameObject()->get_name()).c_str();
    }

    // The keyboard's engine record holds the request it was opened with.
    int32_t OpenedKeyboardType(const Ref<TE::TouchScreenKeyboard>& keyboard)
    {
        // Tested before the cast below: a missing keyboard, or one with no engine record, gives
        // -1, the number logged when focus comes without an on-screen keyboard.
        if (keyboard.IsNull() || keyboard->m_Ptr == 0)
            return -1;
        return reinterpret_cast<const OnScreenKeyboard*>(keyboard->m_Ptr)->keyboardType;
    }

    // "X0 Y0 X1 Y1" of the caret mesh in screen pixels; empty without one.
    std::string CaretBounds(const Ref<TarvoUI::InputField>& field)
    {
        // The field may have no caret mesh or transform yet; the empty string tells LateUpdate
        // that there is nothing to compare or log.
        if (field->m_CaretMesh == nullptr || field->m_CaretTransform == nullptr)
            return std::string();
        Ref<Array<TE::Vector3>> vertices = field->m_CaretMesh->get_vertices();
        if (vertices.IsNull() || vertices->GetLength() == 0)
            return std::string();
        // The box starts inside out, so the first vertex replaces all four limits. Vertices at
        // (10, 20) and (12, 40) then give "10.0 20.0 12.0 40.0".
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int32_t i = 0; i < vertices->GetLength(); ++i)
        {
            // Mesh vertices are local to the caret's transform. Transforming each one before
            // taking the limits keeps the box right when the caret is moved, scaled or rotated.
            const TE::Vector3 p = field->m_CaretTransform->TransformPoint((*vertices)[i]);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        char text[96];
        std::snprintf(text, sizeof(text), "%.1f %.1f %.1f %.1f", x0, y0, x1, y1);
        return text;
    }
}

void UiInputProbe::Start()
{
    Ref<TarvoUI::InputField> field = GetComponent<TarvoUI::InputField>();
    if (field == nullptr)
        return;
    field->get_onValueChanged()->AddListener(TE::Events::TarvoAction<Ref<String>>::Bind<&UiInputProbe::Changed>(RefTo(this)));
    field->get_onEndEdit()->AddListener(TE::Events::TarvoAction<Ref<String>>::Bind<&UiInputProbe::Ended>(RefTo(this)));
}

void UiInputProbe::LateUpdate()
{
    Ref<TarvoUI::InputField> field = GetComponent<TarvoUI::InputField>();
    if (field == nullptr)
        return;
    // Focus is sampled once per late update and starts out as false, so a field that was never
    // focused logs no "off" line, and an edit that begins and ends between two samples goes unseen
    // here.
    if (field->get_isFocused() != m_Focused)
    {
        m_Focused = field->get_isFocused();
        LogLine(InputPrefix("focus", *this) + (m_Focused ? " on " + std::to_string(OpenedKeyboardType(field->m_Keyboard)) : std::string(" off")));
    }
    const std::string bounds = CaretBounds(field);
    // Empty bounds are passed over without clearing the kept ones. A caret that vanishes and comes
    // back at the same place therefore logs nothing new.
    if (!bounds.empty() && bounds != ScriptStringToUTF8(m_CaretBounds).c_str())
    {
        m_CaretBounds = String::NewFromUTF8(bounds.c_str());
        LogLine(InputPrefix("caret", *this) + " " + bounds);
    }
}

void UiInputProbe::Changed(Ref<String> text) { LogLine(InputPrefix("changed", *this) + " " + ScriptStringToUTF8(text).c_str()); }

void UiInputProbe::Ended(Ref<String> text) { LogLine(InputPrefix("end", *this) + " " + ScriptStringToUTF8(text).c_str()); }

void UiScrollProbe::LateUpdate()
{
    Ref<TarvoUI::ScrollRect> scroll = GetComponent<TarvoUI::ScrollRect>();
    if (scroll == nullptr || scroll->get_content() == nullptr)
        return;
    char state[96];
    // Values are rounded before they are compared, so moves too small to show make no line: a
    // position going from 12.31 to 12.34 stays "12.3". The drag flag is part of the text, so the
    // start or end of a drag is logged even when nothing has moved.
    std::snprintf(state, sizeof(state), "%.1f %.1f %d", scroll->get_velocity().y, scroll->get_content()->get_anchoredPosition().y, int(scroll->m_Dragging));
    if (m_LastLine != nullptr && std::string(ScriptStringToUTF8(m_LastLine).c_str()) == state)
        return;
    m_LastLine = String::NewFromUTF8(state);
    LogLine("uiscroll " + std::to_string(TE::Time::get_frameCount()) + " " + ScriptStringToUTF8(get_name()).c_str() + " " + state);
}

void UiFactoryProbe::Start()
{
    using Factory = TarvoUI::StandardControlFactory;
    Factory::Resources resources;
    // The factory has more sprite slots than this probe has fields, so one sprite serves several
    // slots: the dropdown's arrow, for one, is the checkmark.
    resources.standard = resources.background = resources.inputField = resources.mask = standard;
    resources.knob = knob;
    resources.checkmark = resources.dropdown = checkmark;
    using Create = Ref<TE::GameObject> (*)(Factory::Resources);
    // The panel must stay first: the loop below leaves the control at index 0 where the factory
    // put it, and being attached first places it behind its later siblings.
    const Create creates[] = { &Factory::CreatePanel, &Factory::CreateButton, &Factory::CreateText, &Factory::CreateImage, &Factory::CreateRawImage,
        &Factory::CreateSlider, &Factory::CreateScrollbar, &Factory::CreateToggle, &Factory::CreateInputField, &Factory::CreateScrollView };
    int32_t built = 0;
    for (Create create : creates)
    {
        Ref<TE::GameObject> control = create(resources);
        Factory::AttachToParent(control, get_gameObject());
        Ref<TE::RectTransform> rect = As<TE::RectTransform>(control->get_transform());
        // A row along the top; the panel stays stretched over the canvas
        // behind everything.
        if (built > 0)
        {
            // With both anchors and the pivot at the parent's top left, the anchored position is
            // simply the offset of the control's own top left corner, with negative y going down.
            rect->set_anchorMin(TE::Vector2(0, 1));
            rect->set_anchorMax(TE::Vector2(0, 1));
            rect->set_pivot(TE::Vector2(0, 1));
            // Each step of 112 is the width of 104 set below plus a gap of 8. The button, with
            // built at 1, starts at x 8, the text at 120, and the scroll view, with built at 9, at
            // 904.
            rect->set_anchoredPosition(TE::Vector2(8.0f + 112.0f * float(built - 1), -8.0f));
            // Only the width is made uniform; the height stays as the factory chose it.
            rect->set_sizeDelta(TE::Vector2(104, rect->get_sizeDelta().y));
        }
        ++built;
    }
    // Built apart from the others because it is kept in a member for LateUpdate to watch and has a
    // place of its own, centred 10 units above the bottom edge.
    m_Dropdown = Factory::CreateDropdown(resources);
    Factory::AttachToParent(m_Dropdown, get_gameObject());
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(m_Dropdown->get_transform());
    rect->set_anchorMin(TE::Vector2(0.5f, 0));
    rect->set_anchorMax(TE::Vector2(0.5f, 0));
    rect->set_pivot(TE::Vector2(0.5f, 0));
    rect->set_anchoredPosition(TE::Vector2(0, 10));
    // The listener is added after the dropdown is complete, so values set while the factory was
    // building it are not logged.
    m_Dropdown->GetComponent<TarvoUI::Dropdown>()->get_onValueChanged()->AddListener(
        TE::Events::TarvoAction<int32_t>::Bind<&UiFactoryProbe::ValueChanged>(RefTo(this)));
    // The counter covers the ten controls of the loop, and the added one is the dropdown, so the
    // line ends in "built 11".
    LogLine("uifactory " + std::to_string(TE::Time::get_frameCount()) + " built " + std::to_string(built + 1));
}

void UiFactoryProbe::LateUpdate()
{
    Ref<TarvoUI::Dropdown> dropdown = m_Dropdown != nullptr ? m_Dropdown->GetComponent<TarvoUI::Dropdown>() : Ref<TarvoUI::Dropdown>();
    if (dropdown == nullptr)
        return;
    const std::string frame = "uifactory " + std::to_string(TE::Time::get_frameCount()) + " ";
    // The caption is checked before the list because the list check returns early when nothing
    // changed; in the other order, most caption changes would be missed.
    const std::string caption = ScriptStringToUTF8(dropdown->get_captionText()->get_text()).c_str();
    if (m_Caption == nullptr || caption != ScriptStringToUTF8(m_Caption).c_str())
    {
        m_Caption = String::NewFromUTF8(caption.c_str());
        LogLine(frame + "caption " + caption);
    }
    // The list counts as open while the dropdown holds a list instance. The first update that
    // finds a different answer from the kept one logs the change, so a fade is not told apart from
    // the open state as long as the instance remains.
    const bool open = dropdown->m_ListInstance != nullptr;
    if (open == m_ListOpen)
        return;
    m_ListOpen = open;
    char time[32];
    std::snprintf(time, sizeof(time), "%.3f", TE::Time::get_realtimeSinceStartup());
    if (!open)
    {
        LogLine(frame + "list closed " + time);
        return;
    }
    // Measured only in the update that first sees the list, so the logged box is the list's rect
    // at that moment; later moves are not reported.
    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    As<TE::RectTransform>(dropdown->m_ListInstance->get_transform())->GetCornersInWorldSpace(corners);
    char box[96];
    std::snprintf(box, sizeof(box), " %.1f %.1f %.1f %.1f", (*corners)[0].x, (*corners)[0].y, (*corners)[2].x, (*corners)[2].y);
    LogLine(frame + "list open " + time + box);
}

void UiFactoryProbe::ValueChanged(int32_t value)
{
    // Real time is logged beside the frame count, so the delay between a value and the closing of
    // the list can be read from the two lines.
    char time[32];
    std::snprintf(time, sizeof(time), " %.3f", TE::Time::get_realtimeSinceStartup());
    LogLine("uifactory " + std::to_string(TE::Time::get_frameCount()) + " value " + std::to_string(value) + time);
}

void RegisterUiInputProbe(ScriptRegistration& r)
{
    r.Class<UiFactoryProbe>(kNamespace, "UiFactoryProbe")
        .MessageMethods()
        .TARVO_METHOD(UiFactoryProbe, ValueChanged)
        .TARVO_FIELD(UiFactoryProbe, standard, kFieldPublic)
        .TARVO_FIELD(UiFactoryProbe, knob, kFieldPublic)
        .TARVO_FIELD(UiFactoryProbe, checkmark, kFieldPublic)
        .TARVO_FIELD(UiFactoryProbe, m_Dropdown, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(UiFactoryProbe, m_ListOpen, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(UiFactoryProbe, m_Caption, kFieldPrivate | kFieldNotSerialized);
    r.Class<UiScrollProbe>(kNamespace, "UiScrollProbe").MessageMethods().TARVO_FIELD(UiScrollProbe, m_LastLine, kFieldPrivate | kFieldNotSerialized);
    r.Class<UiInputProbe>(kNamespace, "UiInputProbe")
        .MessageMethods()
        .TARVO_METHOD(UiInputProbe, Changed)
        .TARVO_METHOD(UiInputProbe, Ended)
        .TARVO_FIELD(UiInputProbe, m_Focused, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(UiInputProbe, m_CaretBounds, kFieldPrivate | kFieldNotSerialized);
}
}
