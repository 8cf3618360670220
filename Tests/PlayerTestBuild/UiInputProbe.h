#pragma once
// The input field probe of "PlayerTests.dll", logging through Debug.Log
// (F the frame count, NAME its object's):
//   "uiinput F changed NAME TEXT" and "uiinput F end NAME TEXT" for each
//   change and end event of the field on its object;
//   "uiinput F focus NAME on T" when an edit begins (T the keyboard type
//   the on-screen keyboard was opened with, -1 without one) and
//   "uiinput F focus NAME off" when it ends;
//   "uiinput F caret NAME X0 Y0 X1 Y1" whenever the bounds of the caret
//   mesh change, in screen pixels.
// The scroll probe: "uiscroll F NAME VY Y D" whenever the vertical
// velocity or the anchored y of the content of the scroll rect on its
// object changes (D 1 while a drag holds it).
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiInputProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiInputProbe, TarvoEngine::MonoBehaviour, "UiInputProbe", kNamespace, kImage)
    public:
        void Start();
        void LateUpdate();
        void Changed(Ref<String> text);
        void Ended(Ref<String> text);

        bool m_Focused = false;
        Ref<String> m_CaretBounds;
    };

    class UiScrollProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiScrollProbe, TarvoEngine::MonoBehaviour, "UiScrollProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<String> m_LastLine;
    };

    // Both probes.
    void RegisterUiInputProbe(ScriptRegistration& r);
}
