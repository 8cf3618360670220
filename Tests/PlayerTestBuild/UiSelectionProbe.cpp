/*
 * Drives the UI selection from a frame schedule and logs select and deselect events. Update looks
 * up the current frame in one list and the object's name in a parallel one, then hands the object
 * to the current event system. A probe without a schedule only logs the events its own object
 * receives.
 */
#include "Tests/PlayerTestBuild/UiSelectionProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace PlayerTests
{
namespace
{
    std::string Prefix() { return "ui " + std::to_string(TarvoEngine::Time::get_frameCount()) + " "; }

    std::string NameOf(const Ref<TarvoEngine::GameObject>& object) { return object != nullptr ? ScriptStringToUTF8(object->get_name()).c_str() : "none"; }
}

void UiSelectionProbe::Update()
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    // The whole list is scanned without stopping at a match, so a frame listed twice is handled
    // twice, in list order.
    for (int32_t i = 0; frames != nullptr && i < frames->GetLength(); ++i)
    {
        if ((*frames)[i] != frame)
            continue;
        Ref<TarvoUI::EventSystem> system = TarvoUI::EventSystem::get_current();
        LogLine(Prefix() + "current " + NameOf(system != nullptr ? system->get_gameObject() : Ref<TarvoEngine::GameObject>()));
        // A list of names shorter than the frames is allowed. With frames 5 and 9 and the single
        // name "A", frame 5 selects A and frame 9 passes no object, which clears the selection.
        Ref<String> name = targets != nullptr && i < targets->get_Count() ? targets->get_Item(i) : Ref<String>();
        Ref<TarvoEngine::GameObject> target = name != nullptr && name->GetLength() > 0 ? TarvoEngine::GameObject::Find(name) : Ref<TarvoEngine::GameObject>();
        if (system != nullptr)
            system->SetSelectedGameObject(target);
    }
}

void UiSelectionProbe::OnSelect(const Ref<TarvoUI::BaseEventInfo>&) { LogLine(Prefix() + "select " + NameOf(get_gameObject())); }

void UiSelectionProbe::OnDeselect(const Ref<TarvoUI::BaseEventInfo>&) { LogLine(Prefix() + "deselect " + NameOf(get_gameObject())); }

void RegisterUiSelectionProbe(ScriptRegistration& r)
{
    r.Class<UiSelectionProbe>(kNamespace, "UiSelectionProbe")
        .Implements<TarvoUI::ISelectReceiver>()
        .Implements<TarvoUI::IDeselectReceiver>()
        .MessageMethods()
        .TARVO_FIELD(UiSelectionProbe, frames, kFieldPublic)
        .TARVO_FIELD(UiSelectionProbe, targets, kFieldPublic);
}
}
