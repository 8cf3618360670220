/*
 * Logs what the slider, toggle and button on one object do, as text lines that carry the frame
 * count. Start subscribes to the change events of the slider and the toggle, and their handlers
 * log each value as it arrives. The button is polled instead: LateUpdate compares its state with
 * the last one logged. A control the object lacks is skipped.
 */
#include "Tests/PlayerTestBuild/UiControlProbe.h"

#include <cstdio>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Controls/Toggle.h"

namespace PlayerTests
{
namespace
{
    namespace TE = TarvoEngine;

    std::string ControlPrefix(const char* what, UiControlProbe& probe)
    {
        return "uicontrol " + std::to_string(TE::Time::get_frameCount()) + " " + what + " " + ScriptStringToUTF8(probe.get_gameObject()->get_name()).c_str();
    }
}

void UiControlProbe::Start()
{
    LogLine(ControlPrefix("start", *this));
    if (Ref<TarvoUI::Slider> slider = GetComponent<TarvoUI::Slider>())
        slider->get_onValueChanged()->AddListener(TE::Events::TarvoAction<float>::Bind<&UiControlProbe::ValueChanged>(RefTo(this)));
    if (Ref<TarvoUI::Toggle> toggle = GetComponent<TarvoUI::Toggle>())
        toggle->onValueChanged->AddListener(TE::Events::TarvoAction<bool>::Bind<&UiControlProbe::ToggleChanged>(RefTo(this)));
}

void UiControlProbe::LateUpdate()
{
    Ref<TarvoUI::Button> button = GetComponent<TarvoUI::Button>();
    // The kept state starts at -1, so a button whose state is numbered 0 is still logged on the
    // first late update. After that, a state that changes and returns between two late updates
    // leaves no line.
    if (button == nullptr || int32_t(button->get_currentState()) == m_ShownState)
        return;
    m_ShownState = int32_t(button->get_currentState());
    LogLine(ControlPrefix("look", *this) + " " + std::to_string(m_ShownState));
}

void UiControlProbe::ValueChanged(float value)
{
    // The text brings its own leading space, so 0.5 is appended as " 0.500".
    char text[32];
    std::snprintf(text, sizeof(text), " %.3f", value);
    LogLine(ControlPrefix("value", *this) + text);
}

void UiControlProbe::ToggleChanged(bool on) { LogLine(ControlPrefix("toggle", *this) + (on ? " on" : " off")); }

void RegisterUiControlProbe(ScriptRegistration& r)
{
    r.Class<UiControlProbe>(kNamespace, "UiControlProbe")
        .MessageMethods()
        .TARVO_METHOD(UiControlProbe, ValueChanged)
        .TARVO_METHOD(UiControlProbe, ToggleChanged)
        .TARVO_FIELD(UiControlProbe, m_ShownState, kFieldPrivate | kFieldNotSerialized);
}
}
