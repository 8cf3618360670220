#pragma once
// The UI control probe of "PlayerTests.dll", logging through Debug.Log in
// lines without the frame word (F the frame count, NAME its object's):
//   UiControlProbe  at Start "uicontrol F start NAME"; then each change
//                   event of the slider on its object,
//                   "uicontrol F value NAME V" (V with three decimals),
//                   and of the toggle on it, "uicontrol F toggle NAME on"
//                   or "... off"; each late update in which the look of
//                   the button on it changed, "uicontrol F look NAME S"
//                   (S the interaction state's number).
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiControlProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiControlProbe, TarvoEngine::MonoBehaviour, "UiControlProbe", kNamespace, kImage)
    public:
        void Start();
        void LateUpdate();
        void ValueChanged(float value);
        void ToggleChanged(bool on);

        int32_t m_ShownState = -1;
    };

    void RegisterUiControlProbe(ScriptRegistration& r);
}
