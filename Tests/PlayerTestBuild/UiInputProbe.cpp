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
#include "Scripts/UI/Controls/ScrollRect.h"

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
        if (keyboard.IsNull() || keyboard->m_Ptr == 0)
            return -1;
        return reinterpret_cast<const OnScreenKeyboard*>(keyboard->m_Ptr)->keyboardType;
    }

    // "X0 Y0 X1 Y1" of the caret mesh in screen pixels; empty without one.
    std::string CaretBounds(const Ref<TarvoUI::InputField>& field)
    {
        if (field->m_CaretMesh == nullptr || field->m_CaretTransform == nullptr)
            return std::string();
        Ref<Array<TE::Vector3>> vertices = field->m_CaretMesh->get_vertices();
        if (vertices.IsNull() || vertices->GetLength() == 0)
            return std::string();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int32_t i = 0; i < vertices->GetLength(); ++i)
        {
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
    if (field->get_isFocused() != m_Focused)
    {
        m_Focused = field->get_isFocused();
        LogLine(InputPrefix("focus", *this) + (m_Focused ? " on " + std::to_string(OpenedKeyboardType(field->m_Keyboard)) : std::string(" off")));
    }
    const std::string bounds = CaretBounds(field);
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
    std::snprintf(state, sizeof(state), "%.1f %.1f %d", scroll->get_velocity().y, scroll->get_content()->get_anchoredPosition().y, int(scroll->m_Dragging));
    if (m_LastLine != nullptr && std::string(ScriptStringToUTF8(m_LastLine).c_str()) == state)
        return;
    m_LastLine = String::NewFromUTF8(state);
    LogLine("uiscroll " + std::to_string(TE::Time::get_frameCount()) + " " + ScriptStringToUTF8(get_name()).c_str() + " " + state);
}

void RegisterUiInputProbe(ScriptRegistration& r)
{
    r.Class<UiScrollProbe>(kNamespace, "UiScrollProbe").MessageMethods().TARVO_FIELD(UiScrollProbe, m_LastLine, kFieldPrivate | kFieldNotSerialized);
    r.Class<UiInputProbe>(kNamespace, "UiInputProbe")
        .MessageMethods()
        .TARVO_METHOD(UiInputProbe, Changed)
        .TARVO_METHOD(UiInputProbe, Ended)
        .TARVO_FIELD(UiInputProbe, m_Focused, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(UiInputProbe, m_CaretBounds, kFieldPrivate | kFieldNotSerialized);
}
}
