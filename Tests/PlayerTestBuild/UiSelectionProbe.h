#pragma once
// The UI selection probe of "PlayerTests.dll", logging through Debug.Log
// in lines without the frame word:
//   UiSelectionProbe  a select and deselect receiver: "ui F select NAME"
//                     and "ui F deselect NAME" for its own object, F the
//                     frame count. One given `frames` also, in Update at
//                     each listed frame I, logs "ui F current NAME" (the
//                     current event system's object, or "ui F current
//                     none") and selects the object named targets[I] (none
//                     for an empty name) through that system's
//                     SetSelectedGameObject.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/UI/Events/EventReceivers.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiSelectionProbe : public TarvoEngine::MonoBehaviour, public TarvoUI::ISelectReceiver, public TarvoUI::IDeselectReceiver
    {
        TARVO_CLASS_NAMED(UiSelectionProbe, TarvoEngine::MonoBehaviour, "UiSelectionProbe", kNamespace, kImage, TarvoUI::ISelectReceiver,
            TarvoUI::IDeselectReceiver)
    public:
        void Update();
        void OnSelect(const Ref<TarvoUI::BaseEventInfo>& eventInfo) override;
        void OnDeselect(const Ref<TarvoUI::BaseEventInfo>& eventInfo) override;

        Ref<Array<int32_t>> frames;
        Ref<List<Ref<String>>> targets;
    };

    void RegisterUiSelectionProbe(ScriptRegistration& r);
}
